// oilpack OUT.oil MANIFEST: packs the PNG pictures listed in the manifest
// (format in docs/oil-format.md). Exits non-zero, leaving no output, on any error.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/oil_pack.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: oilpack OUT.oil MANIFEST\n");
    return 2;
  }
  std::vector<TOilEntry> entries;
  std::string error;
  if (!ReadOilManifest(argv[2], entries, &error) || !WriteOilPack(argv[1], entries, &error)) {
    std::fprintf(stderr, "oilpack: %s\n", error.c_str());
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
