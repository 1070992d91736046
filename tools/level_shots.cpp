// Draws the first play frame of every shipped level through the real main
// form on the headless engine and saves each picture for review:
//
//   level_shots RUN_DIR OUT_DIR      writes OUT_DIR/level01.png .. level27.png
//
// The levels and pictures are the run folder's own; the game runs in a
// scratch copy so that nothing it writes lands in the run folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/unit_zq.h"
#include "engine/random.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 27;
constexpr uint32_t kSeed = 1;  // the same crystal colours on every run

bool ShootLevel(int level, const fs::path& out) {
  ResetUnitState();
  Application.Headless = true;
  Application.InitApp();
  TForm1* form = Application.CreateMainForm<TForm1>();
  Application.ShowMainForm();
  bool ok = false;
  if (form && form->StartFailure.empty()) {
    // As a stage button would, straight into the level without its intro.
    form->HideScreen(CurrentScreen);
    form->CurrentProgress = 10;
    Level = level;
    form->PrepareNewGame();
    RandSeed(kSeed);
    form->ShowScreen(ScreenGamePlay);
    if (form->Player) {
      form->ProcessFrame(CurrentScreen);
      ok = form->MainScreen && form->MainScreen->CaptureToPng(out.string());
    }
  }
  Application.Finish();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: level_shots RUN_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path run = fs::absolute(argv[1]), out = fs::absolute(argv[2]);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::error_code ec;
  fs::create_directories(out, ec);
  const fs::path scratch = fs::temp_directory_path() / ("kv_level_shots_" + std::to_string(getpid()));
  fs::remove_all(scratch, ec);
  fs::create_directories(scratch);
  fs::copy(run / "Data", scratch / "Data", fs::copy_options::recursive, ec);
  if (ec) {
    std::fprintf(stderr, "level_shots: cannot copy %s: %s\n", (run / "Data").c_str(),
                 ec.message().c_str());
    return 1;
  }
  fs::current_path(scratch);
  int failed = 0;
  for (int n = 1; n <= kLevels; ++n) {
    char file[32];
    std::snprintf(file, sizeof file, "level%02d.png", n);
    if (!ShootLevel(n, out / file)) {
      std::fprintf(stderr, "level_shots: level %d did not reach its first play frame\n", n);
      ++failed;
    }
  }
  fs::current_path(out);
  fs::remove_all(scratch, ec);
  return failed ? 1 : 0;
}
