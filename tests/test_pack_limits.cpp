// Picture packs are bounded by area before anything is decoded: a small
// file can name a picture of gigabytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/forms.h"
#include "engine/image_list.h"
#include "engine/oil_pack.h"
#include "tests/support/harness.h"

namespace {

// Lowest byte first, the order of the pack's own fields: 4096 goes out as 00 10 00 00. PNG numbers
// run the other way, so the two helpers cannot be swapped.
void PutU32Le(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void PutU32Be(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// The start of a PNG file: its signature and a header of the given size.
// The reader looks at no more before it decides.
std::string PngHeader(uint32_t w, uint32_t h) {
  std::string p("\x89PNG\r\n\x1A\n", 8);
  // The header's data length: 4 bytes of width, 4 of height and the 5 bytes that follow them.
  PutU32Be(p, 13);
  p += "IHDR";
  PutU32Be(p, w);
  PutU32Be(p, h);
  // Eight bits a channel with alpha. The explicit length keeps the zero bytes, at which a plain C
  // string would end.
  p += std::string("\x08\x06\x00\x00\x00", 5);
  PutU32Be(p, 0);  // CRC, unread
  return p;
}

// Builds a whole pack in memory, each entry holding just a PNG header. One picture makes 58 bytes
// whatever size it claims: 8 for the pack's start, 17 for the entry and 33 for the header.
std::string Pack(const std::vector<std::pair<uint32_t, uint32_t>>& sizes) {
  std::string s("OIL1", 4);
  PutU32Le(s, uint32_t(sizes.size()));
  for (size_t i = 0; i < sizes.size(); ++i) {
    const std::string name = "p" + std::to_string(i);
    s.push_back(char(name.size()));
    s.push_back(0);
    s += name;
    PutU32Le(s, 0);
    PutU32Le(s, 0);
    s.push_back(1);
    const std::string png = PngHeader(sizes[i].first, sizes[i].second);
    PutU32Le(s, uint32_t(png.size()));
    s += png;
  }
  return s;
}

TEST(PackLimits, PicturesAndPacksOverTheirAreaAreDamaged) {
  // Ties the table below to the constants: 4096 x 4096 is 16,777,216 pixels, the same as 16384 x
  // 1024. If a limit changes the build stops here, since the cases would no longer sit on the
  // edge.
  static_assert(kOilMaxPictureArea == 4096u * 4096u && kOilMaxPackArea == 4 * kOilMaxPictureArea);
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    size_t itemsRead;
    const char* fault;  // empty: the pack is sound
  } cases[] = {
      {"one picture of the largest area", {{4096, 4096}}, 1, ""},
      {"the same area, long and thin", {{16384, 1024}}, 1, ""},
      {"one pixel row over", {{4096, 4097}}, 0, "picture larger than"},
      {"16384 x 16384 in a few bytes", {{16384, 16384}}, 0, "picture larger than"},
      {"a side over 16384", {{16385, 1}}, 0, "not a usable PNG"},
      {"four largest pictures fill the pack", {{4096, 4096}, {4096, 4096}, {16384, 1024}, {4096, 4096}}, 4, ""},
      {"a fifth picture of one pixel is over", {{4096, 4096}, {4096, 4096}, {4096, 4096}, {4096, 4096}, {1, 1}},
       4, "pictures larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TOilItem> items;
    std::string error;
    const bool ok = ReadOilPack(Pack(c.sizes), items, &error);
    EXPECT_EQ(ok, *c.fault == '\0') << error;
    // Items read before the fault stay in the list, so the pack whose fifth picture is over still
    // yields four.
    EXPECT_EQ(items.size(), c.itemsRead);
    if (*c.fault) {
      EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
  }
}

class PackLimitsOnDisk : public HeadlessTest {};

TEST_F(PackLimitsOnDisk, AHugePictureIsReportedNotDecoded) {
  // The header alone says 16384 x 16384: a gigabyte once decoded.
  WriteTextFile("Data\\huge.oil", Pack({{16384, 16384}}));
  TOmegaImageList list;
  EXPECT_FALSE(list.ImageList.LoadFromFile("Data\\huge.oil"));
  // An assertion, not an expectation, because the next check reads the first entry.
  ASSERT_EQ(InfoDialogLog().size(), 1u);
  EXPECT_NE(InfoDialogLog()[0].find("\"Data\\huge.oil\": item 0: picture larger than"),
            std::string::npos)
      << InfoDialogLog()[0];
  EXPECT_EQ(list.ImageList.Count(), 0);
}

TEST_F(PackLimitsOnDisk, TheWriterRefusesWhatTheReaderWould) {
  // One pixel column over the largest area, with both sides well under 16384, so the area is what
  // gets it refused.
  WritePng("wide.png", 4097, 4096, OpaqueWhite);
  std::string error;
  EXPECT_FALSE(WriteOilPack("out.oil", {{"wide", "wide.png", 0, 0, true}}, &error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

}  // namespace
