// The menu GUI: clicks, flags, text boxes, the scroll bar, states and drawing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/cp1251.h"
#include "engine/forms.h"
#include "engine/gui.h"
#include "engine/image_list.h"
#include "engine/omega_screen.h"

namespace {

// The menus' character set: no Latin letters.
std::string MenuCharacterSet() {
  // Rus yields one CP1251 byte per letter, so the set is 33 + 33 + 6 + 33 + 4 = 109 bytes, the
  // size the font test expects. The gaps 65..90 and 97..122 are the Latin letters.
  std::string s;
  for (int c = 32; c <= 64; ++c) s += char(c);
  s += Rus("ЯФЙЦЫЧСВУКАМИПЕНРТЬОГШЛБЮДЩЗЖЁЪХЭ");
  for (int c = 91; c <= 96; ++c) s += char(c);
  s += Rus("йфячыцувсмакепитрнгоьблшщдюжзёъхэ");
  for (int c = 123; c <= 126; ++c) s += char(c);
  return s;
}

// Records the keys that reach the form past the GUI.
class TTestForm : public TForm {
 public:
  // The key arrives by reference and is left unchanged; the list keeps the order of arrival, so a
  // test can compare it as a whole.
  void FormKeyDown(uint16_t& key) override { keys.push_back(key); }
  std::vector<int> keys;
};

// Drives a GUI without a window: the helpers build TInputEvent values and hand them straight to
// OnInput, and the components made here report their clicks into clicked_. Coordinates are in the
// same space as the components' Left and Top.
class GuiTest : public ::testing::Test {
 protected:
  // The font is generated and handed to the GUI before a test makes a text box, because a box
  // copies its text colour from the font when it is created and accepts the characters the font
  // holds.
  void SetUp() override {
    font_.CreateFromFont("Arial", MenuCharacterSet(), 14, 0);
    gui_.Font = &font_;
    list_ = new TOmegaGUIList(&gui_);
  }

  // Constructing the button with list_ also adds it to the end of that list, which is the top of
  // the drawing order. A test that needs another handler overwrites OnClick afterwards.
  TOmegaButton* AddButton(int left, int top, int w, int h) {
    auto* b = new TOmegaButton(list_);
    b->SetLeft(left);
    b->SetTop(top);
    b->SetWidth(w);
    b->SetHeight(h);
    b->OnClick = [this](TOmegaGUIComponent* c) { clicked_.push_back(c); };
    return b;
  }
  // The box covers x 271..521 and y 290..330, so tests focus it with a click at 300, 300. Its
  // limit of 12 characters is what the typing cases below count against.
  TOmegaEdit* AddEdit() {
    auto* e = new TOmegaEdit(list_);
    e->SetLeft(271);
    e->SetTop(290);
    e->SetWidth(250);
    e->SetHeight(40);
    e->MaxLength = 12;
    e->OnClick = [this](TOmegaGUIComponent* c) { clicked_.push_back(c); };
    return e;
  }

  // The clicks argument is the press count of a multiple click: 1 for a plain press, 2 for the
  // second press of a double click.
  void Send(TInputEvent::Kind k, int x, int y, TMouseButton b = TMouseButton::Left,
            int clicks = 1) {
    TInputEvent e{};
    e.kind = k;
    e.x = x;
    e.y = y;
    e.button = b;
    e.clicks = clicks;
    gui_.OnInput(e);
  }
  void Move(int x, int y) { Send(TInputEvent::MouseMove, x, y); }
  void Down(int x, int y, TMouseButton b = TMouseButton::Left) { Send(TInputEvent::MouseDown, x, y, b); }
  void Up(int x, int y, TMouseButton b = TMouseButton::Left) { Send(TInputEvent::MouseUp, x, y, b); }
  void ClickAt(int x, int y) {
    Down(x, y);
    Up(x, y);
  }
  // The whole string travels in one Text event, so the box has to handle several characters per
  // event, one byte each, and not just a single keystroke.
  void Type(const std::string& cp1251) {
    TInputEvent e{};
    e.kind = TInputEvent::Text;
    e.text = cp1251;
    gui_.OnInput(e);
  }
  void Key(int key) {
    TInputEvent e{};
    e.kind = TInputEvent::KeyDown;
    e.key = key;
    gui_.OnInput(e);
  }

  // Members are destroyed in reverse order, so the font outlives the GUI that holds a pointer to
  // it.
  TOmegaBitmapFont font_;
  TOmegaGUI gui_;
  TOmegaGUIList* list_ = nullptr;  // owned by the GUI unless a test frees it
  // Components in the order their clicks were reported. The pointers are not owned, so after a
  // component is freed they may be counted but not followed.
  std::vector<TOmegaGUIComponent*> clicked_;
};

// ---- clicks ----

struct ClickCase {
  const char* what;
  int downX, downY, upX, upY;
  TMouseButton button;
  bool clicks;
};

// The hit test counts both edges: a left of 100 and a width of 40 accept x = 100 and x = 140, and
// refuse 99 and 141. The pointer may wander between press and release as long as both ends hit the
// same component.
TEST_F(GuiTest, ClickNeedsLeftPressAndReleaseOverTheSameComponent) {
  // Box 100..140 x 50..70, edges included.
  const ClickCase cases[] = {
      {"inside", 120, 60, 120, 60, TMouseButton::Left, true},
      {"moved inside between", 101, 51, 139, 69, TMouseButton::Left, true},
      {"released outside", 120, 60, 200, 60, TMouseButton::Left, false},
      {"pressed outside", 200, 60, 120, 60, TMouseButton::Left, false},
      {"right button", 120, 60, 120, 60, TMouseButton::Right, false},
      {"middle button", 120, 60, 120, 60, TMouseButton::Middle, false},
      {"top left corner", 100, 50, 100, 50, TMouseButton::Left, true},
      {"bottom right corner", 140, 70, 140, 70, TMouseButton::Left, true},
      {"one past the right edge", 141, 60, 141, 60, TMouseButton::Left, false},
      {"one past the bottom edge", 120, 71, 120, 71, TMouseButton::Left, false},
      {"one before the left edge", 99, 60, 99, 60, TMouseButton::Left, false},
      {"one above the top edge", 120, 49, 120, 49, TMouseButton::Left, false},
  };
  TOmegaButton* b = AddButton(100, 50, 40, 20);
  for (const ClickCase& c : cases) {
    clicked_.clear();
    Down(c.downX, c.downY, c.button);
    Up(c.upX, c.upY, c.button);
    if (c.clicks) {
      ASSERT_EQ(clicked_.size(), 1u) << c.what;
      EXPECT_EQ(clicked_[0], b) << c.what;
    } else {
      EXPECT_TRUE(clicked_.empty()) << c.what;
    }
  }
}

// The release looks at which component took the press: down at x = 10 belongs to the first button
// and up at x = 110 hits the second, so the pair does not match.
TEST_F(GuiTest, PressOnOneButtonReleaseOnAnotherClicksNeither) {
  AddButton(0, 0, 40, 20);
  AddButton(100, 0, 40, 20);
  Down(10, 10);
  Up(110, 10);
  EXPECT_TRUE(clicked_.empty());
}

// A press with a count of 2 is not taken as a press at all, so the release after it has nothing to
// complete and the count stays at the 1 from ClickAt.
TEST_F(GuiTest, SecondPressOfADoubleClickReportsNothing) {
  AddButton(0, 0, 40, 20);
  ClickAt(10, 10);
  Send(TInputEvent::MouseDown, 10, 10, TMouseButton::Left, 2);
  Up(10, 10);
  EXPECT_EQ(clicked_.size(), 1u);
}

// The pending left press has to survive a full right press and release in between; if any button's
// release cleared or completed it, one of the two checks would fail.
TEST_F(GuiTest, RightButtonDoesNotSpoilALeftClick) {
  AddButton(0, 0, 40, 20);
  Down(10, 10);
  Down(10, 10, TMouseButton::Right);
  Up(10, 10, TMouseButton::Right);
  EXPECT_TRUE(clicked_.empty());
  Up(10, 10);
  EXPECT_EQ(clicked_.size(), 1u);
}

// Each flag is turned off alone once, and the last case turns off two together. One button serves
// all cases, so the flags are also shown to take effect again when they are switched back on.
TEST_F(GuiTest, OnlyVisibleEnabledComponentsOfAVisibleEnabledListTakeClicks) {
  struct Flags {
    bool visible, enabled, listVisible, listEnabled;
  };
  const Flags cases[] = {{true, true, true, true},   {false, true, true, true},
                         {true, false, true, true},  {true, true, false, true},
                         {true, true, true, false},  {false, false, true, true}};
  TOmegaButton* b = AddButton(0, 0, 40, 20);
  for (const Flags& f : cases) {
    b->Visible = f.visible;
    b->Enabled = f.enabled;
    list_->Visible = f.listVisible;
    list_->Enabled = f.listEnabled;
    clicked_.clear();
    ClickAt(10, 10);
    const bool want = f.visible && f.enabled && f.listVisible && f.listEnabled;
    EXPECT_EQ(clicked_.size(), want ? 1u : 0u)
        << f.visible << f.enabled << f.listVisible << f.listEnabled;
  }
}

// Being enabled at the press is not enough: the flag is checked again when the release arrives.
TEST_F(GuiTest, ButtonDisabledBetweenPressAndReleaseGivesNoClick) {
  TOmegaButton* b = AddButton(0, 0, 40, 20);
  Down(10, 10);
  b->Enabled = false;
  Up(10, 10);
  EXPECT_TRUE(clicked_.empty());
}

// The buttons cover x 0..40 and 20..60, so x = 30 lies in both. The hit test prefers the component
// nearest the back of Components(), which is where new ones are added and where BringToFront moves
// its component.
TEST_F(GuiTest, TopmostComponentTakesTheClickAndBringToFrontReorders) {
  TOmegaButton* under = AddButton(0, 0, 40, 20);
  TOmegaButton* over = AddButton(20, 0, 40, 20);
  ClickAt(30, 10);
  ASSERT_EQ(clicked_.size(), 1u);
  EXPECT_EQ(clicked_[0], over);

  under->BringToFront();
  EXPECT_EQ(list_->Components().back(), under);
  EXPECT_EQ(list_->Components().front(), over);
  clicked_.clear();
  ClickAt(30, 10);
  ASSERT_EQ(clicked_.size(), 1u);
  EXPECT_EQ(clicked_[0], under);

  // A hidden top one lets the click through to the one beneath.
  under->Visible = false;
  clicked_.clear();
  ClickAt(30, 10);
  ASSERT_EQ(clicked_.size(), 1u);
  EXPECT_EQ(clicked_[0], over);
}

TEST_F(GuiTest, ClickInCodeCallsTheHandlerWithTheComponent) {
  TOmegaButton* b = AddButton(0, 0, 40, 20);
  b->Click();
  ASSERT_EQ(clicked_.size(), 1u);
  EXPECT_EQ(clicked_[0], b);
  b->OnClick = nullptr;
  b->Click();  // no handler: nothing happens
  EXPECT_EQ(clicked_.size(), 1u);
}

// ---- lifetime ----

TEST_F(GuiTest, ListFreedInsideItsOwnClickHandler) {
  // The text box is focused first so that deleting the list also has to clear the GUI's focus
  // pointer, besides the pressed and hovered button.
  TOmegaButton* b = AddButton(0, 0, 40, 20);
  TOmegaEdit* e = AddEdit();
  e->Click();
  int calls = 0;
  // The handler captures state: it is freed with the button while it runs.
  std::string payload(64, 'x');
  // The payload is captured by value, and 64 characters exceed the inline buffer of common
  // std::string versions, so its bytes sit on the heap. Reading it after the delete, like writing
  // list_ through the captured this, works only if the caller keeps the running handler alive
  // beyond its button.
  b->OnClick = [this, &calls, payload](TOmegaGUIComponent*) {
    ++calls;
    delete list_;
    list_ = nullptr;
    EXPECT_EQ(payload.size(), 64u);
  };
  ClickAt(10, 10);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(gui_.Lists().empty());
  EXPECT_EQ(gui_.FocusedEdit(), nullptr);
  // Later input finds nothing to touch.
  Move(10, 10);
  ClickAt(10, 10);
  Type("12");
  Key(vk::Back);
  gui_.Draw();
  EXPECT_EQ(calls, 1);
}

TEST_F(GuiTest, HandlerMayReplaceTheListLikeAScreenChange) {
  TOmegaButton* b = AddButton(0, 0, 40, 20);
  TOmegaEdit* fresh = nullptr;
  // After this handler returns, the release code must neither touch the old button nor reset the
  // focus: the new box was focused while that release was still being processed.
  b->OnClick = [this, &fresh](TOmegaGUIComponent*) {
    delete list_;
    list_ = new TOmegaGUIList(&gui_);
    fresh = AddEdit();
    fresh->Click();  // the name screens click their box themselves
  };
  ClickAt(10, 10);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(gui_.Lists().size(), 1u);
  EXPECT_EQ(gui_.FocusedEdit(), fresh);
  Type(Rus("Ян"));
  EXPECT_EQ(fresh->Text, Rus("Ян"));
}

// A bar calls OnClick on the press, unlike a button, so here the list disappears while the press
// is being handled. The release and move that follow must find no pressed or hovered bar.
TEST_F(GuiTest, ScrollBarFreesItsListOnPress) {
  auto* bar = TOmegaBar::Create(list_);
  bar->SetLeft(0);
  bar->SetWidth(140);
  bar->SetHeight(30);
  bar->Min = 0;
  bar->Max = 6;
  bar->OnClick = [this](TOmegaGUIComponent*) {
    delete list_;
    list_ = nullptr;
  };
  Down(50, 10);
  EXPECT_TRUE(gui_.Lists().empty());
  Up(50, 10);
  Move(60, 10);
}

// Deleting a component directly takes it out of its list and clears the GUI's pressed and focused
// pointers to it. The later release and typing would otherwise go through a dangling pointer.
TEST_F(GuiTest, FreedComponentsLeaveNoPointersBehind) {
  TOmegaButton* b = AddButton(0, 0, 40, 20);
  Down(10, 10);
  delete b;  // pressed, then gone before the release
  EXPECT_TRUE(list_->Components().empty());
  Up(10, 10);
  EXPECT_TRUE(clicked_.empty());

  TOmegaEdit* e = AddEdit();
  e->Click();
  ASSERT_EQ(gui_.FocusedEdit(), e);
  delete e;
  EXPECT_EQ(gui_.FocusedEdit(), nullptr);
  Type("1");
}

// A list adds itself to the end of Lists() when constructed and removes itself when deleted, so
// the second one gets index 1 and the fixture's list keeps index 0.
TEST_F(GuiTest, ListsAttachAndDetach) {
  auto* second = new TOmegaGUIList(&gui_);
  EXPECT_TRUE(second->Visible);
  EXPECT_TRUE(second->Enabled);
  ASSERT_EQ(gui_.Lists().size(), 2u);
  EXPECT_EQ(gui_.Lists()[1], second);
  new TOmegaButton(second);
  delete second;
  ASSERT_EQ(gui_.Lists().size(), 1u);
  EXPECT_EQ(gui_.Lists()[0], list_);
  // list_ and anything left in it go with the GUI.
  AddButton(0, 0, 10, 10);
}

// Both calls can be repeated: a second Activate with the same form adds no duplicate sink, which
// would deliver every event twice, and a second Deactivate does nothing.
TEST_F(GuiTest, ActivateAttachesToTheFormOnce) {
  TTestForm form;
  gui_.Activate(&form);
  gui_.Activate(&form);
  ASSERT_EQ(form.Sinks.size(), 1u);
  EXPECT_EQ(form.Sinks[0], &gui_);
  gui_.Deactivate();
  EXPECT_TRUE(form.Sinks.empty());
  gui_.Deactivate();
  EXPECT_TRUE(form.Sinks.empty());
}

// The events go through the form's Dispatch, so this covers the path from form to sink to text
// box, and also that a key the GUI has seen still reaches FormKeyDown.
TEST_F(GuiTest, ActiveGuiGetsTheFormsInputAndLeavesTheKeysToTheForm) {
  TTestForm form;
  TOmegaEdit* e = AddEdit();
  gui_.Activate(&form);
  TInputEvent ev{};
  ev.kind = TInputEvent::MouseDown;
  ev.x = 300;
  ev.y = 300;
  form.Dispatch(ev);
  ev.kind = TInputEvent::MouseUp;
  form.Dispatch(ev);
  ASSERT_TRUE(e->Focused());
  ev.kind = TInputEvent::Text;
  ev.text = "12";
  form.Dispatch(ev);
  EXPECT_EQ(e->Text, "12");
  // With two characters the caret is set to 3, a position where Back finds nothing to delete. The
  // box therefore keeps "12" while the form still records the key.
  e->CaretPos = e->TextLength() + 1;  // where the menu frames keep it
  ev.kind = TInputEvent::KeyDown;
  ev.key = vk::Back;
  form.Dispatch(ev);
  EXPECT_EQ(e->Text, "12");
  EXPECT_EQ(form.keys, std::vector<int>{vk::Back});

  gui_.Deactivate();
  // Only the kind changes; ev.text still holds "12", so a GUI that was still attached would insert
  // it a second time.
  ev.kind = TInputEvent::Text;
  form.Dispatch(ev);
  EXPECT_EQ(e->Text, "12");
}

// ---- text box ----

TEST_F(GuiTest, TextBoxAcceptsOnlyTheFontsCharactersUpToItsLimit) {
  struct TypeCase {
    std::string typed, want;
  };
  const TypeCase cases[] = {
      {"abcXYZ", ""},
      {Rus("Привет"), Rus("Привет")},
      {Rus("ЁжикЁё"), Rus("ЁжикЁё")},
      {"0123456789", "0123456789"},
      {" !?.,-+@[]{}~", " !?.,-+@[]{}"},  // 13th character over the limit
      {"a1b2c3", "123"},
      {Rus("абвгдежзийклмноп"), Rus("абвгдежзийкл")},
      {"\t\n\x7f", ""},
  };
  TOmegaEdit* e = AddEdit();
  e->Click();
  for (const TypeCase& c : cases) {
    e->Text.clear();
    // For an empty text, one past the end is 1. Typing from there must still append in order, so
    // the insert position has to be limited to the text's length.
    e->CaretPos = 1;  // as the menus keep it: one past the end
    Type(c.typed);
    EXPECT_EQ(e->Text, c.want) << Cp1251ToUtf8(c.typed);
    EXPECT_LE(e->TextLength(), 12);
  }
}

// Caret 1 stands between "1" and "2". Typing 3 gives "132" with the caret at 2, then 4 gives
// "1342" with the caret at 3.
TEST_F(GuiTest, TypedCharacterGoesInAtTheCaret) {
  TOmegaEdit* e = AddEdit();
  e->Click();
  e->Text = "12";
  e->CaretPos = 1;
  Type("34");
  EXPECT_EQ(e->Text, "1342");
  EXPECT_EQ(e->CaretPos, 3);
  // Full: nothing goes in, wherever the caret is.
  e->Text = "123456789012";
  e->CaretPos = 0;
  Type("5");
  EXPECT_EQ(e->Text, "123456789012");
}

TEST_F(GuiTest, FocusComesOnlyFromAClickAndStaysUntilKillFocus) {
  TOmegaEdit* e = AddEdit();
  TOmegaButton* b = AddButton(0, 0, 40, 20);
  Type("1");
  EXPECT_EQ(e->Text, "");
  EXPECT_FALSE(e->Focused());

  ClickAt(300, 300);
  EXPECT_TRUE(e->Focused());
  ASSERT_EQ(clicked_.size(), 1u);
  EXPECT_EQ(clicked_[0], e);

  // A click elsewhere, on a button or on nothing, keeps the focus.
  ClickAt(10, 10);
  // This point hits no component, so clicked_ gains nothing and its last entry is still the
  // button.
  ClickAt(700, 10);
  EXPECT_EQ(clicked_.back(), b);
  EXPECT_TRUE(e->Focused());
  Type("1");
  EXPECT_EQ(e->Text, "1");

  e->KillFocus();
  EXPECT_FALSE(e->Focused());
  EXPECT_EQ(gui_.FocusedEdit(), nullptr);
  Type("2");
  EXPECT_EQ(e->Text, "1");
}

// The second box is moved down so that the two do not overlap. Click in code moves the focus just
// as the mouse does, and the GUI holds one focused box at a time.
TEST_F(GuiTest, OnlyTheFocusedOfTwoBoxesReceivesText) {
  TOmegaEdit* first = AddEdit();
  TOmegaEdit* second = AddEdit();
  second->SetTop(400);
  first->Click();
  Type("1");
  second->Click();
  Type("2");
  EXPECT_EQ(first->Text, "1");
  EXPECT_EQ(second->Text, "2");
  EXPECT_FALSE(first->Focused());
}

// The caret counts the characters to its left. In "1234" at caret 2, Back removes the "2" before
// it and Delete the "3" after it. At caret 5, one past the end, neither key finds a character, and
// this is what lets a menu handle Back on its own without a double deletion.
TEST_F(GuiTest, BoxKeysDeleteAtTheCaretOnly) {
  struct KeyCase {
    int key, caret;
    const char* want;
  };
  const KeyCase cases[] = {
      {vk::Back, 5, "1234"},   // one past the end, as the menus keep it
      {vk::Back, 4, "123"},    {vk::Back, 2, "134"},     {vk::Back, 0, "1234"},
      {vk::Delete, 5, "1234"}, {vk::Delete, 4, "1234"},  {vk::Delete, 0, "234"},
      {vk::Delete, 2, "124"},  {vk::Return, 2, "1234"},
  };
  TOmegaEdit* e = AddEdit();
  e->Click();
  for (const KeyCase& c : cases) {
    e->Text = "1234";
    e->CaretPos = c.caret;
    Key(c.key);
    EXPECT_EQ(e->Text, c.want) << c.key << " at " << c.caret;
  }
  // Arrows keep the caret inside the text; one past the end comes back in.
  const struct {
    int key, caret, want;
  } moves[] = {{vk::Left, 5, 4}, {vk::Left, 0, 0}, {vk::Right, 4, 4}, {vk::Right, 5, 5},
               {vk::Right, 1, 2}};
  for (const auto& m : moves) {
    e->Text = "1234";
    e->CaretPos = m.caret;
    Key(m.key);
    EXPECT_EQ(e->CaretPos, m.want) << m.key << " at " << m.caret;
  }
  // Without the focus the box receives no keys at all.
  e->KillFocus();
  e->Text = "1234";
  e->CaretPos = 4;
  Key(vk::Back);
  EXPECT_EQ(e->Text, "1234");
}

// The box takes a copy of the colour, so changing the font's Red to 10 afterwards does not
// recolour it. Alpha is set to fully opaque.
TEST_F(GuiTest, BoxTakesItsTextColourFromTheFontWhenCreated) {
  font_.Red = 250;
  font_.Blue = 250;
  font_.Green = 250;
  TOmegaEdit* e = AddEdit();
  font_.Red = 10;
  EXPECT_EQ(e->TextColor.r, 250);
  EXPECT_EQ(e->TextColor.g, 250);
  EXPECT_EQ(e->TextColor.b, 250);
  EXPECT_EQ(e->TextColor.a, 255);
}

// ---- scroll bar ----

TEST_F(GuiTest, ScrollBarPressSetsThePositionAndReportsOnce) {
  auto* bar = TOmegaBar::Create(list_);
  bar->Kind = TBarKind::Horizontal;
  bar->SetLeft(438);
  bar->SetTop(300);
  bar->SetWidth(140);
  bar->SetHeight(30);
  bar->Min = 0;
  bar->Max = 6;
  int seen = -1, calls = 0;
  bar->OnClick = [&](TOmegaGUIComponent*) {
    ++calls;
    seen = bar->Position;
  };
  EXPECT_EQ(bar->ThumbWidth(), 20);
  const struct {
    int dx, want;
  } cases[] = {{0, 0}, {19, 0}, {20, 1}, {59, 2}, {120, 6}, {139, 6}, {140, 6}};
  for (const auto& c : cases) {
    // Starting from 3, which no case expects, shows that the press really set the position. The
    // handler reads it too, so it must be updated before OnClick runs; calls is checked after the
    // release to show that this adds no second report.
    bar->Position = 3;
    calls = 0;
    Down(438 + c.dx, 310);
    EXPECT_EQ(bar->Position, c.want) << c.dx;
    EXPECT_EQ(seen, c.want) << c.dx;
    Up(438 + c.dx, 310);
    EXPECT_EQ(calls, 1) << c.dx;
  }
  // Outside the box: no change.
  bar->Position = 3;
  Down(437, 310);
  Up(437, 310);
  EXPECT_EQ(bar->Position, 3);
}

// The step is counted from Min: 45 / 20 gives 2, so the position is 5 + 2 = 7. At x = 100 the sum
// is 10 and is cut to 9. The second press needs no release before it.
TEST_F(GuiTest, ScrollBarWithAnOffsetMinimum) {
  auto* bar = TOmegaBar::Create(list_);
  bar->SetLeft(0);
  bar->SetWidth(100);
  bar->SetHeight(10);
  bar->Min = 5;
  bar->Max = 9;  // five steps of 20
  Down(45, 5);
  EXPECT_EQ(bar->Position, 7);
  Down(100, 5);
  EXPECT_EQ(bar->Position, 9);
}

// ---- states ----

TEST_F(GuiTest, StateFollowsTheMouse) {
  TOmegaButton* b = AddButton(0, 0, 40, 20);
  TOmegaButton* other = AddButton(100, 0, 40, 20);
  EXPECT_EQ(b->State(), 0);
  Move(10, 10);
  EXPECT_EQ(b->State(), 1);
  EXPECT_EQ(other->State(), 0);
  Down(10, 10);
  EXPECT_EQ(b->State(), 2);
  Move(60, 10);
  EXPECT_EQ(b->State(), 0);
  Move(10, 10);
  EXPECT_EQ(b->State(), 2);
  Up(10, 10);
  EXPECT_EQ(b->State(), 1);
  Move(110, 10);
  EXPECT_EQ(b->State(), 0);
  EXPECT_EQ(other->State(), 1);
  // A button that stops reacting loses its hover by the next draw.
  other->Enabled = false;
  // No mouse event follows the change of Enabled, so Draw itself has to check the hovered
  // component again. This fixture assigns no Screen, so that check cannot depend on having one.
  gui_.Draw();
  EXPECT_EQ(other->State(), 0);
}

// ---- bitmap font ----

TEST_F(GuiTest, BitmapFontKnowsItsSetAndMeasures) {
  const std::string set = MenuCharacterSet();
  EXPECT_EQ(set.size(), 109u);
  for (int c = 0; c < 256; ++c) {
    const bool in = set.find(char(c)) != std::string::npos;
    EXPECT_EQ(font_.HasChar(uint8_t(c)), in) << c;
  }
  EXPECT_FALSE(font_.HasChar('A'));
  EXPECT_TRUE(font_.HasChar(uint8_t(Rus("Ж")[0])));
  ASSERT_GT(font_.TextHeight(), 0) << "no font face found";
  const int one = font_.TextWidth("1");
  EXPECT_GT(one, 0);
  // Widths simply add up, with no kerning, and a character outside the set counts as zero. The
  // text box relies on this sum to place its caret.
  EXPECT_EQ(font_.TextWidth("11"), 2 * one);
  EXPECT_EQ(font_.TextWidth("1A1"), 2 * one);  // not in the set: not drawn
  EXPECT_EQ(font_.TextWidth(""), 0);

  // Regenerating replaces the set and the measures.
  const int small = font_.TextHeight();
  // The new set replaces the old one instead of adding to it, so "1" is gone, and the size of 20
  // in place of 14 makes the text higher.
  font_.CreateFromFont("Arial", "AB", 20, 0);
  EXPECT_TRUE(font_.HasChar('A'));
  EXPECT_FALSE(font_.HasChar('1'));
  EXPECT_GT(font_.TextHeight(), small);
  EXPECT_EQ(TOmegaBitmapFont::Current(), &font_);
}

// ---- drawing ----

constexpr int kTol = 40;
const TRGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kBlack{0, 0, 0, 255};

::testing::AssertionResult Near(TRGBA got, TRGBA want) {
  if (std::abs(got.r - want.r) <= kTol && std::abs(got.g - want.g) <= kTol &&
      std::abs(got.b - want.b) <= kTol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << ","
                                       << int(got.b);
}

// Adds a real screen and a tiled test picture to the GUI fixture, so tests can draw a frame and
// read its pixels back.
class GuiDrawTest : public GuiTest {
 protected:
  // The screen is opened and assigned first, so the font already has its Screen when the base
  // SetUp generates it. The explicit base call is needed because this override replaces it.
  void SetUp() override {
    ASSERT_TRUE(screen_.Initialize());
    images_.Screen = &screen_;
    gui_.Screen = &screen_;
    font_.Screen = &screen_;
    GuiTest::SetUp();
    // Three 10 x 10 tiles in a row: red, green, blue.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 10, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 30; ++x) {
        // Rows are stepped by pitch, since a surface row may be longer than 30 * 4 bytes. RGBA32
        // stores the bytes in the order R, G, B, A on every platform.
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        TRGBA c = x < 10 ? kRed : x < 20 ? kGreen : kBlue;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
      }
    item_ = images_.ImageList.Add();
    item_->Picture.Assign(s);
    // Cutting the 30 x 10 picture into 10 x 10 tiles makes pattern 0 red, 1 green and 2 blue.
    item_->TileWidth = 10;
    item_->TileHeight = 10;
  }
  // Clearing to black keeps a previous frame's pixels from satisfying a check. The pixels are read
  // back after Draw, without presenting the frame.
  void Frame() {
    screen_.Clear(kBlack);
    ASSERT_TRUE(screen_.BeginScene());
    gui_.Draw();
  }
  TRGBA At(int x, int y) { return screen_.ReadPixel(x, y); }
  // Scans a half-open box: x1 and y1 are not included. A channel must exceed 60 to count, so faint
  // traces on the black background are ignored.
  bool AnyLit(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        TRGBA c = At(x, y);
        if (c.r > 60 || c.g > 60 || c.b > 60) return true;
      }
    return false;
  }

  TOmegaScreen screen_;
  TOmegaImageList images_;
  TImageListItem* item_ = nullptr;
};

TEST_F(GuiDrawTest, StateWithoutPictureDrawsStateZerosPictureAndPattern) {
  TOmegaButton* b = AddButton(100, 100, 10, 10);
  b->SetImage(0, item_);
  b->SetPatternIndex(0, 1);   // green
  // State 1 borrows both picture and pattern from state 0, so hovering stays green. Pattern 2 is
  // still remembered and turns the button blue once state 1 gets its own picture.
  b->SetPatternIndex(1, 2);   // a pattern alone, no picture: not used
  Frame();
  EXPECT_TRUE(Near(At(105, 105), kGreen));
  Move(105, 105);
  Frame();
  EXPECT_TRUE(Near(At(105, 105), kGreen));
  b->SetImage(1, item_);
  Frame();
  EXPECT_TRUE(Near(At(105, 105), kBlue));
}

// The 10 x 10 tile is stretched over the 20 x 20 box, so pixels 100..119 are red. Drawing ends
// there, although the hit test would still accept 120.
TEST_F(GuiDrawTest, ButtonFillsItsBoxAndHiddenOnesDrawNothing) {
  TOmegaButton* b = AddButton(100, 100, 20, 20);
  b->SetImage(0, item_);
  b->SetPatternIndex(0, 0);
  Frame();
  EXPECT_TRUE(Near(At(100, 100), kRed));
  EXPECT_TRUE(Near(At(119, 119), kRed));
  EXPECT_TRUE(Near(At(121, 110), kBlack));
  b->Visible = false;
  Frame();
  EXPECT_TRUE(Near(At(110, 110), kBlack));
  b->Visible = true;
  list_->Visible = false;
  Frame();
  EXPECT_TRUE(Near(At(110, 110), kBlack));
}

// Picture slot 0 is the track and slot 3 the thumb. At position 2 the thumb starts at 438 + 2 * 20
// = 478 and its last column is 497; the track shows on both sides up to 577.
TEST_F(GuiDrawTest, ScrollBarDrawsTrackAndThumb) {
  auto* bar = TOmegaBar::Create(list_);
  bar->SetLeft(438);
  bar->SetTop(300);
  bar->SetWidth(140);
  bar->SetHeight(30);
  bar->Min = 0;
  bar->Max = 6;
  bar->Position = 2;
  bar->SetImage(0, item_);
  bar->SetPatternIndex(0, 1);  // green track
  bar->SetImage(3, item_);
  bar->SetPatternIndex(3, 0);  // red thumb
  Frame();
  EXPECT_TRUE(Near(At(438, 315), kGreen));
  EXPECT_TRUE(Near(At(477, 315), kGreen));
  EXPECT_TRUE(Near(At(478, 315), kRed));
  EXPECT_TRUE(Near(At(497, 329), kRed));
  EXPECT_TRUE(Near(At(498, 315), kGreen));
  EXPECT_TRUE(Near(At(577, 315), kGreen));
  EXPECT_TRUE(Near(At(578, 315), kBlack));
}

TEST_F(GuiDrawTest, TextBoxDrawsTextAfterItsMarginAndTheCaretOnlyWithFocus) {
  ASSERT_GT(font_.TextHeight(), 0) << "no font face found";
  TOmegaEdit* e = AddEdit();  // no picture: only text and caret show
  e->TextMargin = 3;
  e->Text = Rus("Жук");
  e->CaretPos = e->TextLength() + 1;
  // The text starts at 271 + 3 = 274 and ends after its measured width. A caret one past the end
  // is drawn from there, so the focused check looks in a strip as wide as "_".
  const int textEnd = 271 + 3 + font_.TextWidth(e->Text);
  Frame();
  EXPECT_FALSE(AnyLit(250, 290, 274, 330));  // the margin stays empty
  EXPECT_TRUE(AnyLit(274, 290, textEnd, 330));
  // The column at textEnd itself is left out of the dark check; from the next one to the box's
  // right side, nothing may show without the focus.
  EXPECT_FALSE(AnyLit(textEnd + 1, 290, 521, 330));
  e->Click();
  Frame();
  EXPECT_TRUE(AnyLit(textEnd, 290, textEnd + font_.TextWidth("_"), 330));
  e->KillFocus();
  Frame();
  EXPECT_FALSE(AnyLit(textEnd + 1, 290, 521, 330));
}

}  // namespace
