// Headless harness for scenario tests: a form run frame by frame with no
// display, no audio device and no real-time waits.
//
//   class MenuTest : public HeadlessTest {};
//   TEST_F(MenuTest, EscapeLeaves) {
//     WriteTextFile("Config.cfg", "false\n...");        // fixture files in the temp dir
//     FormDriver<TForm1> app;                           // FormCreate + FormShow
//     app.Step(10);                                     // ten frames
//     app.StepUntil([] { return CurrentScreen == 2; }, 400, "the main menu");
//     app.Press(vk::Escape);                            // key down + key up
//     app.Step();
//     EXPECT_EQ(app.SoundsPlayed().back(), "play:back");
//     app.Finish();                                     // FormDestroy
//   }
//
// HeadlessTest (or THeadlessEnv outside gtest) makes a temporary directory and
// makes it current for the test, restoring the old one afterwards; it sets
// SDL_VIDEODRIVER / SDL_AUDIODRIVER to "dummy" and resets the engine's test
// state (ResetEngineTestState): a fixed random seed (also the one
// Randomize() takes while the environment lives), dry runs of the shell
// (ShellLog() records targets, nothing is launched) and of HTTP (HttpLog()
// records requests, CanHttpReply() answers them), empty logs and no queued
// message box.
//
// Input goes through TForm::Dispatch as TInputEvent, the same road as the
// SDL event pump: the GUI sinks first, then the form's handlers. Coordinates
// are in the 800 x 600 picture.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/forms.h"
#include "engine/types.h"

// The per-test environment (see above).
class THeadlessEnv {
 public:
  explicit THeadlessEnv(uint32_t seed = 20240601u);
  ~THeadlessEnv();
  THeadlessEnv(const THeadlessEnv&) = delete;
  THeadlessEnv& operator=(const THeadlessEnv&) = delete;
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_, oldDir_;
};

// Fixture files, written under the current directory. Paths may be
// Windows-style ("Data\\data1.oil"); folders are made as needed. Each throws
// std::runtime_error when the file cannot be written.
void WriteTextFile(const std::string& path, const std::string& bytes);
// A picture whose pixel (x, y) is pixel(x, y): PNG, or BMP for a ".bmp" path.
void WritePicture(const std::string& path, int width, int height,
                  const std::function<TRGBA(int x, int y)>& pixel);
void WritePng(const std::string& path, int width, int height, TRGBA colour);

// One picture of a fixture pack: a plain picture of width x height in one
// colour, cut into tiles of tileW x tileH.
struct THarnessPicture {
  std::string name;   // CP1251
  int width = 0, height = 0;
  int tileW = 0, tileH = 0;
  TRGBA colour = OpaqueWhite;
  bool transparent = true;
};
void WriteOil(const std::string& path, const std::vector<THarnessPicture>& pictures);

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<THeadlessEnv> env_;
};

// Drives the application's main form. Not bound to one form class: the core
// works on TForm*, FormDriver<F> only creates the form.
class TFormDriverBase {
 public:
  virtual ~TFormDriverBase();
  TForm* Form() const { return form_; }
  // n frames: pending events, then one tick of the frame timer (when enabled).
  void Step(int n = 1);
  // Frames until condition holds (checked before each frame); a test
  // failure naming what and the budget when frameBudget frames did not do.
  bool StepUntil(const std::function<bool()>& condition, int frameBudget,
                 const std::string& what = "the awaited state");
  void KeyDown(int vk);
  void KeyUp(int vk);
  void Press(int vk);                  // down, then up
  void Type(const std::string& utf8);  // one Text event per character, as CP1251
  void MouseMove(int x, int y);
  void MouseDown(int x, int y, TMouseButton b = TMouseButton::Left);
  void MouseUp(int x, int y, TMouseButton b = TMouseButton::Left);
  void Click(int x, int y, TMouseButton b = TMouseButton::Left);  // move, down, up
  void Send(const TInputEvent& e);     // any event, straight to Dispatch
  bool CaptureScreen(const std::string& pngPath);  // the last frame's picture
  TRGBA PixelAt(int x, int y);
  const std::vector<std::string>& SoundsPlayed() const;
  void Finish();                       // FormDestroy; the form is freed
  bool Finished() const { return finished_; }

 protected:
  void Start(TForm* f);
  TForm* form_ = nullptr;
  bool finished_ = false;
};

template <class F>
class FormDriver : public TFormDriverBase {
 public:
  FormDriver() {
    Application.Headless = true;
    Application.InitApp();
    typed_ = Application.CreateMainForm<F>();
    Start(typed_);
  }
  F& operator*() const { return *typed_; }
  F* operator->() const { return typed_; }

 private:
  F* typed_ = nullptr;
};
