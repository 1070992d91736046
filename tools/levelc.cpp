// levelc: compiles a level source (docs/levels.md) into the game's level file.
//
//   levelc [--check] -o OUT.vdata SOURCE   compile one level (and check its rules)
//   levelc --check SOURCE...               only check
//
// Exits non-zero, leaving no output file, on any error; every message names
// the source file and, where there is one, the line.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/level_source.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: levelc [--check] -o OUT.vdata SOURCE\n"
               "       levelc --check SOURCE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::string output;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--check") check = true;
    else if (a == "-o" && i + 1 < argc) output = argv[++i];
    else if (!a.empty() && a[0] == '-') return Usage();
    else sources.push_back(a);
  }
  if (sources.empty() || (output.empty() && !check) || (!output.empty() && sources.size() != 1))
    return Usage();

  int failed = 0;
  levelsrc::LevelSource level;
  for (const std::string& source : sources) {
    std::string error;
    if (!levelsrc::ReadLevelFile(source, level, error)) {
      std::fprintf(stderr, "levelc: %s\n", error.c_str());
      ++failed;
      continue;
    }
    if (!check) continue;
    for (const std::string& p : levelsrc::CheckLevel(level, source)) {
      std::fprintf(stderr, "levelc: %s\n", p.c_str());
      ++failed;
    }
  }
  if (failed) {
    if (!output.empty()) std::remove(output.c_str());
    return 1;
  }
  if (output.empty()) return 0;

  std::vector<uint8_t> bytes = levelsrc::CompileLevel(level);
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "levelc: %s: cannot be written\n", output.c_str());
    std::remove(output.c_str());
    return 1;
  }
  return 0;
}
