/*
 * Gives each scenario test a menu pack and clean unit state, and at its end checks the missed
 * picture names against the picture tables.
 */
#include "tests/support/form_fixture.h"

#include <string>

#include "engine/forms.h"
#include "engine/image_list.h"
#include "engine/sound.h"

void FormStartTest::SetUp() {
  HeadlessTest::SetUp();
  WriteMenuFixturePack(".");
  ResetUnitState();
}

void FormStartTest::TearDown() {
  // Finished before the log is read, so lookups made while closing count too.
  app.reset();
  for (const std::string& name : MissedPictureLog())
    EXPECT_TRUE(TableOf(name) != nullptr)
        << "the code looks up the picture \"" << name << "\", which no picture table lists";
  HeadlessTest::TearDown();
}

TForm1& FormStartTest::Start() {
  app.reset();
  ResetUnitState();
  SoundLog().clear();
  InfoDialogLog().clear();
  app = std::make_unique<FormDriver<TForm1>>();
  return **app;
}
