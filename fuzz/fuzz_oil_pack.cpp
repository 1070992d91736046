// ".oil" reader: any bytes are parsed without a fault of the program, and
// every item it hands out passes the checks that drawing relies on.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/oil_pack.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TOilItem> items;
  std::string error;
  const bool ok = ReadOilPack(std::string_view(reinterpret_cast<const char*>(data), size), items, &error);
  Check(ok == error.empty());
  uint64_t area = 0;
  for (const TOilItem& it : items) {
    int w = 0, h = 0;
    Check(PngSize(it.png, w, h));
    Check(w > 0 && h > 0 && w <= kOilMaxPictureSide && h <= kOilMaxPictureSide);
    Check(it.tileW >= 0 && it.tileH >= 0 && it.tileW <= w && it.tileH <= h);
    Check(uint64_t(w) * uint64_t(h) <= kOilMaxPictureArea);
    area += uint64_t(w) * uint64_t(h);
    Check(it.png.size() <= size);
  }
  Check(area <= kOilMaxPackArea);
  return 0;
}
