// Image lists, pictures and the ".oil" pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include <unistd.h>

#include "engine/cp1251.h"
#include "engine/forms.h"
#include "engine/image_list.h"
#include "engine/oil_pack.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {

// Checks pictures, tiled image lists, the pack format and the manifest that lists a pack's
// content. Helpers write small pictures with computed pixels into a per-test directory; the tests
// then load them alone or through a pack and compare sizes, tiles and colours. Damaged packs are
// made by editing the bytes of a good one, so each case differs in one known place. Loading a pack
// reports faults through the message box, so the dialog log is cleared before it is inspected,
// while the writer and the manifest reader return their error text.
const char* kFileError = "Cannot be loaded - file error or file crypted!";
const char* kStreamError = "The stream could not be loaded, either it is corrupt or encrypted!";

// The engine's words stand on the first line of a pack's message; the file
// and its fault follow on the next.
std::string Headline(const std::string& message) { return message.substr(0, message.find('\n')); }

// Writes a w x h RGBA picture whose pixels come from px(x, y) as 0xRRGGBBAA.
void MakePicture(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& px) {
  // A fatal assertion leaves just this helper; the calling test carries on and is marked as
  // failed.
  ASSERT_NO_THROW(WritePicture(path, w, h, [&](int x, int y) {
    // Red is the top byte and alpha the lowest: 0x11223344 becomes red 0x11, green 0x22, blue
    // 0x33, alpha 0x44.
    const uint32_t c = px(x, y);
    return TRGBA{uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
  }));
}

// Read in binary mode so the bytes can be compared one to one. A file that cannot be opened gives
// an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Truncates an existing file, so loops can reuse one name for case after case.
void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

class ImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep parallel runs of the test program out of each other's
    // files.
    dir_ = fs::temp_directory_path() /
           ("kv_images_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what an aborted run with the same name may have left, so every test starts with an
    // empty directory.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    InfoDialogLog().clear();
  }
  void TearDown() override {
    // The box is global state; left open, it would carry over into the next test.
    if (InfoDialogOpen()) CloseInfoDialog();
    fs::remove_all(dir_);
  }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }

  // Three small pictures packed into pack.oil; returns the pack's path.
  std::string MakeThreePack() {
    // 4 x 2 pixels with 2 x 2 tiles, so this picture holds two tiles.
    MakePicture(P("a.png"), 4, 2, [](int, int) { return 0xFF0000FFu; });
    // The left half is opaque green and the right half fully transparent, so one picture covers
    // both alpha cases.
    MakePicture(P("b.png"), 6, 3, [](int x, int) { return x < 3 ? 0x00FF00FFu : 0x00000000u; });
    MakePicture(P("c.png"), 2, 2, [](int, int) { return 0x0000FFFFu; });
    std::vector<TOilEntry> e = {{"a", P("a.png"), 2, 2, true},
                                {Rus("рыба"), P("b.png"), 3, 3, true},
                                {"c", P("c.png"), 0, 0, false}};
    std::string err;
    EXPECT_TRUE(WriteOilPack(P("pack.oil"), e, &err)) << err;
    return P("pack.oil");
  }

  fs::path dir_;
};

TEST_F(ImagesTest, TilesAreNumberedAlongRowsThenDown) {
  TOmegaImageList list;
  TImageListItem* it = list.ImageList.Add();
  // The shift binds tighter than the "or", so the tile number lands in the blue byte and alpha
  // becomes 255. Pixel (65, 45) gives 65/30 + 3 * (45/20) = 2 + 6 = 8.
  MakePicture(P("t.png"), 100, 60, [](int x, int y) { return (x / 30 + 3 * (y / 20)) << 8 | 0xFF; });
  it->Picture.LoadFile(P("t.png"));
  it->TileWidth = 30;
  it->TileHeight = 20;
  EXPECT_EQ(it->Columns(), 3);  // the 10 spare pixels on the right hold no tile
  // 100/30 gives 3 columns and 60/20 gives 3 rows, 9 tiles in all.
  EXPECT_EQ(it->PatternCount(), 9);
  struct Case {
    int pattern;
    TRect rect;
  } cases[] = {
      {0, {0, 0, 30, 20}}, {2, {60, 0, 90, 20}}, {4, {30, 20, 60, 40}},
      {8, {60, 40, 90, 60}}, {9, {0, 0, 30, 20}},  // past the end wraps
  };
  for (const Case& c : cases) {
    TRect r = it->PatternRect(c.pattern);
    EXPECT_EQ(r.Left, c.rect.Left) << c.pattern;
    EXPECT_EQ(r.Top, c.rect.Top) << c.pattern;
    EXPECT_EQ(r.Right, c.rect.Right) << c.pattern;
    EXPECT_EQ(r.Bottom, c.rect.Bottom) << c.pattern;
    // The picture encodes the tile number in its blue channel.
    EXPECT_EQ((it->Picture.PixelRGBA(r.Left + 5, r.Top + 5) >> 8) & 0xFF, uint32_t(c.pattern % 9));
  }
  // A tile size of zero means the picture is not divided: one tile that covers all 100 x 60
  // pixels.
  it->TileWidth = 0;
  it->TileHeight = 0;
  EXPECT_EQ(it->PatternCount(), 1);
  TRect whole = it->PatternRect(0);
  EXPECT_EQ(whole.Right, 100);
  EXPECT_EQ(whole.Bottom, 60);
}

TEST_F(ImagesTest, PixelOpaqueLooksAtTheTileAndTheFlag) {
  TOmegaImageList list;
  TImageListItem* it = list.ImageList.Add();
  // Two 4 x 4 tiles: the left one opaque only in its top-left pixel.
  MakePicture(P("o.png"), 8, 4, [](int x, int y) {
    return (x == 0 && y == 0) || x >= 4 ? 0xFFFFFFFFu : 0xFFFFFF00u;
  });
  it->Picture.LoadFile(P("o.png"));
  it->TileWidth = 4;
  it->TileHeight = 4;
  EXPECT_TRUE(it->PixelOpaque(0, 0, 0));
  EXPECT_FALSE(it->PixelOpaque(0, 1, 0));
  EXPECT_TRUE(it->PixelOpaque(1, 1, 0));
  // Coordinates are relative to the tile, so the valid x values run from 0 to 3 in tile 1 as well.
  EXPECT_FALSE(it->PixelOpaque(1, 4, 0));  // outside the tile
  EXPECT_FALSE(it->PixelOpaque(0, -1, 0));
  it->Transparent = false;
  // With the flag off alpha no longer matters: pixel (1, 1) has alpha 0 and still counts as
  // opaque.
  EXPECT_TRUE(it->PixelOpaque(0, 1, 1));
}

TEST_F(ImagesTest, FindIsExactAndTakesTheFirst) {
  TOmegaImageList list;
  TImageListItem* first = list.ImageList.Add();
  first->Name = "fish";
  TImageListItem* second = list.ImageList.Add();
  second->Name = "fish";
  TImageListItem* upper = list.ImageList.Add();
  upper->Name = "Fish";
  // Two items share this name; the one added earlier wins, and the other can still be reached by
  // its index.
  EXPECT_EQ(list.ImageList.Find("fish"), first);
  EXPECT_EQ(list.ImageList.Find("Fish"), upper);
  EXPECT_EQ(list.ImageList.Find("FISH"), nullptr);
  EXPECT_EQ(list.ImageList.Find("fis"), nullptr);
  // An empty name finds nothing.
  EXPECT_EQ(list.ImageList.Find(""), nullptr);
  EXPECT_EQ(list.ImageList.Items(1), second);
  // With three items the valid indexes are 0 to 2; one outside that range gives null and no
  // exception.
  EXPECT_EQ(list.ImageList.Items(3), nullptr);
  EXPECT_EQ(list.ImageList.Items(-1), nullptr);
}

TEST_F(ImagesTest, PictureLoadsByExtensionAndThrowsOnFailure) {
  MakePicture(P("p.png"), 3, 2, [](int, int) { return 0x11223344u; });
  MakePicture(P("p.bmp"), 5, 4, [](int, int) { return 0x102030FFu; });
  TPicture png, bmp;
  png.LoadFile(P("p.png"));
  EXPECT_EQ(png.Width(), 3);
  EXPECT_EQ(png.Height(), 2);
  EXPECT_EQ(png.PixelRGBA(2, 1), 0x11223344u);
  // Column 3 lies just outside the 3 pixel wide picture and reads as 0.
  EXPECT_EQ(png.PixelRGBA(3, 0), 0u);
  bmp.LoadFile(P("p.bmp"));
  EXPECT_EQ(bmp.Width(), 5);
  // Alpha is masked out of this comparison, so only the colour of the bitmap is checked.
  EXPECT_EQ(bmp.PixelRGBA(4, 3) & 0xFFFFFF00u, 0x10203000u);

  Spit(P("junk.png"), "not a picture");
  Spit(P("p.txt"), "");
  TPicture bad;
  for (const std::string name : {"missing.png", "junk.png", "p.txt"})
    EXPECT_THROW(bad.LoadFile(P(name)), std::runtime_error) << name;
  // A failed load leaves no half-read picture behind.
  EXPECT_TRUE(bad.Empty());
}

TEST_F(ImagesTest, PackRoundTrip) {
  std::string pack = MakeThreePack();
  TOmegaImageList list;
  // An item that exists beforehand shows that loading appends: the count becomes 1 + 3 = 4 and the
  // pack's first picture gets index 1.
  list.ImageList.Add()->Name = "before";
  ASSERT_TRUE(list.ImageList.LoadFromFile(pack));
  EXPECT_TRUE(InfoDialogLog().empty());
  ASSERT_EQ(list.ImageList.Count(), 4);  // appended after what was there
  TImageListItem* a = list.ImageList.Items(1);
  EXPECT_EQ(a->Name, "a");
  EXPECT_EQ(a->TileWidth, 2);
  EXPECT_EQ(a->PatternCount(), 2);
  EXPECT_EQ(a->Picture.PixelRGBA(3, 1), 0xFF0000FFu);
  TImageListItem* fish = list.ImageList.Find(Rus("рыба"));
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(fish->TileHeight, 3);
  EXPECT_TRUE(fish->Transparent);
  // Column 4 is in the transparent half, whose pixels must come back with alpha 0.
  EXPECT_EQ(fish->Picture.PixelRGBA(4, 0), 0u);
  EXPECT_EQ(fish->Picture.PixelRGBA(0, 2), 0x00FF00FFu);
  TImageListItem* c = list.ImageList.Find("c");
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->Transparent);
  EXPECT_EQ(c->TileWidth, 0);
}

TEST_F(ImagesTest, PackOnDiskIsTheDocumentedLayout) {
  MakePicture(P("a.png"), 1, 1, [](int, int) { return 0xFFFFFFFFu; });
  std::string png = Slurp(P("a.png"));
  std::string err;
  ASSERT_TRUE(WriteOilPack(P("one.oil"), {{"ab", P("a.png"), 7, 258, true}}, &err)) << err;
  // The explicit lengths are needed because a plain literal would end at its first zero byte. In
  // order: magic, count 1, name length 2, name, tile width 7, tile height 258 (bytes 02 01 00 00),
  // transparency flag.
  std::string want = std::string("OIL1\x01\x00\x00\x00", 8) + std::string("\x02\x00", 2) + "ab" +
                     std::string("\x07\x00\x00\x00\x02\x01\x00\x00\x01", 9);
  uint32_t n = uint32_t(png.size());
  // Appends the picture's length lowest byte first, whatever the byte order of the machine.
  for (int i = 0; i < 4; ++i) want.push_back(char((n >> (8 * i)) & 0xFF));
  // The PNG file goes in byte for byte, without being encoded again.
  want += png;
  EXPECT_EQ(Slurp(P("one.oil")), want);
}

TEST_F(ImagesTest, WriterRefusesBadInput) {
  MakePicture(P("a.png"), 2, 2, [](int, int) { return 0xFFFFFFFFu; });
  // Longer than a PNG header, so it must be refused for its content and not for its size.
  Spit(P("fake.png"), "GIF89a and more bytes than a header");
  // The long name has 70000 bytes, more than the 65535 a two-byte length can hold.
  struct Case {
    const char* what;
    TOilEntry entry;
  } cases[] = {
      {"missing file", {"x", P("none.png"), 0, 0, true}},
      {"not a PNG", {"x", P("fake.png"), 0, 0, true}},
      {"negative tile", {"x", P("a.png"), -1, 0, true}},
      {"long name", {std::string(70000, 'n'), P("a.png"), 0, 0, true}},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(WriteOilPack(P("out.oil"), {c.entry}, &err)) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
  }
  std::string err;
  // The target's folder does not exist, and the writer reports that instead of creating it.
  EXPECT_FALSE(WriteOilPack((dir_ / "no" / "such" / "out.oil").string(),
                            {{"x", P("a.png"), 0, 0, true}}, &err));
}

TEST_F(ImagesTest, MissingPackIsAFileError) {
  TOmegaImageList list;
  // An item already in the list must survive a failed load.
  list.ImageList.Add()->Name = "kept";
  EXPECT_FALSE(list.ImageList.LoadFromFile(P("Data\\none.oil")));
  ASSERT_FALSE(InfoDialogLog().empty());
  EXPECT_EQ(Headline(InfoDialogLog().back()), kFileError);
  EXPECT_NE(InfoDialogLog().back().find("none.oil\": no such file"), std::string::npos)
      << InfoDialogLog().back();
  EXPECT_EQ(list.ImageList.Count(), 1);
  // A folder where the pack should be is a file error too.
  fs::create_directories(dir_ / "folder.oil");
  // The path exists this time, so the fault reported is the kind of file and not its absence.
  EXPECT_FALSE(list.ImageList.LoadFromFile(P("folder.oil")));
  EXPECT_EQ(Headline(InfoDialogLog().back()), kFileError);
  EXPECT_NE(InfoDialogLog().back().find("not a regular file"), std::string::npos);
  EXPECT_EQ(list.ImageList.Count(), 1);
}

TEST_F(ImagesTest, DamagedPacksKeepTheItemsReadBeforeTheFault) {
  std::string good = Slurp(MakeThreePack());
  // Magic, count, name length, the one-byte name, tile width, tile height, flag and PNG length add
  // up to 24 bytes.
  const size_t headerA = 4 + 4 + 2 + 1 + 4 + 4 + 1 + 4;  // up to a's PNG
  std::string pngA = Slurp(P("a.png"));
  const size_t endA = headerA + pngA.size();
  std::string hugeCount = good;
  // Bytes 4 to 7 are the number of pictures, which follows the magic.
  hugeCount[4] = hugeCount[5] = hugeCount[6] = hugeCount[7] = char(0xFF);
  std::string hugePng = good;  // a's PNG length set to 4 GiB
  // The length is the last field before the PNG, so it takes the four bytes just ahead of headerA.
  for (int i = 0; i < 4; ++i) hugePng[headerA - 4 + i] = char(0xFF);
  std::string badPng = good;  // b's PNG body spoiled past its header
  // Flipping bits with XOR changes the byte whatever it held. The damage lies past endA, so
  // picture a stays whole and is kept.
  badPng[endA + 2 + 8 + 4 + 4 + 1 + 4 + 40] ^= 0x55;
  badPng[endA + 2 + 8 + 4 + 4 + 1 + 4 + 41] ^= 0x55;
  std::string badFlag = good;
  // The flag sits right before the four-byte length, at offset 24 - 5 = 19; just 0 and 1 are meant
  // to be accepted.
  badFlag[headerA - 5] = 7;
  std::string bigTile = good;  // a's tile 100 wide on a picture 4 wide
  // Offset 11 is the low byte of a's tile width. The other three bytes are zero, so the width
  // becomes 100.
  bigTile[4 + 4 + 2 + 1] = char(100);
  struct Case {
    const char* what;
    std::string bytes;
    // How many pictures come before the fault. A cut in the last of three leaves 2, while damage
    // in the first one's header leaves none.
    int items;
  } cases[] = {
      {"empty file", "", 0},
      {"garbage", "\x13\x37 not a pack at all, just noise \xFF\xFE", 0},
      {"magic only", "OIL1", 0},
      {"cut inside the first picture", good.substr(0, headerA + 10), 0},
      {"cut inside the second name", good.substr(0, endA + 3), 1},
      {"cut in the last picture", good.substr(0, good.size() - 1), 2},
      {"count beyond the file", hugeCount, 0},
      {"picture length beyond the file", hugePng, 0},
      {"picture that does not decode", badPng, 1},
      {"bad transparency flag", badFlag, 0},
      {"tile larger than its picture", bigTile, 0},
  };
  for (const Case& c : cases) {
    Spit(P("bad.oil"), c.bytes);
    InfoDialogLog().clear();
    TOmegaImageList list;
    EXPECT_FALSE(list.ImageList.LoadFromFile(P("bad.oil"))) << c.what;
    // The log was cleared for this case, so one entry means a damaged pack raises one box and not
    // one per picture.
    ASSERT_EQ(InfoDialogLog().size(), 1u) << c.what;
    EXPECT_EQ(Headline(InfoDialogLog().back()), kStreamError) << c.what;
    EXPECT_NE(InfoDialogLog().back().find("bad.oil\": "), std::string::npos) << c.what;
    EXPECT_EQ(list.ImageList.Count(), c.items) << c.what;
    if (c.items > 0) {
      EXPECT_EQ(list.ImageList.Items(0)->Name, "a") << c.what;
    }
    // The next case has to begin without an open box.
    if (InfoDialogOpen()) CloseInfoDialog();
  }
}

TEST_F(ImagesTest, ManifestLinesBecomeEntries) {
  fs::create_directories(dir_ / "art");
  // Fields are separated by tabs: name, picture path, tile width, tile height, transparency flag.
  // Comment and blank lines yield no entry, and the second entry ends in CR LF, which must not end
  // up in its flag.
  Spit(P("art/list.txt"),
       "# menu pictures\n"
       "\n"
       "logo\tlogo.png\t0\t0\t1\n"
       "кнопка\t/abs/b.png\t200\t40\t0\r\n");
  std::vector<TOilEntry> e;
  std::string err;
  ASSERT_TRUE(ReadOilManifest(P("art/list.txt"), e, &err)) << err;
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].name, "logo");
  // A relative picture path is taken from the manifest's own folder, not from the working
  // directory; the absolute one below stays as written.
  EXPECT_EQ(fs::path(e[0].pngPath), dir_ / "art" / "logo.png");
  EXPECT_TRUE(e[0].transparent);
  EXPECT_EQ(e[1].name, Rus("кнопка"));
  EXPECT_EQ(e[1].pngPath, "/abs/b.png");
  EXPECT_EQ(e[1].tileW, 200);
  EXPECT_EQ(e[1].tileH, 40);
  EXPECT_FALSE(e[1].transparent);

  // In order: a missing flag, a tile size that is no number, a flag other than 0 or 1, a negative
  // size, an empty name, and spaces in place of tabs.
  for (const char* bad : {"a\tb.png\t1\t2\n", "a\tb.png\tx\t2\t1\n", "a\tb.png\t1\t2\t2\n",
                          "a\tb.png\t-1\t2\t1\n", "\tb.png\t1\t2\t1\n", "a b.png 1 2 1\n"}) {
    Spit(P("bad.txt"), std::string("ok\tok.png\t0\t0\t1\n") + bad);
    std::vector<TOilEntry> out;
    err.clear();
    EXPECT_FALSE(ReadOilManifest(P("bad.txt"), out, &err)) << bad;
    EXPECT_NE(err.find(":2:"), std::string::npos) << err;
  }
  EXPECT_FALSE(ReadOilManifest(P("none.txt"), e, &err));
}

}  // namespace
