// The layer check of the test command: it names every reach past the engine
// in app/, game/ and publisher/, and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/harness.h"

namespace {
// Writes small source files into a scratch tree, runs the layer script over that tree through
// bash, and compares what it prints with the verdict beside each sample. The script gets "." as
// its root, so the samples must land in the working directory. The first test mixes forbidden and
// harmless samples and reads the report; the second needs a tree without them, because it looks at
// the exit status alone.
struct TCase {
  const char* file;
  const char* code;
  bool flagged;
};

const TCase kCases[] = {
    {"app/sdl.cpp", "#include <SDL.h>\n", true},
    {"game/mixer.h", "  #  include <SDL2/SDL_mixer.h>\n", true},
    {"publisher/net.cpp", "#include \"curl/curl.h\"\n", true},
    {"app/time.cpp", "int t = int(std::time(nullptr));\n", true},
    {"app/time2.cpp", "long t = time(0);\n", true},
    {"game/clock.cpp", "auto c = clock();\n", true},
    {"game/chrono.cpp", "auto n = std::chrono::steady_clock::now();\n", true},
    {"game/sys.cpp", "auto n = std::chrono::system_clock::now();\n", true},
    {"app/sleep.cpp", "std::this_thread::sleep_for(std::chrono::milliseconds(5));\n", true},
    {"app/usleep.cpp", "void f() { usleep(10); }\n", true},
    {"app/tod.cpp", "void f(timeval* t) { gettimeofday(t, nullptr); }\n", true},
    {"app/mono.cpp", "void f(timespec* t) { clock_gettime(CLOCK_MONOTONIC, t); }\n", true},
    {"publisher/rand.cpp", "int r = rand() % 6;\n", true},
    {"publisher/srand.cpp", "void f() { srand(7); }\n", true},
    {"game/device.cpp", "std::random_device seed;\n", true},
    {"game/block.cpp", "/* a\n   comment */ int k = rand();\n", true},
    // Not reaches past the engine.
    {"app/engine.cpp", "#include \"engine/timer.h\"\n#include \"engine/random.h\"\n", false},
    {"app/comment.cpp", "// time() would make replays differ; so would rand()\n", false},
    {"app/block2.cpp", "/* sleep(1) and\n   clock() */ int x = 0;\n", false},
    {"app/text.cpp", "const char* s = \"sleep(1) time(0)\";\n", false},
    {"game/names.cpp", "int LevelTime(int); int v = LevelTime(3) + Random(5);\n", false},
    {"game/member.cpp", "int f(T& t, T* p) { return t.time() + p->clock(); }\n", false},
    {"game/ticks.cpp", "int ScreenTicks = 0; bool sleeping = false;\n", false},
};
}  // namespace

class LayerCheck : public HeadlessTest {};

TEST_F(LayerCheck, NamesEveryReachPastTheEngineAndNothingElse) {
  for (const TCase& c : kCases) WriteTextFile(c.file, c.code);
  WriteTextFile("engine/free.cpp", "#include <SDL.h>\nint t = time(0);\n");  // the engine may
  // The pipe carries only standard output, so 2>&1 adds the error stream to it. The status is
  // echoed as text right after the script, since the shell itself ends with the status of echo.
  const std::string command =
      std::string("bash ") + KV_SOURCE_DIR + "/scripts/check-layers.sh . 2>&1; echo \"rc=$?\"";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  // A line longer than 511 characters arrives in pieces, and appending them joins it again.
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);

  EXPECT_NE(out.find("rc=1"), std::string::npos) << out;
  for (const TCase& c : kCases) {
    // The colon closes the file name, so a report has to have the form "app/time.cpp:" to count.
    const bool named = out.find(std::string(c.file) + ":") != std::string::npos;
    EXPECT_EQ(named, c.flagged) << c.file << ": " << c.code << "\n" << out;
  }
  // This file holds an include and a call that are flagged in the other layers, so only its
  // directory can spare it.
  EXPECT_EQ(out.find("engine/free.cpp"), std::string::npos) << out;
  EXPECT_NE(out.find("game/block.cpp:2:"), std::string::npos) << "lines keep their numbers\n"
                                                             << out;
}

TEST_F(LayerCheck, ACleanTreePasses) {
  WriteTextFile("app/ok.cpp", "#include \"engine/random.h\"\nint f() { return Random(3); }\n");
  const std::string command =
      std::string("bash ") + KV_SOURCE_DIR + "/scripts/check-layers.sh . >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}
