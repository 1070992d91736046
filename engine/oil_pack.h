// Our picture pack (".oil"): named PNG pictures with their tile size.
// The byte layout is told in docs/oil-format.md.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One picture to be packed: the PNG file is copied as it is.
struct TOilEntry {
  std::string name;     // CP1251
  std::string pngPath;  // host path
  int tileW = 0, tileH = 0;
  bool transparent = true;
};

// One picture read back from a pack; png holds the PNG file's bytes.
struct TOilItem {
  std::string name;
  int tileW = 0, tileH = 0;
  bool transparent = true;
  std::string png;
};

inline constexpr char kOilMagic[4] = {'O', 'I', 'L', '1'};
// Sanity limits: anything beyond them is taken for a damaged pack.
inline constexpr uint32_t kOilMaxTile = 1u << 16;
inline constexpr int kOilMaxPictureSide = 16384;
// Decoded, every pixel takes 4 bytes: a picture of at most 64 MiB and a pack
// of at most 256 MiB, far above our own data (docs/oil-format.md).
inline constexpr uint64_t kOilMaxPictureArea = uint64_t(4096) * 4096;
inline constexpr uint64_t kOilMaxPackArea = uint64_t(64) << 20;

bool WriteOilPack(const std::string& outPath, const std::vector<TOilEntry>& entries,
                  std::string* error);

// Reads an oilpack manifest (UTF-8 lines name<TAB>png<TAB>tileW<TAB>tileH<TAB>0|1,
// '#' comments and blank lines skipped, relative paths from the manifest's
// folder, names turned into CP1251). False with the line's reason on a fault.
bool ReadOilManifest(const std::string& manifestPath, std::vector<TOilEntry>& out,
                     std::string* error);

// Parses a pack held in memory. Items read in full before a fault stay in
// out; returns false (with a reason) on the first fault.
bool ReadOilPack(std::string_view bytes, std::vector<TOilItem>& out, std::string* error);

// Width and height from a PNG header; false when it is not a PNG.
bool PngSize(std::string_view png, int& w, int& h);

// Whole file into memory; false (with the reason, when asked) when it
// cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out, std::string* why = nullptr);
