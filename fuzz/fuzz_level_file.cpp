// Fuzzes the level loader: any bytes either load within the tables or are
// refused with an input/output error; nothing is read or written outside.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/level_file.h"

namespace {
std::string TempLevelPath() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/kv_fuzz_level_" +
           std::to_string(::getpid()) + ".vdata";
  }();
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = TempLevelPath();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  static TLevelMap map;
  static std::array<TFishRec, 11> fish;
  int count = 0;
  try {
    LoadLevelFile(map, path, count, fish);
  } catch (const EInOutError&) {
    // Refused: what was read so far must still fit the tables.
  }
  if (map.XMax > kLevelMaxIndex || map.YMax > kLevelMaxIndex || count > kMaxFish) std::abort();
  for (int k = 0; k < count; ++k)
    if (fish[size_t(k)].Kind < 1 || fish[size_t(k)].Kind > kFishKinds ||
        fish[size_t(k)].PointCount > kMaxWaypoints)
      std::abort();
  std::remove(path.c_str());
  return 0;
}
