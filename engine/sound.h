// Sound effects and music modules by name. Without an audio device the
// component runs silent but keeps every name, volume and play request.
#pragma once
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

class TOmegaSound3D;

class TSoundListItem {
 public:
  std::string Name;
  std::string FileName;   // Windows-style path
  int Volume = 100;       // 0..100
  void Play();
  Mix_Chunk* chunk = nullptr;
  TOmegaSound3D* owner = nullptr;
};

class TModListItem {
 public:
  std::string Name;
  std::string FileName;
  int Volume = 100;
  void Play();     // looping; stops no other module
  void Stop();     // stops this module only
  void Unload();
  bool Playing() const { return playing_; }
  Mix_Music* music = nullptr;
  TOmegaSound3D* owner = nullptr;

 private:
  friend class TOmegaSound3D;
  bool playing_ = false;
};

// Items found by exact name, in the order they were added; an item added
// after the device is open loads its file at once.
template <class Item>
class TNamedSoundList {
 public:
  Item* Find(const std::string& name) const {
    for (auto& i : items_)
      if (i->Name == name) return i.get();
    return nullptr;
  }
  Item* Items(int i) const { return i >= 0 && i < Count() ? items_[size_t(i)].get() : nullptr; }
  int Count() const { return int(items_.size()); }
  Item* Add(const std::string& name, const std::string& file, int volume);
  std::vector<std::unique_ptr<Item>> items_;
  TOmegaSound3D* owner_ = nullptr;
};

class TSoundListCollection : public TNamedSoundList<TSoundListItem> {};
class TModListCollection : public TNamedSoundList<TModListItem> {};

// What was played, in order ("play:coin", "music:menumusic", "stop:menumusic",
// "unload:menumusic"); kept for tests and diagnostics.
std::vector<std::string>& SoundLog();

class TOmegaSound3D {
 public:
  TOmegaSound3D();
  ~TOmegaSound3D();
  int Channels = 32;
  TSoundListCollection SoundList;
  TModListCollection ModList;
  bool Initialize();          // opens the device (falls back to silence) and loads files
  bool HasDevice() const { return device_; }
  void MarkDestroying();      // no more playback from here on
  bool Destroying() const { return destroying_; }
  bool Initialized() const { return initialized_; }
  // Effects sounding at this moment (0 without a device).
  int ChannelsPlaying() const;
  // Loads one item's file once the device is open (no-op otherwise).
  void Load(TSoundListItem* item);
  void Load(TModListItem* item);

 private:
  friend class TModListItem;
  void MusicStarted(TModListItem* item);  // the one music stream changed hands
  bool device_ = false;
  bool initialized_ = false;
  bool destroying_ = false;
};

template <class Item>
Item* TNamedSoundList<Item>::Add(const std::string& name, const std::string& file, int volume) {
  auto item = std::make_unique<Item>();
  item->Name = name;
  item->FileName = file;
  item->Volume = volume;
  item->owner = owner_;
  items_.push_back(std::move(item));
  if (owner_) owner_->Load(items_.back().get());
  return items_.back().get();
}
