// A pack of the run folder as the build made it, read once per test suite,
// and the checks every built pack must pass.
//
//   class MenuPackTest : public BuiltPackTest<MenuPackTest> {
//    public:
//     static constexpr const char* kPack = "Data/data1.oil";
//   };
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/forms.h"
#include "engine/image_list.h"
#include "tests/support/menu_fixture.h"

template <class Suite>  // each suite holds its own pack
class BuiltPackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InfoDialogLog().clear();
    list_ = std::make_unique<TOmegaImageList>();
    loaded_ = list_->ImageList.LoadFromFile(std::string(KV_RUN_DIR) + "/" + Suite::kPack);
    messages_ = InfoDialogLog();
    if (InfoDialogOpen()) CloseInfoDialog();
  }
  static void TearDownTestSuite() { list_.reset(); }

  static TImageListItem* Find(const std::string& name) { return list_->ImageList.Find(name); }

  // Pixel (x, y) of tile `tile` as 0xRRGGBBAA.
  static uint32_t Pixel(const TImageListItem* item, int tile, int x, int y) {
    TRect r = item->PatternRect(tile);
    return item->Picture.PixelRGBA(r.Left + x, r.Top + y);
  }

  static void ExpectLoadedWithEachNameOnce() {
    EXPECT_TRUE(loaded_);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    // A second item of the same name would never be found: the first one wins.
    std::set<std::string> names;
    for (int i = 0; i < list_->ImageList.Count(); ++i)
      EXPECT_TRUE(names.insert(list_->ImageList.Items(i)->Name).second)
          << list_->ImageList.Items(i)->Name;
  }

  // The pack holds exactly the pictures of its table, as the table gives them.
  static void ExpectExactly(const std::vector<TFixturePicture>& table) {
    for (const auto& p : table) {
      SCOPED_TRACE(p.name);
      const TImageListItem* item = Find(p.name);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->TileWidth, p.tileW);
      EXPECT_EQ(item->TileHeight, p.tileH);
      EXPECT_EQ(item->PatternCount(), p.tiles);
      EXPECT_EQ(item->Transparent, p.transparent);
    }
    EXPECT_EQ(list_->ImageList.Count(), int(table.size()));
  }

  static inline std::unique_ptr<TOmegaImageList> list_;
  static inline bool loaded_ = false;
  static inline std::vector<std::string> messages_;
};
