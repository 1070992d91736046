// The main form: start-up, events and shutdown, and the unit's state.
#include <cmath>
#include <cstdio>

#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/random.h"
#include "engine/win_path.h"
#include "publisher/links.h"
#include "publisher/share_screen.h"

TForm1* Form1 = nullptr;

namespace {
struct TSoundEntry {
  const char* name;
  const char* file;
  int volume;
  bool music;
};
constexpr TSoundEntry kSounds[] = {
    {"check1", "Sounds\\s1.wav", 80, false},   {"check2", "Sounds\\s2.wav", 90, false},
    {"coin", "Sounds\\s3.wav", 100, false},    {"levcompl", "Sounds\\s4.wav", 100, false},
    {"begin", "Sounds\\s5.wav", 100, false},   {"bite", "Sounds\\s6.wav", 100, false},
    {"back", "Sounds\\s7.wav", 100, false},    {"menumusic", "Sounds\\1.xm", 70, true},
    {"gamemusic", "Sounds\\2.xm", 100, true},  {"losemusic", "Sounds\\3.xm", 100, true},
};
}  // namespace

TForm1::TForm1() {
  Form1 = this;
  Caption = Rus("Кварундия");
  Width = 808;
  Height = 630;
  IconFile = "Data\\icon.png";
  FrameTimer = &OmegaTimer1;
  MainScreen = &OmegaScreen1;
  OmegaScreen1.Width = 800;
  OmegaScreen1.Height = 600;
  OmegaScreen1.ShowMouseCursor = false;
  OmegaImageList1.Screen = &OmegaScreen1;
  GameImageList.Screen = &OmegaScreen1;
  ShareList.Screen = &OmegaScreen1;
  OmegaFont1.Screen = &OmegaScreen1;
  OmegaFont3.Screen = &OmegaScreen1;
  OmegaBitmapFont1.Screen = &OmegaScreen1;
  OmegaBitmapFont1.LineSpace = 10;
  OmegaGUI1.Screen = &OmegaScreen1;
  OmegaGUI1.Font = &OmegaBitmapFont1;
  OmegaTimer1.Enabled = false;
  OmegaTimer1.MaxFPS = 120;
  OmegaTimer1.MinFPS = 10;
  OmegaTimer1.TargetFPS = 0;
  OmegaTimer1.OnTimer = [this](TOmegaTimer* t) { OmegaTimer1Timer(t); };
  Sound3D.Channels = 32;
  for (const TSoundEntry& s : kSounds) {
    if (s.music)
      Sound3D.ModList.Add(s.name, s.file, s.volume);
    else
      Sound3D.SoundList.Add(s.name, s.file, s.volume);
  }
}

TForm1::~TForm1() {
  // Sprites reach the form through Form1 while they are freed.
  OmegaSprite1.Clear();
  if (Form1 == this) {
    delete ShareScreen;
    ShareScreen = nullptr;
    Form1 = nullptr;
  }
}

void TForm1::ApplySoundVolume() {
  // Halves round to even, as the original's rounding did.
  const int v = int(std::nearbyint(SoundVolume / 6.0 * 25.0 + 75.0));
  for (int i = 0; i < Sound3D.SoundList.Count(); ++i) Sound3D.SoundList.Items(i)->Volume = v;
}

void TForm1::FormCreate() {
  Randomize();
  FullScreenWanted = false;
  SoundVolume = 6;
  FullScreenApplied = FullScreenWanted;
  MusicOn = true;
  ExtraText.clear();
  ResetHighScores();
  ProfileCount = 0;
  CurrentProfile = 0;
  for (TProfile& p : Profiles) p = TProfile{};
  Caption = Rus("Кварундия");
  SyncCaption();
  for (int i = 1; i < 256; ++i) KeyStates[i] = 0;
  // Without its menu pack the game has nothing to show: its message (naming
  // the file) is read, then the program ends.
  if (!OmegaImageList1.ImageList.LoadFromFile("Data\\data1.oil"))
    StartFailure = "the menu pack \"Data\\data1.oil\" cannot be used";
  OmegaGUI1.Activate(this);
  OmegaScreen1.SetWindowHandle(WindowHandle());
  OmegaScreen1.Width = ClientWidth;
  OmegaScreen1.Height = ClientHeight;
  OmegaScreen1.Initialize();
  OmegaImageList1.Initialize();
  EditActive = false;
  Score = 0;
  Level = 3;
  OmegaFont1.CreateFont("verdana", 10, fsNone);
  OmegaFont1.SetColor(RGBA(255, 255, 255, 255));
  // Every face falls back to DejaVu Sans; failing that, no screen and no
  // message box could show a word.
  if (!OmegaFont1.Handle() && StartFailure.empty())
    StartFailure = "no font face can be opened, not even DejaVu Sans (package fonts-dejavu-core)";
  OmegaScreen1.SetLinearFilter(false);
  CursorSprite = new TCursor(&OmegaSprite1);
  if (FileExists("Config.cfg")) ReadConfig();
  ScreenTicks = 0;
  Sound3D.Initialize();
  GamePackPending = true;
  PlayerName = Profiles[CurrentProfile].Name;
  CurrentProgress = Profiles[CurrentProfile].Progress;
  ApplySoundVolume();
  delete ShareScreen;
  ShareScreen = new TShareScreen(ShareList, OmegaFont3);
  ShareScreen->LoadConfig();
}

void TForm1::FormShow() {
  OmegaTimer1.Enabled = true;
  // A message raised while starting holds the start, as the desktop's modal
  // box held FormCreate: the logo's frames begin once it is closed. Without
  // a face the box would stand empty: the program ends at once instead.
  if (InfoDialogOpen() && OmegaFont1.Handle()) {
    StartHeld = true;
    return;
  }
  if (!StartFailure.empty()) {
    EndForStartFailure();
    return;
  }
  FinishShow();
}

void TForm1::FinishShow() {
  if (TModListItem* m = Sound3D.ModList.Find("menumusic")) {
    m->Play();
    if (!MusicOn) m->Stop();
  }
  ShowScreen(ScreenLogo);
}

void TForm1::EndForStartFailure() {
  if (CloseRequested()) return;
  std::fprintf(stderr, "kvarundia: cannot start: %s\n", StartFailure.c_str());
  ExitStatus = 1;
  OmegaTimer1.Enabled = false;
  CloseForm();
}

void TForm1::OmegaTimer1Timer(TOmegaTimer*) {
  if (StartHeld) {
    if (InfoDialogOpen()) {
      // Only the box, over black, until it is closed.
      FrameBegin();
      FrameEnd();
      return;
    }
    StartHeld = false;
    if (!StartFailure.empty())
      EndForStartFailure();
    else
      FinishShow();
    return;
  }
  ProcessFrame(CurrentScreen);
}

void TForm1::FormKeyDown(uint16_t& key) {
  if (key < 256) KeyDown[key] = 1;
}

void TForm1::FormKeyUp(uint16_t& key) {
  if (key >= 256) return;
  KeyStates[key] = 1;
  KeyDown[key] = 0;
}

void TForm1::FormMouseDown(TMouseButton button, int, int) {
  // Only the exit screen takes presses here (the menus use the GUI), and by
  // the hover flags of its last frame, not by the press's position.
  if (CurrentScreen == ScreenShare && button == TMouseButton::Left && ShareScreen)
    ShareScreen->Click();
}

void TForm1::FormCloseQuery(bool& canClose) { canClose = true; }

void TForm1::FormDestroy() {
  for (const char* name : {"losemusic", "gamemusic", "menumusic"}) {
    if (TModListItem* m = Sound3D.ModList.Find(name)) {
      m->Play();
      m->Unload();
    }
  }
  Sound3D.MarkDestroying();
  OpenPlayUrl(WindowHandle());
  StartWGame();
}
