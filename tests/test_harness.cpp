// The form library and the headless harness: event routing, the message
// box, exceptions, the SDL event pump and the fixture helpers.
#include <SDL.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/cp1251.h"
#include "engine/forms.h"
#include "engine/http.h"
#include "engine/oil_pack.h"
#include "engine/random.h"
#include "engine/shell.h"
#include "engine/sound.h"
#include "engine/omega_screen.h"
#include "engine/timer.h"
#include "tests/support/harness.h"

namespace {

// Drives a small recording form through the headless harness and checks what reaches it and in
// which order. RecordingSink and TTestForm can write into one shared string log, so a single
// vector comparison proves both the content and the sequence of events. FormDriver brings the form
// up in its constructor; after that the input helpers send it events and Step runs its frames.
// Sinks are held as raw pointers to locals of a test, so they are taken out of the form's list
// before they go out of scope. The THeadlessEnv tests further down check the isolation such runs
// depend on: seed, logs, canned replies and working directory.
struct RecordingSink : TInputSink {
  std::vector<std::string>* log;
  explicit RecordingSink(std::vector<std::string>* l) : log(l) {}
  // Key releases and mouse moves are not logged here, which is why expected logs show "up:87" with
  // no sink entry in front of it.
  void OnInput(const TInputEvent& e) override {
    if (e.kind == TInputEvent::KeyDown) log->push_back("sink:down:" + std::to_string(e.key));
    if (e.kind == TInputEvent::Text) log->push_back("sink:text:" + e.text);
    if (e.kind == TInputEvent::MouseDown) log->push_back("sink:mouse");
  }
};

// A small form that records what reaches it.
class TTestForm : public TForm {
 public:
  // The base class gets pointers to this form's own timer and screen, and the timer callback
  // captures this, so all three are tied to the lifetime and address of the form.
  TTestForm() {
    FrameTimer = &timer;
    MainScreen = &screen;
    timer.OnTimer = [this](TOmegaTimer*) { OnFrame(); };
  }
  // The optional throw comes last, after the log entry, the caption and the screen set-up. A form
  // whose creation "failed" can therefore still be shown and draw frames.
  void FormCreate() override {
    log.push_back("create");
    Caption = Rus("Кварундия");
    screen.SetWindowHandle(WindowHandle());
    screen.Initialize();
    if (throwInCreate) throw std::runtime_error("create failed");
  }
  // Enabling the timer here is what lets Step reach OnFrame once the form is up.
  void FormShow() override {
    log.push_back("show");
    timer.Enabled = true;
  }
  // The key is logged before the throw, so a failing key press still leaves its "down" entry.
  void FormKeyDown(uint16_t& key) override {
    log.push_back("down:" + std::to_string(key));
    if (key == 'X') throw std::runtime_error("key X broke");
  }
  void FormKeyUp(uint16_t& key) override { log.push_back("up:" + std::to_string(key)); }
  // The button is logged by its enum number: a default Click gives "mouse:0:...", a right click
  // "mouse:1:...".
  void FormMouseDown(TMouseButton b, int x, int y) override {
    log.push_back("mouse:" + std::to_string(int(b)) + ":" + std::to_string(x) + "," + std::to_string(y));
  }
  void FormCloseQuery(bool& canClose) override {
    log.push_back("closequery");
    canClose = allowClose;
  }
  // The form's own log dies with the form. A test that wants to see "destroy" points destroyLog at
  // a vector that outlives it.
  void FormDestroy() override { (destroyLog ? *destroyLog : log).push_back("destroy"); }

  // The counter goes up before the possible throw, so a broken frame still counts as a frame.
  void OnFrame() {
    ++frames;
    if (throwInFrame) {
      // Cleared before throwing, so one request breaks exactly one frame and the next one draws
      // normally.
      throwInFrame = false;
      throw std::runtime_error("frame broke");
    }
    if (screen.BeginScene()) {
      // The red value 200 is the reference the pixel tests compare with, both bare and dimmed
      // beneath the message box.
      screen.Clear(RGBA(200, 0, 0, 255));
      screen.EndScene();
    }
  }

  TOmegaTimer timer;
  TOmegaScreen screen;
  std::vector<std::string> log;
  std::vector<std::string>* destroyLog = nullptr;
  int frames = 0;
  bool allowClose = true;
  bool throwInFrame = false;
  // Static because FormCreate runs inside the FormDriver constructor, before a test has a form
  // object to set a flag on.
  static inline bool throwInCreate = false;
};

class FormTest : public HeadlessTest {
 protected:
  // The static flag outlives the form; left set, it would make FormCreate throw in whichever form
  // test runs next.
  void TearDown() override {
    TTestForm::throwInCreate = false;
    HeadlessTest::TearDown();
  }
};

}  // namespace

TEST_F(FormTest, StartUpOrderAndFramesFromTheTimer) {
  FormDriver<TTestForm> app;
  // Both entries are there before the first Step, so start-up does not wait for a frame.
  EXPECT_EQ(app->log, (std::vector<std::string>{"create", "show"}));
  ASSERT_NE(app->WindowHandle(), nullptr);
  EXPECT_EQ(Cp1251ToUtf8(app->Caption), "Кварундия");
  EXPECT_STREQ(SDL_GetWindowTitle(app->WindowHandle()), "Кварундия");
  app.Step(5);
  EXPECT_EQ(app->frames, 5);
  // With the timer off, Step still runs but no longer reaches OnFrame, so the count stays at 5 and
  // the last picture drawn remains readable.
  app->timer.Enabled = false;
  app.Step(3);
  EXPECT_EQ(app->frames, 5);
  EXPECT_EQ(app.PixelAt(10, 10).r, 200);

  std::vector<std::string> destroyed;
  // Must be set before Finish, which destroys the form together with its own log.
  app->destroyLog = &destroyed;
  app.Finish();
  EXPECT_EQ(destroyed, std::vector<std::string>{"destroy"});
  EXPECT_EQ(Application.MainForm(), nullptr);
}

TEST_F(FormTest, StepUntilRunsFramesUntilTheConditionAndFailsAtTheBudget) {
  FormDriver<TTestForm> app;
  // The budget is an upper limit: stepping ends as soon as the third frame meets the condition,
  // with 7 of the 10 left.
  EXPECT_TRUE(app.StepUntil([&] { return app->frames == 3; }, 10));
  EXPECT_EQ(app->frames, 3);
  EXPECT_TRUE(app.StepUntil([] { return true; }, 0)) << "a condition already met takes no frame";
  EXPECT_EQ(app->frames, 3);

  // Starts as true so that the later EXPECT_FALSE proves the call really returned false.
  bool reached = true;
  // The macro swallows the failure StepUntil reports and checks that its message contains the
  // given text. Unlike the fatal variant, its statement may use local variables such as app and
  // reached.
  EXPECT_NONFATAL_FAILURE(
      reached = app.StepUntil([] { return false; }, 4, "the seventh wave"),
      "the seventh wave not reached within the budget of 4 frames");
  EXPECT_FALSE(reached);
  // The 3 frames from before plus the 4 of the budget make 7.
  EXPECT_EQ(app->frames, 7) << "the whole budget is spent";

  // Frames go through the guarded loop: a frame that throws shows the
  // message box and stepping goes on.
  app->throwInFrame = true;
  // Frame 8 throws and opens the box, frame 9 meets the condition: 2 of the 5 budgeted frames are
  // used.
  EXPECT_TRUE(app.StepUntil([&] { return app->frames == 9; }, 5));
  EXPECT_EQ(InfoDialogLog().size(), 1u);
}

TEST_F(FormTest, SinksSeeEventsBeforeTheForm) {
  FormDriver<TTestForm> app;
  RecordingSink sink(&app->log);
  // The sink writes into the form's log, so the order of the entries shows who saw an event first.
  app->Sinks.push_back(&sink);
  app->log.clear();
  app.Press('W');
  // The two characters arrive as two Text events, each one byte in code page 1251: the Cyrillic
  // letter as C6, the Latin one as itself. The form adds no entry because it has no text handler.
  app.Type("Жa");
  app.Click(120, 340);
  app.Click(5, 6, TMouseButton::Right);
  EXPECT_EQ(app->log, (std::vector<std::string>{
                          "sink:down:87", "down:87", "up:87", "sink:text:\xC6", "sink:text:a",
                          "sink:mouse", "mouse:0:120,340", "sink:mouse", "mouse:1:5,6"}));
  EXPECT_EQ(TMouse::LogicalPosition().X, 5);
  // The sink is declared after the driver and is destroyed first, so its pointer has to leave the
  // list while it is still valid.
  app->Sinks.clear();
}

TEST_F(FormTest, ASinkMayDetachItselfWhileHandling) {
  FormDriver<TTestForm> app;
  // Empties the form's sink list from inside the callback, while the form is still handing out
  // that very event.
  struct SelfRemoving : TInputSink {
    TForm* form;
    int calls = 0;
    void OnInput(const TInputEvent&) override {
      ++calls;
      form->Sinks.clear();
    }
  } a, b;
  a.form = b.form = app.Form();
  app->Sinks = {&a, &b};
  // Press sends a key down and a key up. The down reaches a, which clears the list, so b is
  // skipped and the up finds no sink at all; hence one call and none.
  app.Press(13);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 0);  // detached before its turn
}

TEST_F(FormTest, CloseRequestGoesThroughFormCloseQuery) {
  FormDriver<TTestForm> app;
  app->allowClose = false;
  TInputEvent quit{};
  quit.kind = TInputEvent::Quit;
  // The refusal holds for this one request. The next Quit asks FormCloseQuery again, which gives
  // two "closequery" entries in the end.
  app.Send(quit);
  EXPECT_FALSE(app->CloseRequested());
  app->allowClose = true;
  app.Send(quit);
  EXPECT_TRUE(app->CloseRequested());
  EXPECT_EQ(std::count(app->log.begin(), app->log.end(), "closequery"), 2);
}

TEST_F(FormTest, ExceptionsAreShownAndTheLoopGoesOn) {
  FormDriver<TTestForm> app;
  // The handler's exception does not leave the driver; its text becomes the text of a message box.
  app.KeyDown('X');
  ASSERT_EQ(InfoDialogLog(), std::vector<std::string>{"key X broke"});
  EXPECT_TRUE(InfoDialogOpen());
  app.Step(2);
  EXPECT_EQ(app->frames, 2);  // frames run beneath the box
  app.Press(13);
  EXPECT_FALSE(InfoDialogOpen());

  app->throwInFrame = true;
  app.Step(3);
  // Two earlier frames plus three new ones; the box opened by the first of them does not stop the
  // other two.
  EXPECT_EQ(app->frames, 5);  // the broken frame and the two after it
  EXPECT_EQ(InfoDialogText(), "frame broke");
}

TEST_F(FormTest, AnExceptionInFormCreateStillShowsTheForm) {
  // Set ahead of the driver, whose constructor already runs FormCreate.
  TTestForm::throwInCreate = true;
  FormDriver<TTestForm> app;
  EXPECT_EQ(app->log, (std::vector<std::string>{"create", "show"}));
  EXPECT_EQ(InfoDialogLog(), std::vector<std::string>{"create failed"});
  // The message box is still open at this point, and the frame runs all the same.
  app.Step();
  EXPECT_EQ(app->frames, 1);
}

TEST_F(FormTest, TheMessageBoxTakesTheInputButKeyReleasesPass) {
  FormDriver<TTestForm> app;
  RecordingSink sink(&app->log);
  app->Sinks.push_back(&sink);
  app.KeyDown('A');  // held from before the box
  ShowInfoDialog("first", "Information");
  ShowInfoDialog("second", "Information");
  ShowInfoDialog("third", "Information");
  // The count includes the box on screen as well as the two waiting behind it.
  EXPECT_EQ(InfoDialogCount(), 3);
  app->log.clear();

  app.KeyUp('A');     // its release still reaches the form: no key stays held
  app.Press('C');     // pressed and released inside the box: the box's alone
  app.Type("q");
  app.Click(10, 10);  // outside the OK button
  EXPECT_EQ(app->log, std::vector<std::string>{"up:65"});
  EXPECT_EQ(InfoDialogText(), "first");

  app.Press(27);  // Escape: the next box follows
  EXPECT_EQ(InfoDialogText(), "second");
  // The box acts on the key going down, so the next one is in front before Enter is released.
  app.KeyDown(13);
  EXPECT_EQ(InfoDialogText(), "third");
  // This press was taken by a box, so its release is swallowed too. That is the opposite of 'A'
  // above, whose press the form had already seen.
  app.KeyUp(13);
  EXPECT_EQ(app->log, std::vector<std::string>{"up:65"}) << "the box's keys never reach the form";
  TRect ok = InfoDialogOkButton();
  // Press and release must both fall on the button to count as a click; this pair starts 2 pixels
  // inside it and ends 30 pixels to its right.
  app.MouseDown(ok.Left + 2, ok.Top + 2);
  app.MouseUp(ok.Right + 30, ok.Top + 2);  // released off the button: no click
  EXPECT_TRUE(InfoDialogOpen());
  app.Click((ok.Left + ok.Right) / 2, (ok.Top + ok.Bottom) / 2);
  EXPECT_FALSE(InfoDialogOpen());
  // The log lists every box shown and keeps the texts after the boxes are closed.
  EXPECT_EQ(InfoDialogLog(), (std::vector<std::string>{"first", "second", "third"}));

  app->log.clear();
  app.Press('B');
  EXPECT_EQ(app->log, (std::vector<std::string>{"sink:down:66", "down:66", "up:66"}));
  app->Sinks.clear();
}

TEST_F(FormTest, TheKeyThatClosesTheBoxIsNotSeenByTheFormAfterwards) {
  FormDriver<TTestForm> app;
  // Escape, Enter and the space bar.
  for (int key : {27, 13, 32}) {
    SCOPED_TRACE(key);
    ShowInfoDialog("note", "Information");
    app->log.clear();
    app.KeyDown(key);  // closes the box
    EXPECT_FALSE(InfoDialogOpen());
    // By now no box is open, so the decision to drop this release has to rest on who took the
    // press and not on whether a box is showing.
    app.KeyUp(key);    // would otherwise latch Escape or Enter on the screen
    EXPECT_TRUE(app->log.empty());
    app.Press(key);    // the next press is the form's again
    EXPECT_EQ(app->log, (std::vector<std::string>{"down:" + std::to_string(key),
                                                  "up:" + std::to_string(key)}));
  }
}

TEST_F(FormTest, TheMessageBoxIsDrawnOverTheFrame) {
  FormDriver<TTestForm> app;
  app.Step();
  ASSERT_EQ(app.PixelAt(400, 300).r, 200);
  ShowInfoDialog("Can't connect to server!", "Information");
  app.Step();
  TRGBA centre = app.PixelAt(400, 300);
  EXPECT_LT(centre.r, 100);  // the dark blue panel
  EXPECT_GT(centre.b, centre.r);
  TRGBA corner = app.PixelAt(5, 5);  // the frame beneath, dimmed
  EXPECT_GT(corner.r, 100);
  // Dimmed but not hidden: the frame's red of 200 must come out strictly between 100 and 200.
  EXPECT_LT(corner.r, 200);
  EXPECT_TRUE(app.CaptureScreen("box.png"));
  EXPECT_TRUE(std::filesystem::exists("box.png"));
  // Closes the box without any input; the next frame then shows the plain red again.
  CloseInfoDialog();
  app.Step();
  EXPECT_EQ(app.PixelAt(400, 300).r, 200);
}

TEST_F(FormTest, CursorPositionFollowsTheMenuCursorFormula) {
  FormDriver<TTestForm> app;
  app.MouseMove(300, 200);
  TPoint p = TMouse::CursorPosition();
  // X := mouseX - Left; Y := mouseY - Top - 32 div 2 - 10 gives the pointer.
  EXPECT_EQ(p.X - app->Left, 300);
  // The reported position lies 26 below the pointer in a window, so subtracting 16 and 10 gives
  // back 200. With Top at 0 that is 226; full screen uses 12 instead, which gives 212.
  EXPECT_EQ(p.Y - app->Top - 16 - 10, 200);
  app->screen.FullScreen = true;
  p = TMouse::CursorPosition();
  EXPECT_EQ(p.X, 300);
  EXPECT_EQ(p.Y - 12, 200);  // full screen: Y := mouseY - 12
  app->screen.FullScreen = false;
}

// The SDL pump: physical keys, typed text and mouse reach the form.
TEST_F(FormTest, TheEventPumpTranslatesSdlEvents) {
  FormDriver<TTestForm> app;
  app->log.clear();
  // Queues a bare SDL event. Nothing is delivered until the next Step pumps the queue, so several
  // calls build up one batch.
  auto key = [](Uint32 type, SDL_Scancode sc, SDL_Keycode sym) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.scancode = sc;
    ev.key.keysym.sym = sym;
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&ev);
  };
  // Russian layout: W gives a Cyrillic symbol, the scancode stays W.
  key(SDL_KEYDOWN, SDL_SCANCODE_W, 0x0446);
  key(SDL_KEYUP, SDL_SCANCODE_W, 0x0446);
  // The keypad's Enter has its own scancode but must arrive as 13, like the main one. No release
  // is queued, so the log holds no "up:13".
  key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The UTF-8 text is copied with a bound and a terminating zero, as the event's buffer is a fixed
  // array.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Ёж!");
  SDL_PushEvent(&text);
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_LEFT;
  button.button.state = SDL_PRESSED;
  button.button.clicks = 1;
  button.button.x = 250;
  button.button.y = 150;
  SDL_PushEvent(&button);

  std::vector<std::string> typed;
  struct TextSink : TInputSink {
    std::vector<std::string>* out;
    void OnInput(const TInputEvent& e) override {
      if (e.kind == TInputEvent::Text) out->push_back(e.text);
    }
  } sink;
  sink.out = &typed;
  app->Sinks.push_back(&sink);
  // One Step drains the whole queue in the order it was filled.
  app.Step();
  app->Sinks.clear();
  EXPECT_EQ(app->log, (std::vector<std::string>{"down:87", "up:87", "down:13", "mouse:0:250,150"}));
  // A single SDL text event of five UTF-8 bytes becomes three Text events, one code page 1251 byte
  // each.
  EXPECT_EQ(typed, (std::vector<std::string>{"\xA8", "\xE6", "!"}));
  EXPECT_EQ(TMouse::LogicalPosition().X, 250);
  EXPECT_EQ(TMouse::LogicalPosition().Y, 150);
}

// ---- fixture helpers ----

TEST(HeadlessEnv, RandomDrawsRepeatEvenAfterRandomize) {
  std::vector<int> first, second;
  for (auto* run : {&first, &second}) {
    // Each pass builds a fresh environment with the same seed, 77, and drops it at the end of the
    // pass.
    THeadlessEnv env(77);
    // Normally this reseeds the generator; the runs can match only if the environment keeps it
    // from doing so.
    Randomize();  // what a form's start-up does
    for (int i = 0; i < 8; ++i) run->push_back(Random(1000));
  }
  EXPECT_EQ(first, second);
}

TEST(HeadlessEnv, EachEnvironmentStartsWithEmptyLogsAndDryRuns) {
  // Everything the first pass leaves behind at its end must be gone when the second pass makes the
  // same checks.
  for (int run = 0; run < 2; ++run) {
    THeadlessEnv env;
    EXPECT_TRUE(SoundLog().empty());
    EXPECT_TRUE(ShellLog().empty());
    EXPECT_TRUE(HttpLog().empty());
    EXPECT_TRUE(InfoDialogLog().empty());
    EXPECT_FALSE(InfoDialogOpen());
    EXPECT_EQ(TMouse::LogicalPosition().X, 0);
    // Nothing leaves the machine, and what one run cans or logs stays in it.
    EXPECT_THROW(TIdHTTP().Get("http://scores.invalid/top"), EIdHTTPError);
    ShellExecuteA(nullptr, "open", "https://scores.invalid/", "", "", 1);
    EXPECT_EQ(ShellLog().size(), 1u);
    CanHttpReply("http://", "left over");
    SoundLog().push_back("play:coin");
    ShowInfoDialog("left open", "");
    TMouse::SetLogicalPosition(40, 50);
  }
}

TEST(HeadlessEnv, RunsInATemporaryDirectoryAndRestoresTheOldOne) {
  const auto before = std::filesystem::current_path();
  // Declared outside the block so the path can still be checked after the environment has removed
  // the directory.
  std::string dir;
  {
    THeadlessEnv env;
    dir = env.Dir();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir));
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
    // Written with a backslash and read back with a slash: the helper has to turn the separator
    // into a real subdirectory.
    WriteTextFile("Data\\notes.txt", "abc");
    std::ifstream in("Data/notes.txt");
    std::string s;
    in >> s;
    EXPECT_EQ(s, "abc");
  }
  // Both effects come from the environment's destructor at the end of the block above.
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_FALSE(std::filesystem::exists(dir));
}

class HelperTest : public HeadlessTest {};

TEST_F(HelperTest, PicturesAndPacks) {
  WritePng("pics\\blue.png", 30, 20, RGBA(0, 0, 255, 255));
  std::string png;
  ASSERT_TRUE(ReadWholeFile("pics/blue.png", png));
  int w = 0, h = 0;
  ASSERT_TRUE(PngSize(png, w, h));
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 20);

  // The first entry spells out size, tile size, colour and transparency; the second leaves the
  // last two to their defaults.
  WriteOil("Data\\data1.oil", {{"mainback", 800, 600, 800, 300, RGBA(0, 0, 80, 255), false},
                               {"b_exit", 200, 120, 200, 40}});
  std::string pack;
  ASSERT_TRUE(ReadWholeFile("Data/data1.oil", pack));
  std::vector<TOilItem> items;
  std::string error;
  ASSERT_TRUE(ReadOilPack(pack, items, &error)) << error;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "mainback");
  EXPECT_EQ(items[0].tileH, 300);
  EXPECT_FALSE(items[0].transparent);
  ASSERT_TRUE(PngSize(items[1].png, w, h));
  EXPECT_EQ(h, 120);
  // Only the pack is left behind.
  int files = 0;
  for (auto& e : std::filesystem::recursive_directory_iterator("."))
    if (e.is_regular_file()) ++files;
  // The two are blue.png and data1.oil, so no loose picture made for the pack may remain.
  EXPECT_EQ(files, 2);
}

// The real loop: frames from the idle timer, then the close request ends it.
TEST_F(FormTest, MessageLoopRunsFramesUntilTheWindowCloses) {
  Application.Headless = true;
  Application.InitApp();
  auto* form = Application.CreateMainForm<TTestForm>();
  std::vector<std::string> log;
  form->destroyLog = &log;
  // Replaces the form's own callback, so OnFrame does not run here and the frames are counted by
  // log entries alone.
  form->timer.OnTimer = [&](TOmegaTimer*) {
    log.push_back("frame");
    // "create" and "show" went to the form's own log, so the size here is the number of frames.
    // The quit is queued during the third; a fourth frame would show up in the comparison below.
    if (log.size() == 3) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  Application.RunMessageLoop();
  EXPECT_EQ(log, (std::vector<std::string>{"frame", "frame", "frame", "destroy"}));
  EXPECT_EQ(Application.MainForm(), nullptr);
}
