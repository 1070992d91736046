// The exit screen run by the real form headless: a small description and
// plain pictures in one colour each, written by the tests.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/shell.h"
#include "engine/win_path.h"
#include "publisher/share_config.h"
#include "publisher/share_screen.h"
#include "tests/support/harness.h"
#include "tests/support/menu_fixture.h"

namespace {
namespace fs = std::filesystem;

// Each picture has a colour of its own, so one pixel tells which picture was drawn there. None of
// them passes for the yellow of the countdown.
constexpr TRGBA kBack{20, 40, 80, 255}, kLinkNormal{200, 0, 0, 255}, kLinkHover{0, 0, 200, 255},
    kExitNormal{10, 200, 200, 255}, kExitHover{200, 10, 200, 255}, kExitDisabled{120, 120, 120, 255};

// Packs the colour as 0xRRGGBB and drops alpha, so comparisons look at the visible colour alone.
uint32_t Rgb(TRGBA c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

// What a test changes in the description; the rest stays as below.
struct TDescription {
  // Links besides the exit button. The value -1 stands for no buttons at all, not even the exit
  // button.
  int links = 1;
  std::string exitNormal = "300 400 120 40";
  std::string seconds = "3";
  std::string colour = "255 255 0";
  std::vector<std::string> size = {"auto"};
  // One rectangle for each link, so links may be at most 2 unless more are added here. The two
  // overlap on purpose, from 80,110 to 150,140.
  std::vector<std::string> linkNormal = {"50 100 100 40", "80 110 100 40"};
  std::string background = "wdata\\back.png";
  std::string linkNormalFile = "wdata\\ln.png";
};

// A picture in one colour, in the format its extension names.
void WritePicture(const std::string& winPath, int w, int h, TRGBA c) {
  const std::string path = MapPath(winPath);
  if (path.ends_with(".png")) return WritePng(winPath, w, h, c);
  // SDL does not create missing folders when it saves, so the folder must exist first.
  fs::create_directories(fs::path(path).parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  // Both savers return 0 on success. JPEG is lossy even at quality 95, so a test must allow for
  // small colour differences.
  const int rc = path.ends_with(".bmp") ? SDL_SaveBMP(s, path.c_str()) : IMG_SaveJPG(s, path.c_str(), 95);
  // Freed before the check, because a failed ASSERT returns from the function at once.
  SDL_FreeSurface(s);
  ASSERT_EQ(rc, 0) << path;
}

std::string Text(const TDescription& d) {
  // The count includes the exit button, hence links + 1; links = -1 gives 0, and both button
  // blocks below are then skipped.
  std::vector<std::string> l = {std::to_string(d.links + 1), d.background};
  for (int k = 0; k < d.links; ++k) {
    // The hover rectangle is 5 pixels larger than the first link's normal one on each side, which
    // leaves a rim where only the hover picture can show. All links share it and the pictures;
    // they differ in normal rectangle and target.
    l.insert(l.end(), {"45 95 110 50", d.linkNormal[k], d.linkNormalFile, "wdata\\lh.png",
                       "wdata\\page" + std::to_string(k) + ".html"});
  }
  if (d.links >= 0)
    l.insert(l.end(), {"295 395 130 50", d.exitNormal, "300 460 120 40", "wdata\\en.png",
                       "wdata\\eh.png", "wdata\\ed.png"});
  l.insert(l.end(), {"600 100", d.seconds, d.colour});
  l.insert(l.end(), d.size.begin(), d.size.end());
  std::string s;
  for (const std::string& line : l) s += line + "\r\n";
  return s;
}

// Runs the form by hand: write the files, Start(), Leave() to reach the exit screen, then Frames()
// for each step. The order matters, since descriptions and pictures are read during Start() and
// hover flags change only in a frame.
class ShareScreenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = std::make_unique<THeadlessEnv>();
    WriteMenuFixturePack(".");
    // The record of shell calls outlives a single test, so it is emptied here and again in
    // TearDown; the tests compare exact counts.
    ShellCalls().clear();
  }
  void TearDown() override {
    // A form that is still set has not been finished yet. Tests that start several times finish it
    // themselves and set it to null, so it is not finished twice. The environment goes last, after
    // the form.
    if (form) Application.Finish();
    ShellCalls().clear();
    env_.reset();
  }
  static void WriteFiles(const TDescription& d = {}) {
    // Picture sizes match the default rectangles. A test that changes a rectangle does not change
    // the picture, which shows which of the two a result depends on.
    WritePicture(d.background, 800, 600, kBack);
    WritePicture(d.linkNormalFile, 100, 40, kLinkNormal);
    WritePng("wdata\\lh.png", 110, 50, kLinkHover);
    WritePng("wdata\\en.png", 120, 40, kExitNormal);
    WritePng("wdata\\eh.png", 130, 50, kExitHover);
    WritePng("wdata\\ed.png", 120, 40, kExitDisabled);
    WriteTextFile("wdata\\page0.html", "<p>0</p>");
    WriteTextFile("wdata\\page1.html", "<p>1</p>");
    WriteTextFile("wdata\\config.ini", Text(d));
  }
  void Start() {
    // Some tests start several times in one process, so the state left by the last run is reset
    // before the new form is made.
    ResetUnitState();
    Application.Headless = true;
    form = Application.CreateMainForm<TForm1>();
    Application.ShowMainForm();
    // The cursor sprite rests in a corner no test looks at.
    MouseAt(790, 590);
  }
  // The exit question answered "Да".
  void Leave() {
    // Whatever screen is up is hidden first. The answer is given by calling the handler directly,
    // so no mouse position or click plays a part in reaching the exit screen.
    form->HideScreen(CurrentScreen);
    form->ShowScreen(ScreenExitConfirm);
    form->OnExitConfirmYesClick();
  }
  // Frames are stepped here and not by a clock, so countdown lengths can be tested to the exact
  // frame.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) form->ProcessFrame(CurrentScreen);
  }
  // This moves the pointer alone. A button's Hovered flag follows in the next frame, so tests call
  // Frames() between MouseAt() and Press().
  static void MouseAt(int x, int y) { TMouse::SetLogicalPosition(x, y); }
  // Sends the button going down and no release; that alone is enough for a click on this screen.
  void Press(TMouseButton b = TMouseButton::Left) {
    TInputEvent e{};
    e.kind = TInputEvent::MouseDown;
    e.button = b;
    // Far from every button: only the hover flags count.
    e.x = e.y = 0;
    form->Dispatch(e);
  }
  uint32_t Pixel(int x, int y) { return Rgb(form->OmegaScreen1.ReadPixel(x, y)); }
  // Pixels of the countdown's colour (yellow) around its centre.
  int CountdownInk() {
    // The area is 80 by 60 pixels around 600,100, the position in the description. The limits are
    // loose so that softened letter edges count too. This works for the default yellow only, not
    // for a description with another colour.
    int n = 0;
    for (int y = 70; y < 130; ++y)
      for (int x = 560; x < 640; ++x) {
        TRGBA c = form->OmegaScreen1.ReadPixel(x, y);
        n += c.r > 200 && c.g > 200 && c.b < 80;
      }
    return n;
  }
  // The exit button is written last and the list keeps that order, so it is the last element. An
  // empty list gives null.
  TButton* Exit() const {
    TButton* b = ShareScreen->Buttons;
    while (b && b->Next) b = b->Next;
    return b;
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> t;
    for (const TShellCall& c : ShellCalls()) t.push_back(c.target);
    return t;
  }

  // Made by Application and ended by Application.Finish(), so it is not deleted here. It must be
  // set to null after a Finish() in the test itself.
  TForm1* form = nullptr;

 private:
  std::unique_ptr<THeadlessEnv> env_;
};
}  // namespace

TEST_F(ShareScreenRun, PicturesGoIntoTheListInButtonOrderBackgroundLast) {
  WriteFiles();
  Start();
  ASSERT_NE(ShareScreen, nullptr);
  ASSERT_TRUE(ShareScreen->Valid);
  EXPECT_EQ(ShareScreen->ButtonCount, 2);
  EXPECT_EQ(ShareScreen->Countdown, 200);
  const struct {
    const char* name;
    int w, h;
  } want[] = {{"wdata\\lh.png", 110, 50}, {"wdata\\ln.png", 100, 40}, {"wdata\\ln.png", 100, 40},
              {"wdata\\eh.png", 130, 50}, {"wdata\\en.png", 120, 40}, {"wdata\\ed.png", 120, 40},
              {"wdata\\back.png", 800, 600}};
  TImageListCollection& list = form->ShareList.ImageList;
  // Three pictures for each of the two buttons and one background: 2 * 3 + 1 = 7. The link has no
  // disabled picture, so its normal one is put in a second time to keep three per button.
  ASSERT_EQ(list.Count(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(list.Items(i)->Name, want[i].name) << i;
    EXPECT_EQ(list.Items(i)->TileWidth, want[i].w) << i;
    EXPECT_EQ(list.Items(i)->TileHeight, want[i].h) << i;
    EXPECT_FALSE(list.Items(i)->Transparent) << i;
  }
  TButton* link = ShareScreen->Buttons;
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->HoverImage, 0);
  EXPECT_EQ(link->NormalImage, 1);
  EXPECT_EQ(link->DisabledImage, 2);
  EXPECT_EQ(link->Target, "wdata\\page0.html");
  EXPECT_TRUE(link->Enabled);
  EXPECT_EQ(link->NormalH, 40);
  EXPECT_EQ(link->NormalW, 100);
  TButton* exit = link->Next;
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->Next, nullptr);
  EXPECT_EQ(exit->Target, "exit");
  // With S = 3 the exit button starts disabled and waits for the countdown; the link is usable
  // from the start.
  EXPECT_FALSE(exit->Enabled);
  EXPECT_EQ(exit->DisabledY, 460);
  EXPECT_EQ(ShareScreen->BackgroundImage, 6);
}

TEST_F(ShareScreenRun, WithoutAValidDescriptionYesClosesAtOnce) {
  struct Case {
    const char* what;
    // Plain function pointers suffice because the lambdas capture nothing. Each one leaves the
    // files on disk in the state to be tested.
    void (*prepare)();
    // Pictures load button by button with the background last. A bad exit picture therefore leaves
    // the finished link, 1 button, and a bad background leaves both, 2.
    int buttonsMade;
    bool reported;   // a picture that cannot be read is told at start-up
  } cases[] = {
      {"no description", [] {}, 0, false},
      {"a picture named but missing", [] { WriteFiles(); fs::remove("wdata/eh.png"); }, 1, false},
      {"an unreadable picture", [] { WriteFiles(); WriteTextFile("wdata\\ed.png", "not a picture"); }, 1, true},
      {"an unreadable background", [] { WriteFiles(); WriteTextFile("wdata\\back.png", "GIF89a"); }, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    // Emptied before the start, so what is found afterwards was reported by this start.
    InfoDialogLog().clear();
    Start();
    EXPECT_EQ(!InfoDialogLog().empty(), c.reported);
    ASSERT_NE(ShareScreen, nullptr);
    EXPECT_FALSE(ShareScreen->Valid);
    int made = 0;
    for (TButton* b = ShareScreen->Buttons; b; b = b->Next) ++made;
    EXPECT_EQ(made, c.buttonsMade) << "only whole buttons are made";
    // Every item in the list holds its picture: nothing half-made is left.
    for (int i = 0; i < form->ShareList.ImageList.Count(); ++i)
      EXPECT_FALSE(form->ShareList.ImageList.Items(i)->Picture.Empty()) << i;
    Leave();
    // The screen is still switched to the exit screen, but the close request is already there
    // without a single frame having run.
    EXPECT_EQ(CurrentScreen, ScreenShare);
    EXPECT_TRUE(form->CloseRequested());
    Application.Finish();
    form = nullptr;
    // The next case must not find files of this one.
    fs::remove_all("wdata");
    ClearInfoDialogs();
  }
}

TEST_F(ShareScreenRun, SetUpHandsTheInputToTheScreenAndKeepsTheCountdown) {
  WriteFiles();
  Start();
  // A value other than the 200 from the description: setting the screen up again from the
  // description would show as a wrong count below.
  ShareScreen->Countdown = 150;
  Leave();
  EXPECT_EQ(CurrentScreen, ScreenShare);
  EXPECT_FALSE(form->CloseRequested());
  EXPECT_TRUE(form->OmegaScreen1.ShowMouseCursor);
  EXPECT_EQ(std::find(form->Sinks.begin(), form->Sinks.end(), &form->OmegaGUI1), form->Sinks.end())
      << "the GUI takes no input here";
  EXPECT_EQ(ShareScreen->Countdown, 150);
  Frames();
  EXPECT_EQ(ShareScreen->Countdown, 149);
}

TEST_F(ShareScreenRun, FramesDrawTheBackgroundButtonsAndCountdown) {
  WriteFiles();
  Start();
  Leave();
  Frames();
  EXPECT_EQ(Pixel(5, 5), Rgb(kBack));
  EXPECT_EQ(Pixel(60, 110), Rgb(kLinkNormal));
  // The point 47,97 lies in the hover rectangle, which starts at 45,95, but outside the normal one
  // at 50,100. Only the hover picture can colour it.
  EXPECT_EQ(Pixel(47, 97), Rgb(kBack)) << "no hover picture yet";
  EXPECT_EQ(Pixel(310, 470), Rgb(kExitDisabled)) << "the exit button waits";
  EXPECT_EQ(Pixel(310, 410), Rgb(kBack));
  EXPECT_GT(CountdownInk(), 20) << "the number is written";

  MouseAt(60, 110);
  Frames();
  EXPECT_EQ(Pixel(47, 97), Rgb(kLinkHover)) << "the hover picture at its own place";
  MouseAt(310, 410);
  Frames();
  EXPECT_EQ(Pixel(60, 110), Rgb(kLinkNormal));
  EXPECT_EQ(Pixel(310, 470), Rgb(kExitDisabled)) << "a waiting button shows no hover";

  // Three frames have run so far, so 197 more make 200.
  Frames(197);   // frame 200: the countdown ends
  EXPECT_TRUE(Exit()->Enabled);
  EXPECT_EQ(CountdownInk(), 0);
  Frames();
  // The pointer has rested on the exit button since the countdown, so the hover picture appears
  // without another move. The point 297,397 is in the rim outside the normal rectangle.
  EXPECT_EQ(Pixel(297, 397), Rgb(kExitHover));
  MouseAt(790, 590);
  Frames();
  EXPECT_EQ(Pixel(310, 410), Rgb(kExitNormal));
  // The disabled picture has its own place at y = 460, and the background must show there again
  // once the button is enabled.
  EXPECT_EQ(Pixel(310, 470), Rgb(kBack));
}

TEST_F(ShareScreenRun, CountdownLengths) {
  // S = 1 gives a count of 0, so the first frame enables the button and no number is seen. S = 0
  // starts at -100 and S = -2 at -300; counts that begin below zero do not enable it.
  struct Case {
    const char* seconds;
    int enabledInFrame;   // 0: never
    bool numberInFrame1;
  } cases[] = {{"3", 200, true}, {"1", 1, false}, {"0", 0, false}, {"-2", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("S = ") + c.seconds);
    TDescription d;
    d.seconds = c.seconds;
    WriteFiles(d);
    Start();
    Leave();
    for (int frame = 1; frame <= 300; ++frame) {
      Frames();
      if (frame == 1) {
        EXPECT_EQ(CountdownInk() > 0, c.numberInFrame1);
      }
      const bool enabled = c.enabledInFrame != 0 && frame >= c.enabledInFrame;
      // ASSERT stops at the first wrong frame, where EXPECT could repeat the same failure up to
      // 300 times.
      ASSERT_EQ(Exit()->Enabled, enabled) << "frame " << frame;
    }
    EXPECT_EQ(CountdownInk(), 0);
    Application.Finish();
    form = nullptr;
  }
}

TEST_F(ShareScreenRun, CountdownFontColourAndSize) {
  // Colour numbers keep their low 8 bits: 256 becomes 0, while -1 and 511 become 255. In the last
  // case the exit button's rectangle is 33 high but its picture still 40, so a size of 20 shows
  // that the rectangle decides.
  struct Case {
    const char* what;
    std::string colour;
    std::vector<std::string> size;
    std::string exitNormal;
    TRGBA colourWanted;
    int sizeWanted;
  } cases[] = {
      {"green, explicit size", "0 255 0", {"TRUE", "18"}, "300 400 120 40", {0, 255, 0, 255}, 18},
      {"green, automatic size", "0 255 0", {"auto"}, "300 400 120 40", {0, 255, 0, 255}, 24},
      {"low 8 bits", "256 -1 511", {""}, "300 400 120 33", {0, 255, 255, 255}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDescription d;
    d.colour = c.colour;
    d.size = c.size;
    d.exitNormal = c.exitNormal;
    WriteFiles(d);
    Start();
    ASSERT_TRUE(ShareScreen->Valid);
    TRGBA got = form->OmegaFont3.Color();
    EXPECT_EQ(Rgb(got), Rgb(c.colourWanted));
    EXPECT_EQ(got.a, 255);
    // The size is checked through its effect: text measured in the form's font must be as wide and
    // high as in a Verdana font made at the wanted size.
    TOmegaFont reference;
    reference.CreateFont("Verdana", c.sizeWanted);
    EXPECT_EQ(form->OmegaFont3.TextHeight("8"), reference.TextHeight("8"));
    EXPECT_EQ(form->OmegaFont3.TextWidth("888"), reference.TextWidth("888"));
    Application.Finish();
    form = nullptr;
  }
}

TEST_F(ShareScreenRun, HoverEdgesAreTheSameWindowedAndFullScreen) {
  WriteFiles();
  Start();
  Leave();
  // The right and bottom edges count as inside: 300 + 120 = 420 and 400 + 40 = 440 still hit,
  // although the picture itself ends one pixel earlier.
  struct Point {
    int x, y;
    bool inside;
  } points[] = {{300, 400, true},  {420, 440, true},  {360, 420, true}, {421, 440, false},
                {420, 441, false}, {299, 420, false}, {360, 399, false}, {310, 470, false}};
  for (bool fullScreen : {false, true}) {
    // Where the window stands on the desktop does not matter.
    form->Left = 100;
    form->Top = 50;
    FullScreenWanted = fullScreen;
    form->OmegaScreen1.FullScreen = fullScreen;
    for (const Point& p : points) {
      MouseAt(p.x, p.y);
      Frames();
      // Both rounds take 16 frames, far fewer than 200, so the button is still disabled here.
      // Hovered follows the pointer all the same.
      EXPECT_EQ(Exit()->Hovered, p.inside) << p.x << "," << p.y << (fullScreen ? " full screen" : "");
    }
  }
}

TEST_F(ShareScreenRun, ClicksActOnTheHoverFlagsOfTheLastFrame) {
  WriteFiles();
  Start();
  Leave();
  // Before the first frame nothing is hovered, wherever the mouse is.
  MouseAt(310, 410);
  // The pointer is over the exit button, but no frame has set the flag yet, so the press does
  // nothing.
  Press();
  EXPECT_FALSE(form->CloseRequested());
  EXPECT_TRUE(ShellCalls().empty());

  MouseAt(60, 110);
  Frames();
  Press(TMouseButton::Right);
  EXPECT_TRUE(ShellCalls().empty()) << "only the left button clicks";
  Press();
  ASSERT_EQ(ShellCalls().size(), 1u);
  // The target is passed on just as the description writes it, backslash included. Turning it into
  // an absolute path of the host system is the work of OpenerArgv.
  EXPECT_EQ(ShellCalls()[0], (TShellCall{form->WindowHandle(), "open", "wdata\\page0.html", "", "", 1}));
  EXPECT_EQ(OpenerArgv("wdata\\page0.html"),
            (std::vector<std::string>{"xdg-open", fs::absolute("wdata/page0.html").string()}));
  EXPECT_FALSE(form->CloseRequested()) << "the exit screen stays";

  // During the countdown: the disabled picture is no hit area, the normal
  // rectangle is, and it closes although the button waits.
  MouseAt(310, 470);
  // This frame also clears the link's flag; without it the next press would open the page again.
  Frames();
  Press();
  EXPECT_FALSE(form->CloseRequested());
  MouseAt(310, 410);
  Frames();
  ASSERT_FALSE(Exit()->Enabled);
  Press();
  EXPECT_TRUE(form->CloseRequested());
  // Pressing the exit button closes the form and opens nothing, so the link's call is still the
  // only one.
  EXPECT_EQ(ShellCalls().size(), 1u);
}

TEST_F(ShareScreenRun, OverlappingButtonsAreAllClickedInListOrder) {
  TDescription d;
  d.links = 2;
  d.exitNormal = "100 110 100 40";
  WriteFiles(d);
  Start();
  Leave();
  // A press does not stop at the first button it finds. The links cover 50,100 to 150,140 and
  // 80,110 to 180,150, the exit button 100,110 to 200,150, and 120,120 is in all three. Both pages
  // open before the exit button, last in the list, closes the form.
  MouseAt(120, 120);   // inside both links and the exit button
  Frames();
  Press();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"wdata\\page0.html", "wdata\\page1.html"}));
  EXPECT_TRUE(form->CloseRequested());
}

TEST_F(ShareScreenRun, WithoutButtonsOnlyTheCloseBoxEnds) {
  TDescription d;
  d.links = -1;   // N = 0: background and countdown only
  WriteFiles(d);
  Start();
  ASSERT_TRUE(ShareScreen->Valid);
  EXPECT_EQ(ShareScreen->Buttons, nullptr);
  Leave();
  Frames();
  EXPECT_EQ(Pixel(5, 5), Rgb(kBack));
  EXPECT_GT(CountdownInk(), 20) << "the number shows, at a size of its own";
  // Well past the 200 frames of the countdown: its end alone does not close the screen, and
  // neither does a press where the exit button would have been.
  Frames(300);
  MouseAt(310, 410);
  Press();
  EXPECT_FALSE(form->CloseRequested());
  form->QueryClose();
  EXPECT_TRUE(form->CloseRequested());
}

TEST_F(ShareScreenRun, JpegAndBitmapPicturesToo) {
  TDescription d;
  d.background = "wdata\\back.jpg";
  d.linkNormalFile = "wdata\\ln.bmp";
  WriteFiles(d);
  Start();
  ASSERT_TRUE(ShareScreen->Valid);
  Leave();
  Frames();
  EXPECT_EQ(Pixel(60, 110), Rgb(kLinkNormal));
  TRGBA back = form->OmegaScreen1.ReadPixel(5, 5);
  // The JPEG background may be off by a few steps for each colour part. The bitmap above is stored
  // without loss and must match exactly.
  EXPECT_NEAR(back.r, kBack.r, 4);
  EXPECT_NEAR(back.g, kBack.g, 4);
  EXPECT_NEAR(back.b, kBack.b, 4);
}

TEST_F(ShareScreenRun, AScaledWindowHitsTheSameArea) {
  WriteFiles();
  Start();
  Leave();
  SDL_Window* window = form->WindowHandle();
  ASSERT_NE(window, nullptr);
  // Twice the picture's size: the pointer's window position halves.
  SDL_SetWindowSize(window, 1600, 1200);
  Application.PumpEvents();
  int w = 0, h = 0;
  // The size is read back because a video driver may ignore the request; without the scaling there
  // is nothing to test.
  SDL_GetWindowSize(window, &w, &h);
  if (w != 1600 || h != 1200) GTEST_SKIP() << "this video driver keeps the window's size";
  // Window positions and the edges they meet: 840,880 halves to 420,440, still inside, while 844
  // halves to 422 and 598 to 299, both outside.
  struct Point {
    int wx, wy;
    bool inside;
  } points[] = {{600, 800, true}, {840, 880, true}, {844, 880, false}, {598, 820, false}};
  for (const Point& p : points) {
    // A real motion event is used instead of MouseAt(), which sets the picture position directly
    // and would skip the conversion from window to picture.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window);
    motion.motion.x = p.wx;
    motion.motion.y = p.wy;
    SDL_PushEvent(&motion);
    // The event has to be handled before the frame, since the frame takes the hover flag from the
    // converted position.
    Application.PumpEvents();
    Frames();
    EXPECT_EQ(Exit()->Hovered, p.inside) << "window " << p.wx << "," << p.wy << " -> picture "
                                         << TMouse::LogicalPosition().X << ","
                                         << TMouse::LogicalPosition().Y;
  }
}
