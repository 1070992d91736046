// The exit screen's description reader, on small descriptions written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "publisher/share_config.h"

namespace {
using Lines = std::vector<std::string>;

// The last line gets a line end too, so a joined text is made of whole lines; an empty list gives
// an empty text.
std::string Join(const Lines& lines, const char* eol = "\r\n") {
  std::string s;
  for (const std::string& l : lines) s += l + eol;
  return s;
}

// Files the tests pretend exist.
const std::set<std::string> kFiles = {"back.png", "n.png", "h.png", "d.png", "page.html", "exit"};
// Names are compared exactly and the disk is not touched. The set holds "exit" so that a link may
// name it as its target and count as existing; the empty name is not in it.
bool Exists(const std::string& f) { return kFiles.count(f) > 0; }

TShareDescription Read(const Lines& lines) { return ReadShareDescription(Join(lines), Exists); }

// Five lines: hover rectangle, normal rectangle, normal picture, hover picture, target. The
// rectangles start with hover but the pictures start with normal, so swapping two lines here
// changes the meaning without making the description invalid.
Lines LinkButton() { return {"10 20 100 40", "12 22 100 40", "n.png", "h.png", "page.html"}; }
// Six lines: three rectangles (hover, normal, disabled), then three pictures (normal, hover,
// disabled). There is no target line; the reader fills in "exit" itself.
Lines ExitButton() { return {"300 400 120 40", "302 402 120 40", "304 404 120 40", "n.png", "h.png", "d.png"}; }
// Countdown position, seconds, colour and the size word. The size number is a fifth line that
// exists only after "TRUE".
Lines Tail(bool customSize) {
  Lines t = {"400 300", "3", "0 255 0", customSize ? "TRUE" : "auto"};
  if (customSize) t.push_back("18");
  return t;
}

// A whole description of n buttons (n <= 0: none).
Lines Description(int n, bool customSize = false) {
  Lines d = {std::to_string(n), "back.png"};
  for (int k = 1; k <= n; ++k) {
    // The last button is the exit button and the ones before it are links, so n = 1 gives an exit
    // button alone.
    Lines b = k == n ? ExitButton() : LinkButton();
    d.insert(d.end(), b.begin(), b.end());
  }
  Lines t = Tail(customSize);
  d.insert(d.end(), t.begin(), t.end());
  return d;
}
}  // namespace

TEST(ShareConfig, LineCountsAndEveryShorterDescriptionFails) {
  struct Case {
    int n;
    bool customSize;
    size_t lines;
  } cases[] = {{0, false, 6}, {0, true, 7},   {-3, false, 6}, {1, false, 12},
               {1, true, 13}, {2, false, 17}, {3, true, 23}};
  for (const Case& c : cases) {
    Lines d = Description(c.n, c.customSize);
    ASSERT_EQ(d.size(), c.lines) << "N=" << c.n;
    TShareDescription full = Read(d);
    EXPECT_TRUE(full.Valid) << "N=" << c.n;
    // A negative count is valid and means the same as zero: no buttons.
    EXPECT_EQ(full.Buttons.size(), size_t(std::max(c.n, 0)));
    // Lines beyond the description are ignored.
    Lines longer = d;
    longer.push_back("anything");
    EXPECT_TRUE(Read(longer).Valid) << "N=" << c.n;
    // Each proper prefix must fail, down to the empty text. For a custom size this includes the
    // cut right after "TRUE", where only the number is missing.
    for (size_t keep = 0; keep < d.size(); ++keep) {
      Lines cut(d.begin(), d.begin() + long(keep));
      EXPECT_FALSE(Read(cut).Valid) << "N=" << c.n << " cut to " << keep << " lines";
    }
  }
}

TEST(ShareConfig, FieldsOfAValidDescription) {
  TShareDescription d = Read(Description(2, true));
  ASSERT_TRUE(d.Valid);
  EXPECT_EQ(d.ButtonCount, 2);
  EXPECT_EQ(d.BackgroundFile, "back.png");
  const TShareButtonLines& link = d.Buttons[0];
  // The four numbers are x, y, width and height. They are copied into vectors because comparing
  // the arrays themselves would compare addresses.
  EXPECT_EQ(std::vector<int>(link.Hover, link.Hover + 4), (std::vector<int>{10, 20, 100, 40}));
  EXPECT_EQ(std::vector<int>(link.Normal, link.Normal + 4), (std::vector<int>{12, 22, 100, 40}));
  // A link has no disabled lines: its normal rectangle and picture stand in.
  EXPECT_EQ(std::vector<int>(link.Disabled, link.Disabled + 4), (std::vector<int>{12, 22, 100, 40}));
  EXPECT_EQ(link.NormalFile, "n.png");
  EXPECT_EQ(link.HoverFile, "h.png");
  EXPECT_EQ(link.DisabledFile, "n.png");
  EXPECT_EQ(link.Target, "page.html");
  const TShareButtonLines& exit = d.Buttons[1];
  EXPECT_EQ(std::vector<int>(exit.Disabled, exit.Disabled + 4), (std::vector<int>{304, 404, 120, 40}));
  EXPECT_EQ(exit.DisabledFile, "d.png");
  EXPECT_EQ(exit.Target, "exit");
  EXPECT_EQ(d.CountX, 400);
  EXPECT_EQ(d.CountY, 300);
  // Three seconds give (3 - 1) * 100 = 200 frames.
  EXPECT_EQ(d.Countdown, 200);
  EXPECT_EQ(d.ColorG, 255);
  EXPECT_TRUE(d.CustomFontSize);
  EXPECT_EQ(d.FontSize, 18);
}

TEST(ShareConfig, OnlyExactlyTrueAsksForASize) {
  struct Case {
    const char* line;
    bool custom;
  } cases[] = {{"TRUE", true},   {"   TRUE", true}, {"true", false}, {"True", false},
               {"TRUE ", false}, {"TRUEE", false}, {"", false},     {"FALSE", false}};
  for (const Case& c : cases) {
    Lines d = Description(1);
    // The last line of Description(1) is the size word, replaced here. Blanks before the word are
    // stripped but those after it are kept, so "TRUE " is a different word and asks for no size.
    // Such words are still valid, even an empty line.
    d.back() = c.line;
    if (c.custom) d.push_back("30");
    TShareDescription r = Read(d);
    EXPECT_TRUE(r.Valid) << '"' << c.line << '"';
    EXPECT_EQ(r.CustomFontSize, c.custom) << '"' << c.line << '"';
    if (c.custom) {
      EXPECT_EQ(r.FontSize, 30);
    }
  }
}

// A number that cannot be read makes the reader invalid and becomes 0, but the rest of the same
// line is still read: "1.5 2" gives 0 and 2. Hexadecimal may fill all 32 bits, so $FFFFFFFF is -1,
// while decimal must fit a signed int.
TEST(ShareConfig, IntegerLines) {
  struct Case {
    const char* line;
    bool valid;
    int a, b;
  } cases[] = {
      {"10 20", true, 10, 20},
      {"    10 20", true, 10, 20},       // blanks before the first number
      {"10 20 30", true, 10, 20},        // numbers after the last are ignored
      {"10 20 junk", true, 10, 20},
      {"10 20 ", true, 10, 20},
      {"-5 +7", true, -5, 7},
      {"$1F 0x10", true, 31, 16},
      {"0XfF -$10", true, 255, -16},
      {"$FFFFFFFF 2147483647", true, -1, 2147483647},
      {"-2147483648 0", true, -2147483647 - 1, 0},
      {"10  20", false, 10, 0},          // two blanks: an empty number
      {"10\t20", false, 0, 0},           // a tab is no separator
      {"10", false, 10, 0},
      {"1.5 2", false, 0, 2},
      {"2147483648 1", false, 0, 1},
      {"$100000000 1", false, 0, 1},
      {"$ 1", false, 0, 1},
      {"0x 1", false, 0, 1},
      {"- 1", false, 0, 1},
      {"１ 2", false, 0, 2},
  };
  for (const Case& c : cases) {
    TShareConfigReader in(std::string(c.line) + "\n");
    // 77 occurs in no expected result, so a slot the reader left alone would show.
    int v[2] = {77, 77};
    in.ReadIntegers(v, 2);
    EXPECT_EQ(in.Valid, c.valid) << '"' << c.line << '"';
    EXPECT_EQ(v[0], c.a) << '"' << c.line << '"';
    EXPECT_EQ(v[1], c.b) << '"' << c.line << '"';
  }
}

TEST(ShareConfig, NothingIsReadOnceInvalid) {
  // An empty line keeps the values; so does the end of the file, and every
  // read after the first failure.
  for (const char* text : {"\n5 6\n", "   \n5 6\n", ""}) {
    // In the first two texts a good line "5 6" follows the blank one. If reading went on after the
    // failure, the second call would put 5 and 6 into v.
    TShareConfigReader in(text);
    int v[2] = {1, 2};
    in.ReadIntegers(v, 2);
    EXPECT_FALSE(in.Valid);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    in.ReadIntegers(v, 2);
    EXPECT_EQ(v[0], 1) << "read after the failure";
    EXPECT_EQ(in.ReadText(), "");
  }
}

TEST(ShareConfig, TextLinesAndLineEnds) {
  // CR LF, LF and CR each end a line. The "\r\r\n" is a lone CR followed by CR LF, which makes one
  // empty line between "cr only" and the last line. That last line has no line end and is still
  // read.
  TShareConfigReader in("  a b  \r\nlf only\ncr only\r\r\n\tx");
  EXPECT_EQ(in.ReadText(), "a b  ");   // trailing blanks belong to the value
  EXPECT_EQ(in.ReadText(), "lf only");
  EXPECT_EQ(in.ReadText(), "cr only");
  EXPECT_EQ(in.ReadText(), "");        // an empty line is no failure by itself
  EXPECT_EQ(in.ReadText(), "\tx");     // only blanks are stripped
  EXPECT_TRUE(in.Valid);
  // Past the end the text is empty as well, so only Valid tells this apart from an empty line.
  EXPECT_EQ(in.ReadText(), "");
  EXPECT_FALSE(in.Valid);
}

TEST(ShareConfig, FilesThatMustExist) {
  struct Case {
    const char* what;
    size_t line;        // index in Description(2)
    const char* value;
    size_t buttonsRead;
  } cases[] = {
      {"empty background name", 1, "", 0},
      {"missing background", 1, "gone.png", 0},
      {"missing normal picture of the link", 4, "gone.png", 0},
      {"missing hover picture of the link", 5, "gone.png", 0},
      {"missing link target", 6, "gone.html", 0},
      {"empty link target", 6, "   ", 0},
      {"missing disabled picture of the exit", 12, "gone.png", 1},
  };
  for (const Case& c : cases) {
    Lines d = Description(2);
    d[c.line] = c.value;
    TShareDescription r = Read(d);
    EXPECT_FALSE(r.Valid) << c.what;
    // The buttons read in full before the failure are kept, no other.
    EXPECT_EQ(r.Buttons.size(), c.buttonsRead) << c.what;
  }
}

TEST(ShareConfig, ALinkWhoseTargetIsExitBecomesAnExitButton) {
  Lines d = Description(2);
  d[6] = "exit";
  TShareDescription r = Read(d);
  ASSERT_TRUE(r.Valid);
  EXPECT_EQ(r.Buttons[0].Target, "exit");
}

TEST(ShareConfig, CountdownFramesAndNumbers) {
  // Frames are (S - 1) * 100, held at the limits of int: 0 gives -100 and -5 gives -600, while the
  // two extreme values stay at the largest and smallest int instead of wrapping.
  struct Seconds {
    const char* line;
    int frames;
  } seconds[] = {{"3", 200}, {"1", 0}, {"0", -100}, {"-5", -600}, {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1}};
  for (const Seconds& s : seconds) {
    Lines d = Description(1);
    d[9] = s.line;
    TShareDescription r = Read(d);
    ASSERT_TRUE(r.Valid) << s.line;
    EXPECT_EQ(r.Countdown, s.frames) << s.line;
  }
  // S = 3: 3 for 10 frames, 2 for 100, 1 for 89, then nothing.
  std::vector<int> shown;
  // The count drops before the number is shown, so frame 1 asks for 199 and frame 200 for 0.
  // Counts 199 to 190 show 3, 189 to 90 show 2, 89 to 1 show 1.
  for (int frame = 1; frame <= 200; ++frame) shown.push_back(CountdownNumber(200 - frame));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 3), 10);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 2), 100);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 1), 89);
  EXPECT_EQ(shown[9], 3);
  EXPECT_EQ(shown[10], 2);
  EXPECT_EQ(shown[110], 1);
  EXPECT_EQ(shown[199], 0);
  EXPECT_EQ(CountdownNumber(-1), 0);
}

// The result is rounded, not cut off: 33 * 0.6 = 19.8 gives 20.
TEST(ShareConfig, AutomaticFontSizeIsSixTenthsOfTheHeight) {
  EXPECT_EQ(AutomaticFontSize(40), 24);
  EXPECT_EQ(AutomaticFontSize(33), 20);
  EXPECT_EQ(AutomaticFontSize(35), 21);
  EXPECT_EQ(AutomaticFontSize(0), 0);
}
