// The form's sound table finds every effect and module of the run folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/unit_zq.h"

// The working directory is switched before the form is built, since the names are looked up from
// the run folder, and goes back after the inner block has destroyed the form.
TEST(GameSounds, EveryNameOfTheFormLoadsFromTheRunFolder) {
  // The final 0 keeps a driver already set in the environment; the dummy one fills in when there
  // is none.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(KV_RUN_DIR);
  {
    TForm1 form;
    ASSERT_TRUE(form.Sound3D.Initialize()) << "the dummy device opens";
    ASSERT_EQ(form.Sound3D.SoundList.Count(), 7);
    ASSERT_EQ(form.Sound3D.ModList.Count(), 3);
    for (int i = 0; i < form.Sound3D.SoundList.Count(); ++i) {
      TSoundListItem* s = form.Sound3D.SoundList.Items(i);
      EXPECT_NE(s->chunk, nullptr) << s->Name << " from " << s->FileName;
    }
    for (int i = 0; i < form.Sound3D.ModList.Count(); ++i) {
      TModListItem* m = form.Sound3D.ModList.Items(i);
      EXPECT_NE(m->music, nullptr) << m->Name << " from " << m->FileName;
    }
  }
  std::filesystem::current_path(home);
}
