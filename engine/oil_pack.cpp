/*
 * Reads and writes picture packs: four magic bytes, a little-endian item count, then for each item
 * its name, tile size, flag and a complete PNG file. Reading loads the whole file into memory and
 * walks through it with a bounds-checked reader, testing lengths and sizes before an item is
 * accepted. Pictures are not decoded here; their size comes from the PNG header alone. Writing
 * starts from a list of entries, which can be read from a tab-separated manifest. Failures are
 * returned as false, with the reason in a string the caller may leave out.
 */
#include "engine/oil_pack.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/cp1251.h"

namespace {

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// u16 name length + u32 tile width + u32 tile height + u8 flag + u32 PNG length.
constexpr size_t kItemHeader = 2 + 4 + 4 + 1 + 4;

// Written byte by byte, so the order is the same on any machine: 0x1234 becomes 34 12.
void PutU16(std::string& s, uint32_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char((v >> 8) & 0xFF));
}
void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// PNG stores its numbers with the high byte first, unlike the pack around it: 00 00 01 00 is 256.
// The caller makes sure that four bytes are there.
uint32_t BigU32(std::string_view s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
         uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3]));
}

// Bounds-checked little-endian reader.
class TReader {
 public:
  explicit TReader(std::string_view s) : s_(s) {}
  // Cannot wrap below zero, since pos_ moves only after a check against this value.
  size_t Left() const { return s_.size() - pos_; }
  bool U8(uint32_t& v) { return Get(1, v); }
  bool U16(uint32_t& v) { return Get(2, v); }
  bool U32(uint32_t& v) { return Get(4, v); }
  bool Bytes(size_t n, std::string& out) {
    // Comparing n with what is left avoids the sum pos_ + n, which could overflow. A failed read
    // leaves both the position and out as they were.
    if (n > Left()) return false;
    out.assign(s_.data() + pos_, n);
    pos_ += n;
    return true;
  }

 private:
  bool Get(int n, uint32_t& v) {
    if (size_t(n) > Left()) return false;
    v = 0;
    // The first byte is the lowest: 2C 01 gives 0x2C + 0x100 = 300. The cast keeps bytes above 127
    // from being sign-extended.
    for (int i = 0; i < n; ++i) v |= uint32_t(uint8_t(s_[pos_ + i])) << (8 * i);
    pos_ += n;
    return true;
  }
  // Only a view, so the bytes must outlive the reader.
  std::string_view s_;
  size_t pos_ = 0;
};

// Returns false so that a caller can set the reason and leave in one statement; error may be null.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out, std::string* why) {
  // Only a regular file of a sane size is read: a folder or a huge file is
  // a file error like any other, never an allocation failure.
  std::error_code ec;
  // The forms taking an error code report trouble through it instead of throwing.
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return Fail(why, "no such file");
  if (!std::filesystem::is_regular_file(status)) return Fail(why, "not a regular file");
  const auto bytes = std::filesystem::file_size(path, ec);
  if (ec || bytes > (uintmax_t(256) << 20)) return Fail(why, "larger than 256 MiB");
  std::ifstream f(path, std::ios::binary);
  if (!f) return Fail(why, "cannot be opened");
  f.seekg(0, std::ios::end);
  std::streamoff size = f.tellg();
  if (size < 0) return Fail(why, "cannot be read");
  f.seekg(0, std::ios::beg);
  out.resize(size_t(size));
  // An empty file is a success with empty contents. After a failed read, out has already been
  // resized and its contents mean nothing.
  if (size > 0 && !f.read(out.data(), size)) return Fail(why, "cannot be read");
  return true;
}

bool PngSize(std::string_view png, int& w, int& h) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height.
  if (png.size() < 24 || std::memcmp(png.data(), kPngSignature, 8) != 0 ||
      png.substr(12, 4) != "IHDR")
    return false;
  uint32_t bw = BigU32(png, 16), bh = BigU32(png, 20);
  // A side above 2147483647 would not fit an int. On false, w and h keep the caller's values.
  if (bw > uint32_t(std::numeric_limits<int>::max()) || bh > uint32_t(std::numeric_limits<int>::max()))
    return false;
  w = int(bw);
  h = int(bh);
  return true;
}

// Appends to out and leaves there the items accepted before a failure, so a caller that wants all
// or nothing must drop them itself.
bool ReadOilPack(std::string_view bytes, std::vector<TOilItem>& out, std::string* error) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kOilMagic, 4) != 0)
    return Fail(error, "not a picture pack");
  TReader r(bytes.substr(4));
  uint32_t count = 0;
  uint64_t packArea = 0;
  // Needs no check of its own: the test for 8 bytes above covers the magic and this count.
  r.U32(count);
  // Every item takes at least its header: a count beyond that is garbage.
  if (count > r.Left() / kItemHeader) return Fail(error, "item count exceeds the file");
  for (uint32_t i = 0; i < count; ++i) {
    TOilItem item;
    uint32_t nameLen = 0, tw = 0, th = 0, transp = 0, pngLen = 0;
    if (!r.U16(nameLen) || !r.Bytes(nameLen, item.name) || !r.U32(tw) || !r.U32(th) ||
        !r.U8(transp) || !r.U32(pngLen))
      return Fail(error, "item " + std::to_string(i) + ": truncated header");
    if (tw > kOilMaxTile || th > kOilMaxTile || transp > 1)
      return Fail(error, "item " + std::to_string(i) + ": bad tile size or flag");
    if (!r.Bytes(pngLen, item.png)) return Fail(error, "item " + std::to_string(i) + ": truncated picture");
    int pw = 0, ph = 0;
    if (!PngSize(item.png, pw, ph) || pw <= 0 || ph <= 0 || pw > kOilMaxPictureSide ||
        ph > kOilMaxPictureSide)
      return Fail(error, "item " + std::to_string(i) + ": not a usable PNG");
    // A tile size of 0 passes and is handed on as it is. The casts lose nothing, as both values
    // were held to kOilMaxTile above.
    if (int(tw) > pw || int(th) > ph)
      return Fail(error, "item " + std::to_string(i) + ": tile larger than its picture");
    // Bounded before anything is decoded: a small file can name a huge picture.
    const uint64_t area = uint64_t(pw) * uint64_t(ph);
    if (area > kOilMaxPictureArea)
      return Fail(error, "item " + std::to_string(i) + ": picture larger than " +
                             std::to_string(kOilMaxPictureArea) + " pixels");
    // Summed over the pack, because many pictures that are each within the limit could still be
    // too much together.
    packArea += area;
    if (packArea > kOilMaxPackArea)
      return Fail(error, "item " + std::to_string(i) + ": pictures larger than " +
                             std::to_string(kOilMaxPackArea) + " pixels in all");
    item.tileW = int(tw);
    item.tileH = int(th);
    item.transparent = transp != 0;
    out.push_back(std::move(item));
  }
  return true;
}

bool WriteOilPack(const std::string& outPath, const std::vector<TOilEntry>& entries,
                  std::string* error) {
  // The whole pack is built in memory first, so an entry that is refused leaves a file already at
  // outPath untouched.
  std::string data(kOilMagic, 4);
  PutU32(data, uint32_t(entries.size()));
  uint64_t packArea = 0;
  for (const TOilEntry& e : entries) {
    // The length is stored in 16 bits, and a longer name would be cut to a wrong number and shift
    // all that follows.
    if (e.name.size() > 0xFFFF) return Fail(error, "name too long: " + e.name.substr(0, 40));
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    if (e.tileW < 0 || e.tileH < 0 || uint32_t(e.tileW) > kOilMaxTile || uint32_t(e.tileH) > kOilMaxTile)
      return Fail(error, "bad tile size for " + e.name);
    std::string png;
    if (!ReadWholeFile(e.pngPath, png)) return Fail(error, "cannot read " + e.pngPath);
    int w = 0, h = 0;
    if (!PngSize(png, w, h) || w <= 0 || h <= 0 || w > kOilMaxPictureSide || h > kOilMaxPictureSide)
      return Fail(error, "not a usable PNG file: " + e.pngPath);
    // What the reader would refuse is never written.
    packArea += uint64_t(w) * uint64_t(h);
    if (uint64_t(w) * uint64_t(h) > kOilMaxPictureArea || packArea > kOilMaxPackArea)
      return Fail(error, "picture too large for a pack: " + e.pngPath);
    if (png.size() > std::numeric_limits<uint32_t>::max()) return Fail(error, "too large: " + e.pngPath);
    PutU16(data, uint32_t(e.name.size()));
    data += e.name;
    PutU32(data, uint32_t(e.tileW));
    PutU32(data, uint32_t(e.tileH));
    data.push_back(e.transparent ? 1 : 0);
    PutU32(data, uint32_t(png.size()));
    data += png;
  }
  std::ofstream f(outPath, std::ios::binary | std::ios::trunc);
  if (!f) return Fail(error, "cannot create " + outPath);
  f.write(data.data(), std::streamsize(data.size()));
  // Closing writes out what is still buffered, so a full disk may show only here; hence the test
  // comes after it.
  f.close();
  if (!f) return Fail(error, "cannot write " + outPath);
  return true;
}

namespace {

// Empty fields are kept: "a<TAB><TAB>b" gives three, and a line without tabs gives one. The
// manifest reader counts on this when it asks for exactly five.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

bool ParseInt(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must fill the whole string, so "", "12x" and " 12" fail, as does a value too large
  // for an int. "-3" passes, and the caller turns it down.
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

bool ReadOilManifest(const std::string& manifestPath, std::vector<TOilEntry>& out,
                     std::string* error) {
  std::ifstream in(manifestPath);
  if (!in) return Fail(error, "cannot read manifest " + manifestPath);
  // Relative picture paths start from the manifest's folder, so the result does not depend on the
  // working directory.
  const std::filesystem::path base = std::filesystem::path(manifestPath).parent_path();
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The blank test comes first, so line[0] exists when it is looked at. A # marks a comment only
    // as the very first character.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    std::vector<std::string> f = SplitTabs(line);
    TOilEntry e;
    if (f.size() != 5 || f[0].empty() || f[1].empty() || !ParseInt(f[2], e.tileW) ||
        !ParseInt(f[3], e.tileH) || e.tileW < 0 || e.tileH < 0 || (f[4] != "0" && f[4] != "1"))
      return Fail(error, manifestPath + ":" + std::to_string(lineNo) +
                             ": expected name<TAB>png<TAB>tileW<TAB>tileH<TAB>0|1");
    e.name = Utf8ToCp1251(f[0]);
    std::filesystem::path png(f[1]);
    e.pngPath = (png.is_relative() ? base / png : png).string();
    e.transparent = f[4] == "1";
    // Entries from the lines before a bad one stay in out when the function returns false.
    out.push_back(std::move(e));
  }
  return true;
}
