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

class TSoundListCollection {
 public:
  TSoundListItem* Find(const std::string& name) const;
  TSoundListItem* Items(int i) const;
  int Count() const { return int(items_.size()); }
  TSoundListItem* Add(const std::string& name, const std::string& file, int volume);
  std::vector<std::unique_ptr<TSoundListItem>> items_;
  TOmegaSound3D* owner_ = nullptr;
};

class TModListCollection {
 public:
  TModListItem* Find(const std::string& name) const;
  TModListItem* Items(int i) const;
  int Count() const { return int(items_.size()); }
  TModListItem* Add(const std::string& name, const std::string& file, int volume);
  std::vector<std::unique_ptr<TModListItem>> items_;
  TOmegaSound3D* owner_ = nullptr;
};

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
