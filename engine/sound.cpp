/*
 * Plays sound effects and looping music through SDL_mixer and logs the requests. Initialize opens
 * the device once and loads the listed items; their Play methods then reach the mixer through
 * owner. Without a device, calls are still logged and playing_ is still kept, but nothing is
 * heard.
 */
#include "engine/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

#include "engine/win_path.h"

std::vector<std::string>& SoundLog() {
  static std::vector<std::string> log;
  return log;
}

namespace {
// Turns 0..100 into the mixer's 0..128, clamping first: 50 gives 50 * 128 / 100 = 64.
int MixVolume(int volume) {
  if (volume < 0) volume = 0;
  if (volume > 100) volume = 100;
  return volume * MIX_MAX_VOLUME / 100;
}

bool OpenMixer() {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}
}  // namespace

void TSoundListItem::Play() {
  if (owner && owner->Destroying()) return;
  SoundLog().push_back("play:" + Name);
  if (!chunk || !owner || !owner->HasDevice()) return;
  Mix_VolumeChunk(chunk, MixVolume(Volume));
  Mix_PlayChannel(-1, chunk, 0);
}

void TModListItem::Play() {
  if (owner && owner->Destroying()) return;
  SoundLog().push_back("music:" + Name);
  // The mixer has a single music stream, so starting this module ends any other. Clearing the
  // others' flags keeps a late Stop on one of them from halting this one.
  if (owner) owner->MusicStarted(this);
  playing_ = true;
  if (!music || !owner || !owner->HasDevice()) return;
  Mix_VolumeMusic(MixVolume(Volume));
  Mix_PlayMusic(music, -1);
}

void TModListItem::Stop() {
  if (owner && owner->Destroying()) return;
  SoundLog().push_back("stop:" + Name);
  if (!playing_) return;  // another module may own the stream now
  playing_ = false;
  if (owner && owner->HasDevice()) Mix_HaltMusic();
}

void TModListItem::Unload() {
  SoundLog().push_back("unload:" + Name);
  if (playing_ && owner && owner->HasDevice()) Mix_HaltMusic();
  playing_ = false;
  if (music) Mix_FreeMusic(music);
  music = nullptr;
}


TOmegaSound3D::TOmegaSound3D() {
  SoundList.owner_ = this;
  ModList.owner_ = this;
}

TOmegaSound3D::~TOmegaSound3D() {
  if (device_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  for (auto& s : SoundList.items_) {
    if (s->chunk) Mix_FreeChunk(s->chunk);
    s->chunk = nullptr;
  }
  for (auto& m : ModList.items_) {
    if (m->music) Mix_FreeMusic(m->music);
    m->music = nullptr;
  }
  // Closed last, since chunks and music have to be freed while the mixer is still open.
  if (device_) Mix_CloseAudio();
}

bool TOmegaSound3D::Initialize() {
  // The device is tried only once, even after a failure. Later calls just load items that have no
  // data yet.
  if (!initialized_) {
    initialized_ = true;
    device_ = OpenMixer();
    if (!device_ && !std::getenv("SDL_AUDIODRIVER")) {
      // No sound card: SDL tried the real drivers; run silent on the dummy.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
      device_ = OpenMixer();
    }
    if (device_) {
      Mix_Init(MIX_INIT_MOD);
      Mix_AllocateChannels(Channels);
    } else {
      std::fprintf(stderr, "sound: no audio device (%s), running silent\n", SDL_GetError());
    }
  }
  for (auto& s : SoundList.items_) Load(s.get());
  for (auto& m : ModList.items_) Load(m.get());
  return device_;
}

void TOmegaSound3D::Load(TSoundListItem* item) {
  // Set even when loading is skipped, because Play and Stop need the owner to see that it is being
  // destroyed.
  item->owner = this;
  if (!device_ || item->chunk || item->FileName.empty()) return;
  item->chunk = Mix_LoadWAV(MapPath(item->FileName).c_str());
  if (!item->chunk)
    std::fprintf(stderr, "sound: %s: %s\n", item->FileName.c_str(), Mix_GetError());
}

void TOmegaSound3D::Load(TModListItem* item) {
  item->owner = this;
  if (!device_ || item->music || item->FileName.empty()) return;
  item->music = Mix_LoadMUS(MapPath(item->FileName).c_str());
  if (!item->music)
    std::fprintf(stderr, "music: %s: %s\n", item->FileName.c_str(), Mix_GetError());
}

void TOmegaSound3D::MusicStarted(TModListItem* item) {
  for (auto& m : ModList.items_)
    if (m.get() != item) m->playing_ = false;
}

int TOmegaSound3D::ChannelsPlaying() const { return device_ ? Mix_Playing(-1) : 0; }

// From here on Play and Stop return at once, without logging. Unload still works, and with the
// flags cleared it does not halt the music again.
void TOmegaSound3D::MarkDestroying() {
  destroying_ = true;
  if (device_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  for (auto& m : ModList.items_) m->playing_ = false;
}
