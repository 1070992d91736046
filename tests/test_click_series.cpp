// A fast series of clicks: the presses pair up into double clicks, and only
// the second press of each pair is the one the GUI ignores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/unit_zq.h"
#include "engine/forms.h"
#include "engine/gui.h"
#include "tests/support/harness.h"
#include "tests/support/menu_fixture.h"

namespace {

TEST(ClickSeries, EverySecondPressOfASeriesIsTheIgnoredDoubleClick) {
  struct Case {
    int presses;   // in one fast series: the window system counts 1, 2, 3...
    int clicks;    // clicks the button reports
  } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {8, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.presses) + " presses");
    TOmegaGUI gui;
    auto* list = new TOmegaGUIList(&gui);
    auto* button = new TOmegaButton(list);
    button->SetWidth(40);
    button->SetHeight(20);
    int reported = 0;
    button->OnClick = [&reported](TOmegaGUIComponent*) { ++reported; };
    for (int n = 1; n <= c.presses; ++n) {
      TInputEvent e{};
      e.kind = TInputEvent::MouseDown;
      e.x = e.y = 10;
      e.clicks = n;
      gui.OnInput(e);
      e.kind = TInputEvent::MouseUp;
      gui.OnInput(e);
    }
    EXPECT_EQ(reported, c.clicks);
  }
}

class ClickSeriesOnTheOptions : public HeadlessTest {};

// What the player meets: four fast clicks on a volume arrow move it twice.
TEST_F(ClickSeriesOnTheOptions, FourFastClicksOnAVolumeArrowMoveItTwice) {
  WriteMenuFixturePack(".");
  ResetUnitState();
  FormDriver<TForm1> app;
  TForm1& f = *app;
  app.Step(370);  // past the logo
  f.ProfileCount = 1;
  f.HideScreen(CurrentScreen);
  f.ShowScreen(ScreenOptions);
  app.Step();
  ASSERT_EQ(CurrentScreen, ScreenOptions);
  TOmegaButton* down = f.Buttons[3];  // "b_menuleft"
  ASSERT_NE(down, nullptr);
  const int x = down->Left + down->Width / 2, y = down->Top + down->Height / 2;
  const int before = SoundVolume;
  app.MouseMove(x, y);
  for (int n = 1; n <= 4; ++n) {
    TInputEvent e{};
    e.kind = TInputEvent::MouseDown;
    e.x = x;
    e.y = y;
    e.clicks = n;
    app.Send(e);
    e.kind = TInputEvent::MouseUp;
    app.Send(e);
    app.Step();
  }
  EXPECT_EQ(SoundVolume, before - 2);
}

}  // namespace
