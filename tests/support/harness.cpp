/*
 * Gives each test a temporary current folder and dummy SDL drivers, writes the files it needs, and
 * drives a form by frames and input. THeadlessEnv has to exist before relative paths are written,
 * so that they land in its folder. The driver passes input to the form's Dispatch and advances it
 * with Application.StepFrame; once finished_ is set, it does neither. The writers throw on
 * failure, while the driver's StepUntil records a test failure and lets the test go on.
 */
#include "tests/support/harness.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/cp1251.h"
#include "engine/oil_pack.h"
#include "engine/omega_screen.h"
#include "engine/sound.h"
#include "engine/test_state.h"
#include "engine/win_path.h"

namespace fs = std::filesystem;

namespace {
void MakeParent(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent);
}

}  // namespace

THeadlessEnv::THeadlessEnv(uint32_t seed) {
  // Set before the engine state is reset, since SDL reads these variables when its subsystems
  // start; the 1 replaces a value already present.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  oldDir_ = fs::current_path().string();
  std::string tmpl = (fs::temp_directory_path() / "kv-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary directory");
  dir_ = tmpl;
  fs::current_path(dir_);
  ResetEngineTestState(seed);
}

THeadlessEnv::~THeadlessEnv() {
  // A form left running by a failed test must not leak into the next one.
  if (Application.MainForm()) Application.Finish();
  EndEngineTestState();
  std::error_code ec;
  // The old folder becomes current again before the temporary one is removed. Errors go into ec,
  // because a destructor must not throw.
  fs::current_path(oldDir_, ec);
  fs::remove_all(dir_, ec);
}

void WriteTextFile(const std::string& path, const std::string& bytes) {
  std::string p = MapPath(path);
  MakeParent(p);
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + p);
}

void WritePicture(const std::string& path, int width, int height,
                  const std::function<TRGBA(int x, int y)>& pixel) {
  std::string p = MapPath(path);
  MakeParent(p);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(std::string("cannot make a picture: ") + SDL_GetError());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const TRGBA c = pixel(x, y);
      // Rows are pitch bytes apart, which may be more than width x 4. With pitch 16, pixel (2, 1)
      // starts at byte 16 + 8 = 24.
      uint8_t* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
    }
  // The size test keeps p.size() - 4 from wrapping on a short name. Only a lower-case ".bmp" gives
  // a BMP; other names give a PNG.
  const bool bmp = p.size() >= 4 && p.compare(p.size() - 4, 4, ".bmp") == 0;
  int rc = bmp ? SDL_SaveBMP(s, p.c_str()) : IMG_SavePNG(s, p.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("cannot write " + p);
}

void WritePng(const std::string& path, int width, int height, TRGBA c) {
  WritePicture(path, width, height, [c](int, int) { return c; });
}

void WriteOil(const std::string& path, const std::vector<THarnessPicture>& pictures) {
  std::string p = MapPath(path);
  MakeParent(p);
  std::vector<TOilEntry> entries;
  int n = 0;
  for (const THarnessPicture& pic : pictures) {
    std::string png = ".oil-src-" + std::to_string(n++) + ".png";
    WritePng(png, pic.width, pic.height, pic.colour);
    entries.push_back(TOilEntry{pic.name, png, pic.tileW, pic.tileH, pic.transparent});
  }
  std::string error;
  bool ok = WriteOilPack(p, entries, &error);
  // The source pictures must stay until the pack is written; they are removed before the throw
  // below, so a failed pack leaves none behind.
  for (const TOilEntry& e : entries) fs::remove(e.pngPath);
  if (!ok) throw std::runtime_error("cannot write " + p + ": " + error);
}

void HeadlessTest::SetUp() { env_ = std::make_unique<THeadlessEnv>(); }

void HeadlessTest::TearDown() { env_.reset(); }

// ---- the driver ----

TFormDriverBase::~TFormDriverBase() {
  if (!finished_) Finish();
}

void TFormDriverBase::Start(TForm* f) {
  form_ = f;
  Application.ShowMainForm();
}

void TFormDriverBase::Step(int n) {
  for (int i = 0; i < n && !finished_; ++i) Application.StepFrame();
}

bool TFormDriverBase::StepUntil(const std::function<bool()>& condition, int frameBudget,
                                const std::string& what) {
  // With a budget of 2 the condition is tested before frame 1, before frame 2 and once after it.
  for (int frame = 0;; ++frame) {
    if (condition()) return true;
    if (frame == frameBudget || finished_) break;
    Application.StepFrame();
  }
  ADD_FAILURE() << what << " not reached within the budget of " << frameBudget << " frames"
                << (finished_ ? " (the form was finished)" : "");
  return false;
}

void TFormDriverBase::Send(const TInputEvent& e) {
  if (form_ && !finished_) form_->Dispatch(e);
}

void TFormDriverBase::KeyDown(int vk) {
  TInputEvent e{};
  e.kind = TInputEvent::KeyDown;
  e.key = vk;
  Send(e);
}

void TFormDriverBase::KeyUp(int vk) {
  TInputEvent e{};
  e.kind = TInputEvent::KeyUp;
  e.key = vk;
  Send(e);
}

void TFormDriverBase::Press(int vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void TFormDriverBase::Type(const std::string& utf8) {
  for (std::string_view ch : SplitUtf8(utf8)) {
    TInputEvent e{};
    e.kind = TInputEvent::Text;
    // One event per character: the two UTF-8 bytes D0 96 arrive as the single byte C6.
    e.text = Utf8ToCp1251(ch);
    Send(e);
  }
}

void TFormDriverBase::MouseMove(int x, int y) {
  // Set as well as sent, because code such as TShareScreen::UpdateHover asks TMouse for the
  // position instead of reading events.
  TMouse::SetLogicalPosition(x, y);
  TInputEvent e{};
  e.kind = TInputEvent::MouseMove;
  e.x = x;
  e.y = y;
  Send(e);
}

void TFormDriverBase::MouseDown(int x, int y, TMouseButton b) {
  TMouse::SetLogicalPosition(x, y);
  TInputEvent e{};
  e.kind = TInputEvent::MouseDown;
  e.x = x;
  e.y = y;
  e.button = b;
  Send(e);
}

void TFormDriverBase::MouseUp(int x, int y, TMouseButton b) {
  TMouse::SetLogicalPosition(x, y);
  TInputEvent e{};
  e.kind = TInputEvent::MouseUp;
  e.x = x;
  e.y = y;
  e.button = b;
  Send(e);
}

// No frame runs between the three events, so whatever a screen refreshes only in its frames keeps
// its earlier value throughout the click.
void TFormDriverBase::Click(int x, int y, TMouseButton b) {
  MouseMove(x, y);
  MouseDown(x, y, b);
  MouseUp(x, y, b);
}

bool TFormDriverBase::CaptureScreen(const std::string& pngPath) {
  TOmegaScreen* s = form_ && !finished_ ? form_->MainScreen : nullptr;
  if (!s) s = TOmegaScreen::Current();
  return s && s->CaptureToPng(MapPath(pngPath));
}

TRGBA TFormDriverBase::PixelAt(int x, int y) {
  TOmegaScreen* s = form_ && !finished_ ? form_->MainScreen : nullptr;
  // Also the way taken after Finish, when form_ is null.
  if (!s) s = TOmegaScreen::Current();
  return s ? s->ReadPixel(x, y) : TRGBA{0, 0, 0, 0};
}

const std::vector<std::string>& TFormDriverBase::SoundsPlayed() const { return SoundLog(); }

void TFormDriverBase::Finish() {
  if (finished_) return;
  // Set before Application.Finish, so that a nested call returns at once.
  finished_ = true;
  // If another form has become the main form, it is left running.
  if (Application.MainForm() == form_) Application.Finish();
  form_ = nullptr;
}
