// The one start-up of the real main form for scenario tests: a fresh folder
// holding the menu pack (made from its picture table), fresh unit and engine
// state, then FormCreate and FormShow through the harness's driver.
//
//   class OptionsTest : public FormStartTest {};
//   TEST_F(OptionsTest, Something) {
//     WriteTextFile("Config.cfg", ...);   // before Start: what the run finds
//     TForm1& f = Start();
//     app->StepUntil([] { return CurrentScreen == ScreenMainMenu; }, 400, "the main menu");
//   }
//
// After the test every picture name the code asked for and no pack held must
// be listed in a picture table: a name nobody lists is a picture that never
// shows.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/unit_zq.h"
#include "tests/support/harness.h"
#include "tests/support/menu_fixture.h"

class FormStartTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new run: unit state reset, sound and message logs cleared, then the
  // form's start-up. A form already running is finished first.
  TForm1& Start();
  TForm1& Form() { return **app; }

  std::unique_ptr<FormDriver<TForm1>> app;
};
