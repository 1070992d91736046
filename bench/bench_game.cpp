/*
 * Drives the real main form from screen to screen, captures the draws of one frame, and turns that
 * list into two replays: one through the engine's calls, one through plain SDL with textures of
 * its own. Everything on the game side hangs on a single form, built once in a temporary folder
 * that becomes the current directory. Callers reach a screen first, then record, then replay; the
 * screen and level are global state, so each entry starts from wherever the last one ended. Peak
 * memory cannot be reset within a process, so it is measured by starting this program again for
 * each side and reading the numbers the child prints.
 */
#include "bench/bench_game.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/screen_table.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/oil_pack.h"

namespace fs = std::filesystem;

namespace {

// Decides three things: when leaving a level is finished, whether a new screen may be entered, and
// whether the bare memory run loads the second picture pack.
bool InGame(uint8_t screen) {
  switch (screen) {
    case ScreenInGameExit: case ScreenGamePlay: case ScreenGameOver: case ScreenLevelIntro:
    case ScreenLevelComplete: case ScreenPause: case ScreenEndGame: case ScreenShare:
      return true;
    default:
      return false;
  }
}

std::string g_dir;

void RemoveDir() {
  std::error_code ec;
  if (!g_dir.empty()) fs::remove_all(g_dir, ec);  // the links, not the data
}

// A folder of its own, so that no settings file of a player is read or
// written; the data is the run folder's.
bool MakeRunFolder() {
  // mkdtemp writes the unique name over the X's in place, so it needs a writable string rather
  // than a constant.
  std::string tmpl = (fs::temp_directory_path() / "kv-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return false;
  g_dir = tmpl;
  std::atexit(RemoveDir);
  std::error_code ec;
  // Each call overwrites ec, so the value tested at the end is that of the directory change. A
  // Data link that failed shows up through the exists test instead.
  for (const char* d : {"Data", "Sounds"})
    fs::create_directory_symlink(fs::path(KV_RUN_DIR) / d, fs::path(g_dir) / d, ec);
  fs::current_path(g_dir, ec);
  return !ec && fs::exists("Data/data1.oil");
}

SDL_BlendMode SdlBlend(TBlendMode b) {
  switch (b) {
    case TBlendMode::Additive: return SDL_BLENDMODE_ADD;
    case TBlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case TBlendMode::Normal: break;
  }
  return SDL_BLENDMODE_BLEND;
}

}  // namespace

// The list is built once and not changed afterwards, so pointers to its entries, as FindScreen
// returns them, stay good until the program ends.
const std::vector<TBenchScreen>& BenchScreens() {
  auto from = [](uint8_t screen) {
    return [screen](TForm1& f) {
      f.HideScreen(ScreenMainMenu);
      f.ShowScreen(screen);
    };
  };
  static const std::vector<TBenchScreen> screens = [&] {
    std::vector<TBenchScreen> v = {
        {"main_menu", ScreenMainMenu, [](TForm1&) {}},
        {"high_scores", ScreenHighScores, from(ScreenHighScores)},
        {"options", ScreenOptions, from(ScreenOptions)},
        {"stage_select", ScreenStageSelect, from(ScreenStageSelect)},
    };
    for (int level = 1; level <= kShippedLevels; ++level) {
      char name[16];
      std::snprintf(name, sizeof name, "play_%02d", level);
      // A new game on the level, past its intro: 400 frames of a caption
      // that cannot be skipped, 27 times over, would be most of the run.
      v.push_back({name, ScreenGamePlay,
                   [level](TForm1& f) {
                     f.HideScreen(ScreenMainMenu);
                     // EnterScreen later compares this global with the entry's level to tell
                     // whether the wanted level is already open.
                     Level = level;
                     f.PrepareNewGame();
                     // When the pack failed the play screen is not shown, and EnterScreen reports
                     // it through a message box or by running out of frames.
                     if (!f.GamePackFailed) f.ShowScreen(ScreenGamePlay);
                   },
                   level});
    }
    return v;
  }();
  return screens;
}

// The tried flag keeps "not made yet" apart from "could not be made": after a failure every later
// call returns null at once instead of starting the application again.
TForm1* BenchForm() {
  static TForm1* form = nullptr;
  static bool tried = false;
  if (tried) return form;
  tried = true;
  if (!MakeRunFolder()) {
    std::fprintf(stderr, "bench: no run folder at %s\n", KV_RUN_DIR);
    return nullptr;
  }
  // The run folder is already current here, so relative paths opened from now on lead into it.
  Application.InitApp();
  form = Application.CreateMainForm<TForm1>();
  Application.ShowMainForm();
  if (!form->OmegaScreen1.Renderer()) return form = nullptr;
  // Music plays on a thread of its own that a bare loop does not have.
  MusicOn = false;
  form->StopMusic();
  PlayerName = Rus("Вася");
  form->Profiles[0].Name = PlayerName;
  form->ProfileCount = 1;
  form->HideScreen(ScreenLogo);
  form->ShowScreen(ScreenMainMenu);
  for (int i = 0; i < 10; ++i) Application.StepFrame();
  return form;
}

namespace {

// The player's own way out of a level: the exit question, yes, no score to
// send; then the menu screen that follows.
void LeaveGame(TForm1& f) {
  f.ShowScreen(ScreenInGameExit);
  f.OnInGameExitYesClick();
  f.OnGameOverNoClick();
  // The frame limit keeps a stuck exit from hanging the run. If it runs out, the InGame test in
  // EnterScreen turns that into a reported reason.
  for (int i = 0; i < 600 && InGame(CurrentScreen); ++i) Application.StepFrame();
}

}  // namespace

// The reason is written only on failure. A call for the screen already showing returns at once,
// without entering or settling again, so two benchmarks in a row on one screen share the same
// visit.
bool EnterScreen(const TBenchScreen& s, std::string* why) {
  TForm1* f = BenchForm();
  if (!f) {
    *why = "no form: no run folder or no renderer";
    return false;
  }
  // Menu entries have level 0 and match on the screen alone. With play_03 open, a request for
  // play_03 ends here, while play_04 goes on to leave the game first.
  if (CurrentScreen == s.screen && (s.level == 0 || Level == s.level)) return true;
  if (!ScreenTable()[s.screen].frame) {
    *why = "this build has no " + s.name + " screen";
    return false;
  }
  if (CurrentScreen == ScreenGamePlay) LeaveGame(*f);
  if (InGame(CurrentScreen)) {
    *why = "the form is in the game";
    return false;
  }
  // The enter functions hide the main menu themselves, so it has to be the current screen before
  // one is called.
  if (CurrentScreen != ScreenMainMenu) {
    f->HideScreen(CurrentScreen);
    f->ShowScreen(ScreenMainMenu);
  }
  s.enter(*f);
  // Stops on arrival, on a message box, or after 1200 frames, whichever comes first.
  for (int i = 0; i < 1200 && CurrentScreen != s.screen && !InfoDialogOpen(); ++i)
    Application.StepFrame();
  // Tested before the screen, so an open box counts as a failure even if the screen was reached.
  // The boxes are cleared because one left open would stop the wait of the next entry at once.
  if (InfoDialogOpen()) {
    *why = "a message box came up: " + Cp1251ToUtf8(InfoDialogText());
    ClearInfoDialogs();
    return false;
  }
  if (CurrentScreen != s.screen) {
    *why = "the " + s.name + " screen was not reached";
    return false;
  }
  if (s.level) {
    // No key is pressed: the diver floats at the start while the fish swim
    // their rounds. Without bites every round plays the same level.
    f->FishBiteEnabled = false;
    for (int i = 0; i < 120; ++i) Application.StepFrame();
    return true;
  }
  // Long enough for the cursor's trail of bubbles to fill up.
  for (int i = 0; i < 240; ++i) Application.StepFrame();
  return true;
}

// Runs a whole application step, so the form also moves on by one frame. The log points at a local
// vector and must be detached before that vector is handed back.
std::vector<TDrawLogEntry> RecordFrame() {
  std::vector<TDrawLogEntry> draws;
  SetDrawLog(&draws);
  Application.StepFrame();
  SetDrawLog(nullptr);
  return draws;
}

// ---- bare draws ----

TBareDraws::TBareDraws(SDL_Renderer* r, const std::vector<TDrawLogEntry>& draws) {
  // Textures of its own, made as a bare program makes them, so that neither
  // side sees the other's texture state.
  std::vector<std::pair<SDL_Texture*, SDL_Texture*>> made;
  // The first draw of an engine texture makes the copy and later draws find it in the list of
  // pairs, so pictures and texts used many times are made once.
  for (const TDrawLogEntry& e : draws) {
    TCommand c;
    auto known = std::find_if(made.begin(), made.end(), [&](auto& m) { return m.first == e.texture; });
    if (known != made.end()) {
      c.texture = known->second;
    } else {
      SDL_Surface* s = nullptr;
      if (e.item) {
        // This surface belongs to the picture and is not freed here, unlike the text surface
        // below, which was made for this copy alone.
        s = e.item->Picture.Surface();
        c.texture = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
      } else if (e.font && e.font->Handle()) {
        // Text is rendered in white so that the colour modulation set for each draw gives it its
        // final colour.
        s = TTF_RenderUTF8_Blended(e.font->Handle(), Cp1251ToUtf8(e.text).c_str(),
                                   SDL_Color{255, 255, 255, 255});
        c.texture = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
        if (s) SDL_FreeSurface(s);
      }
      // A draw whose texture could not be made is left out, so Count() can be smaller than the
      // recorded list.
      if (!c.texture) continue;
      owned_.push_back(c.texture);
      made.emplace_back(e.texture, c.texture);
    }
    c.src = SDL_Rect{e.srcX, e.srcY, e.srcW, e.srcH};
    c.dst = SDL_FRect{e.dstX, e.dstY, e.dstW, e.dstH};
    c.centre = SDL_FPoint{e.centreX, e.centreY};
    c.angle = e.angle;
    c.flip = e.flip;
    c.color = e.color;
    c.blend = int(SdlBlend(e.blend));
    c.stateSet = e.stateSet;
    c.wholeTexture = e.wholeTexture;
    commands_.push_back(c);
  }
  // The state the list leaves each texture in, which is the one it finds
  // at the start of the next replay.
  for (const TCommand& c : commands_) {
    SDL_SetTextureBlendMode(c.texture, SDL_BlendMode(c.blend));
    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.texture, c.color.a);
  }
  renderer_ = r;
}

// The renderer is only borrowed and must outlive this object, since SDL frees a renderer's
// textures along with it.
TBareDraws::~TBareDraws() {
  for (SDL_Texture* t : owned_) SDL_DestroyTexture(t);
}

void TBareDraws::Draw() const {
  for (const TCommand& c : commands_) {
    if (c.stateSet & TDrawLogEntry::kSetBlend) SDL_SetTextureBlendMode(c.texture, SDL_BlendMode(c.blend));
    if (c.stateSet & TDrawLogEntry::kSetColor)
      SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    if (c.stateSet & TDrawLogEntry::kSetAlpha) SDL_SetTextureAlphaMod(c.texture, c.color.a);
    // An unturned, unflipped draw takes the plain copy call; the turning centre matters only to
    // the other one.
    if (c.angle == 0 && c.flip == 0)
      SDL_RenderCopyF(renderer_, c.texture, c.wholeTexture ? nullptr : &c.src, &c.dst);
    else
      SDL_RenderCopyExF(renderer_, c.texture, c.wholeTexture ? nullptr : &c.src, &c.dst, c.angle,
                        &c.centre, SDL_RendererFlip(c.flip));
  }
}

TEngineDraws::TEngineDraws(const std::vector<TDrawLogEntry>& draws) {
  texts_.reserve(draws.size());  // the calls point into it
  for (const TDrawLogEntry& e : draws) {
    TCall c;
    c.item = e.item, c.font = e.font, c.pattern = e.pattern, c.blend = e.blend;
    c.x = e.x, c.y = e.y, c.scaleX = e.scaleX, c.scaleY = e.scaleY, c.angle = e.angle;
    c.originX = e.originX, c.originY = e.originY, c.color = e.color;
    c.mirrorX = e.mirrorX, c.mirrorY = e.mirrorY;
    // At most one text is added per draw, so the reserved space is enough and the strings never
    // move. The pointers lead into this object's own texts_, and the calls of a copy would still
    // point here.
    if (e.font) {
      texts_.push_back(e.text);
      c.text = &texts_.back();
    }
    calls_.push_back(c);
  }
}

void TEngineDraws::Draw() const {
  for (const TCall& c : calls_) {
    if (c.item) {
      c.item->DrawEx(c.x, c.y, c.pattern, c.scaleX, c.scaleY, c.angle, c.color, c.blend, c.originX,
                     c.originY, c.mirrorX, c.mirrorY);
    } else if (c.font) {
      // TextOut takes no colour, so it is set on the font before each text.
      c.font->SetColor(c.color);
      c.font->TextOut(*c.text, int(c.x), int(c.y));
    }
  }
}

double PicturesMb(TForm1& f) {
  double bytes = 0;
  for (TOmegaImageList* list : {&f.OmegaImageList1, &f.GameImageList, &f.ShareList})
    for (int i = 0; i < list->ImageList.Count(); ++i) {
      const TPicture& p = list->ImageList.Items(i)->Picture;
      // Four bytes a pixel: an 800 x 600 picture counts 1,920,000 bytes, about 1.83 MB. Converting
      // the width first keeps the product out of int range limits.
      bytes += double(p.Width()) * p.Height() * 4;
    }
  return bytes / (1 << 20);
}

// ---- measuring ----

TCpuTime CpuNow() {
  TCpuTime t;
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  t.process = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
              double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  t.thread = double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
  return t;
}

// The clock's starting point is arbitrary, so only the difference of two readings means anything.
double WallNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The kernel gives the figure in kB after the six characters of the label; 153600 becomes 150.
// Without such a line the result is -1.
double PeakRssMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

// Sorts its own copy, so the caller's samples keep their order. An even count averages the middle
// two: 1, 2, 4, 9 gives 3; no samples give 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// ---- peak memory, each side in a process of its own ----

namespace {

const TBenchScreen* FindScreen(const char* name) {
  for (const TBenchScreen& s : BenchScreens())
    if (s.name == name) return &s;
  return nullptr;
}

int GameMemory(const TBenchScreen& s) {
  std::string why;
  if (!EnterScreen(s, &why)) {
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    return 1;
  }
  TForm1& f = *BenchForm();
  for (int i = 0; i < 480; ++i) {
    Application.PumpEvents();
    f.OmegaTimer1.Idle();
  }
  // MeasurePeakMemory reads these from standard output, peak first and pictures second. Messages
  // go to standard error so that they do not mix with the numbers.
  std::printf("%.1f %.1f\n", PeakRssMb(), PicturesMb(f));
  return 0;
}

// What a bare program holding the game's pictures needs: a window, a
// renderer, every picture of the packs as a texture, one font and its text.
int BareMemory(const TBenchScreen& s) {
  if (!MakeRunFolder()) return 1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                   SDL_WINDOW_RESIZABLE);
  if (!w) return 1;
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  // Falls back to whatever renderer SDL can offer when an accelerated one with target textures is
  // not to be had.
  if (!r) r = SDL_CreateRenderer(w, -1, 0);
  if (!r) return 1;
  SDL_RenderSetLogicalSize(r, 800, 600);
  std::vector<std::string> packs = {"Data/data1.oil"};
  if (InGame(s.screen)) packs.push_back("Data/data2.oil");
  std::vector<SDL_Texture*> textures;
  for (const std::string& pack : packs) {
    std::string bytes;
    std::vector<TOilItem> items;
    if (!ReadWholeFile(pack, bytes)) continue;
    ReadOilPack(bytes, items, nullptr);
    for (const TOilItem& it : items) {
      SDL_RWops* rw = SDL_RWFromConstMem(it.png.data(), int(it.png.size()));
      SDL_Surface* pic = rw ? IMG_LoadPNG_RW(rw) : nullptr;
      // The PNG loader leaves its source open, so it is closed here whether or not the picture
      // decoded.
      if (rw) SDL_RWclose(rw);
      if (!pic) continue;
      if (SDL_Texture* t = SDL_CreateTextureFromSurface(r, pic)) textures.push_back(t);
      SDL_FreeSurface(pic);
    }
  }
  if (TTF_Font* font = TTF_OpenFont(ResolveFontFile("BinnerD", 0).c_str(), 27)) {
    if (SDL_Surface* t = TTF_RenderUTF8_Blended(font, "Привет, Вася!", SDL_Color{255, 255, 255, 255})) {
      if (SDL_Texture* tex = SDL_CreateTextureFromSurface(r, t)) textures.push_back(tex);
      SDL_FreeSurface(t);
    }
  }
  // Every texture is drawn in every frame, so all of them stay in use; the delays alone make the
  // loop last at least 3.84 seconds.
  for (int frame = 0; frame < 480; ++frame) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    SDL_RenderClear(r);
    for (SDL_Texture* t : textures) SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
    SDL_Delay(8);
  }
  std::printf("%.1f\n", PeakRssMb());
  return 0;
}

}  // namespace

int PeakMemoryMain(int argc, char** argv) {
  // An argument count too small leaves s null, so argv[2] is read only when it exists. Exit code 2
  // means an unknown or missing screen, 1 a run that failed.
  const TBenchScreen* s = argc > 3 ? FindScreen(argv[3]) : nullptr;
  if (!s) return 2;
  return std::strcmp(argv[2], "bare") == 0 ? BareMemory(*s) : GameMemory(*s);
}

TPeakMemory MeasurePeakMemory(const TBenchScreen& s) {
  TPeakMemory m;
  char self[4096] = {};
  // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return m;
  for (const char* side : {"game", "bare"}) {
    const std::string cmd = std::string("'") + self + "' " + kPeakMemoryFlag + " " + side + " " + s.name;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) continue;
    double a = -1, b = -1;
    const int got = std::fscanf(pipe, "%lf %lf", &a, &b);
    // pclose comes first in the test so that the child is waited for even when it printed nothing.
    // A failed child leaves its side at -1, and the other side is still measured.
    if (pclose(pipe) != 0 || got < 1) continue;
    if (std::strcmp(side, "game") == 0) {
      m.gameMb = a;
      m.picturesMb = got == 2 ? b : -1;
    } else {
      m.bareMb = a;
    }
  }
  return m;
}
