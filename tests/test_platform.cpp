// Text code page, key mapping, paths, frame pacing and the sound component.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/cp1251.h"
#include "engine/keymap.h"
#include "engine/sound.h"
#include "engine/timer.h"
#include "engine/win_path.h"
#include "tests/support/harness.h"

// ---- CP1251 ----

TEST(Cp1251, RussianAlphabetMapsOntoItsCodes) {
  const std::string upper = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
  const std::string lower = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
  std::string expected;
  // The other 32 letters hold 0xC0 to 0xDF without a gap, while Ё lies outside that run. At i = 5
  // the loop has just added 0xC5, Е, so Ё goes in there to match its place in the string above.
  for (int i = 0; i < 32; ++i) {
    expected += char(0xC0 + i);
    if (i == 5) expected += char(0xA8);  // Ё after Е
  }
  for (int i = 0; i < 32; ++i) {
    expected += char(0xE0 + i);
    if (i == 5) expected += char(0xB8);  // ё after е
  }
  std::string cp = Utf8ToCp1251(upper + lower);
  // Two alphabets of 33 letters at one byte each; the UTF-8 input is twice as long.
  ASSERT_EQ(cp.size(), 66u);
  EXPECT_EQ(cp, expected);
  EXPECT_EQ(Cp1251ToUtf8(cp), upper + lower);
}

// Byte 0 is included, so both conversions must go by the string's length and not stop at a NUL.
TEST(Cp1251, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  std::string utf8 = Cp1251ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1251(utf8), all);
  // No two bytes share a character.
  std::vector<std::string> seen;
  for (int b = 0; b < 256; ++b) seen.push_back(Cp1251ToUtf8(std::string(1, char(b))));
  std::sort(seen.begin(), seen.end());
  // After sorting, equal strings would be neighbours; std::unique returns the old end only when it
  // found none to drop.
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

// Code 0x98 has no character of its own in CP1251. It travels as U+0098, which is what lets the
// round trip above hold for every byte.
TEST(Cp1251, SpecialCharacters) {
  struct Case {
    uint8_t byte;
    const char* utf8;
  } cases[] = {
      {0x88, "€"}, {0xB9, "№"}, {0x96, "–"}, {0x97, "—"}, {0xAB, "«"}, {0xBB, "»"},
      {0xA0, "\xC2\xA0"}, {0x98, "\xC2\x98"}, {0xA5, "Ґ"}, {0xB3, "і"}, {0x85, "…"},
  };
  for (const Case& c : cases) {
    // The cast makes a failure print the code as a number and not as a raw character.
    EXPECT_EQ(Cp1251ToUtf8(std::string(1, char(c.byte))), c.utf8) << int(c.byte);
    EXPECT_EQ(Utf8ToCp1251(c.utf8), std::string(1, char(c.byte))) << int(c.byte);
  }
}

// A well-formed character outside the code page costs one question mark however long it is: the
// four-byte emoji gives one. Malformed input costs one for each bad byte, so the three-byte
// surrogate gives three. A lead byte without its continuation uses up only itself, which is why
// the y after \xD0 survives.
TEST(Cp1251, UnmappableAndMalformedBecomeQuestionMarks) {
  struct Case {
    std::string utf8, cp1251;
  } cases[] = {
      {"日本", "??"},
      {"ä", "?"},
      {"a😀b", "a?b"},
      {"\xFF", "?"},
      {"x\xD0", "x?"},          // cut short
      {"\xD0y", "?y"},          // continuation missing
      {"\xC0\x80", "??"},       // overlong NUL
      {"\xED\xA0\x80", "???"},  // surrogate
      {"Привет!", "\xCF\xF0\xE8\xE2\xE5\xF2!"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
}

// ---- keys ----

TEST(Cp1251, SplitUtf8GivesOneCharacterPerPiece) {
  // Splitting loses nothing: malformed bytes come back as pieces of their own and are not
  // replaced, unlike in the conversion above.
  struct Case {
    std::string utf8;
    std::vector<std::string> pieces;
  };
  // The stray byte's literal is written in two parts because \x80a would be read as a single hex
  // escape.
  const Case cases[] = {
      {"", {}},
      {"ab", {"a", "b"}},
      {"Ёж!", {"Ё", "ж", "!"}},
      {"€\xF0\x9F\x90\x9F", {"€", "\xF0\x9F\x90\x9F"}},   // three and four bytes
      {"\x80" "a", {"\x80", "a"}},                         // a stray continuation byte
      {"a\xD0", {"a", "\xD0"}},                           // cut off after a lead byte
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // The pieces are views, so they are copied into strings to compare with the expected list.
    for (std::string_view p : SplitUtf8(c.utf8)) got.emplace_back(p);
    EXPECT_EQ(got, c.pieces) << c.utf8;
  }
}

// Letters and top-row digits equal their ASCII codes. Left and right Shift share one code, as do
// the two Ctrl keys and the two Enter keys, but keypad digits keep their own range: keypad 0 is
// 96, not 48. An unknown key gives 0.
TEST(KeyMap, ScancodesGiveWindowsVirtualKeys) {
  struct Case {
    SDL_Scancode sc;
    int vk;
  } cases[] = {
      {SDL_SCANCODE_A, 65}, {SDL_SCANCODE_Z, 90}, {SDL_SCANCODE_W, 87}, {SDL_SCANCODE_S, 83},
      {SDL_SCANCODE_D, 68}, {SDL_SCANCODE_G, 71}, {SDL_SCANCODE_P, 80}, {SDL_SCANCODE_0, 48},
      {SDL_SCANCODE_1, 49}, {SDL_SCANCODE_9, 57}, {SDL_SCANCODE_F1, 112}, {SDL_SCANCODE_F12, 123},
      {SDL_SCANCODE_LEFT, 37}, {SDL_SCANCODE_UP, 38}, {SDL_SCANCODE_RIGHT, 39},
      {SDL_SCANCODE_DOWN, 40}, {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13},
      {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9},
      {SDL_SCANCODE_SPACE, 32}, {SDL_SCANCODE_DELETE, 46}, {SDL_SCANCODE_LSHIFT, 16},
      {SDL_SCANCODE_RSHIFT, 16}, {SDL_SCANCODE_LCTRL, 17}, {SDL_SCANCODE_RCTRL, 17},
      {SDL_SCANCODE_LALT, 18}, {SDL_SCANCODE_KP_0, 96}, {SDL_SCANCODE_KP_9, 105},
      {SDL_SCANCODE_HOME, 36}, {SDL_SCANCODE_END, 35}, {SDL_SCANCODE_PAGEUP, 33},
      {SDL_SCANCODE_PAGEDOWN, 34}, {SDL_SCANCODE_INSERT, 45}, {SDL_SCANCODE_MINUS, 189},
      {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ScancodeToVirtualKey(c.sc), c.vk) << SDL_GetScancodeName(c.sc);
}

// ---- paths ----

class WinPathTest : public HeadlessTest {};

TEST_F(WinPathTest, BackslashPathsFindFilesUnderTheCurrentDirectory) {
  // Written with forward slashes and looked up with backslashes, so the checks pass only if the
  // separators are translated. The mapped path stays relative.
  WriteTextFile("Data/data1.oil", "x");
  WriteTextFile("Sounds/s1.wav", "y");
  EXPECT_EQ(MapPath("Data\\data1.oil"), "Data/data1.oil");
  EXPECT_TRUE(FileExists("Data\\data1.oil"));
  EXPECT_TRUE(FileExists("Sounds\\s1.wav"));
  EXPECT_TRUE(FileExists("Config.cfg") == false);
  EXPECT_FALSE(FileExists("Data"));  // a folder is no file
  EXPECT_FALSE(FileExists("Data\\data2.oil"));
}

// ---- frame pacing ----

TEST(FramePacer, ExactlyTheCapPerSecondWhenPolledOften) {
  // The steps are all shorter than the period of about 8333 microseconds, so no deadline is
  // skipped; 997 and 3001 do not divide it evenly, so ticks come late by varying amounts.
  for (int64_t poll : {1, 100, 997, 3001}) {
    TFramePacer pacer(120);
    int ticks = 0;
    int64_t last = -1, shortest = INT64_MAX;
    // Time is simulated in microseconds: ten seconds pass without any waiting.
    for (int64_t t = 0; t < 10'000'000; t += poll) {
      if (!pacer.Due(t)) continue;
      ++ticks;
      if (last >= 0) shortest = std::min(shortest, t - last);
      last = t;
    }
    // The exact count catches two kinds of drift. Counting each period from the late tick would,
    // at a poll of 3001, give one tick every 9003 microseconds, about 1111 in all. Cutting the
    // period to 8333 would, at a poll of 1, fit in an extra tick at 9,999,600.
    EXPECT_EQ(ticks, 1200) << "poll " << poll;
    // Fixed deadlines: a tick may come late by one poll, never early.
    EXPECT_GE(shortest, pacer.PeriodUs() - poll) << "poll " << poll;
  }
}

TEST(FramePacer, OneTickPerDeadline) {
  TFramePacer pacer(120);
  // The first call ticks whatever the time is, and the schedule starts from there.
  EXPECT_TRUE(pacer.Due(1000));
  EXPECT_FALSE(pacer.Due(1000));
  // A second divided by 120 is not a whole number of microseconds, so the check keeps two clear of
  // the deadline.
  EXPECT_FALSE(pacer.Due(1000 + pacer.PeriodUs() - 2));
  EXPECT_EQ(pacer.Remaining(1000), pacer.PeriodUs());
  EXPECT_TRUE(pacer.Due(1000 + pacer.PeriodUs()));
  // Past the deadline the remaining time is zero, never negative.
  EXPECT_EQ(pacer.Remaining(1000 + 3 * pacer.PeriodUs()), 0);
}

TEST(FramePacer, AStallRestartsTheScheduleInsteadOfBursting) {
  TFramePacer pacer(120);
  const int64_t p = pacer.PeriodUs();
  ASSERT_TRUE(pacer.Due(0));
  const int64_t resume = 50 * p;  // the machine hung for 50 frames
  EXPECT_TRUE(pacer.Due(resume));
  // The 50 missed frames give a single tick, and the next one is a full period after it.
  for (int64_t t = resume; t < resume + p - 1; t += 50) EXPECT_FALSE(pacer.Due(t)) << t;
  EXPECT_TRUE(pacer.Due(resume + p));
  // Late by less than a period keeps the old deadlines.
  const int64_t late = resume + 2 * p + p / 2;
  EXPECT_TRUE(pacer.Due(late));
  const int64_t rest = pacer.Remaining(late);
  // The tick came half a period after its deadline, so about p / 2 is left until the next. Had the
  // schedule restarted here, the rest would be a whole p and this check would fail.
  EXPECT_LT(rest, p);
  EXPECT_GT(rest, p / 3);
  EXPECT_FALSE(pacer.Due(late + rest - 1));
  EXPECT_TRUE(pacer.Due(late + rest));
}

TEST(FramePacer, OtherCaps) {
  for (int fps : {30, 60, 144}) {
    TFramePacer pacer(fps);
    int ticks = 0;
    for (int64_t t = 0; t < 2'000'000; t += 10)
      if (pacer.Due(t)) ++ticks;
    // Two simulated seconds, so twice the cap. Neither 60 nor 144 divides a second into whole
    // microseconds, so the fraction has to be carried here too.
    EXPECT_EQ(ticks, 2 * fps) << fps;
  }
}

TEST(OmegaTimer, TickNowCallsTheHandlerWithItself) {
  TOmegaTimer timer;
  std::vector<TOmegaTimer*> seen;
  timer.OnTimer = [&](TOmegaTimer* t) { seen.push_back(t); };
  // Two calls in a row give two ticks: TickNow does not wait for the frame pacing.
  timer.TickNow();
  timer.TickNow();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], &timer);
  timer.Enabled = false;
  timer.Idle();  // disabled: returns at once, no tick
  EXPECT_EQ(seen.size(), 2u);
}

// ---- sound ----

namespace {
// A silent 16-bit mono WAV of the given length.
void WriteSilentWav(const std::string& path, int millis) {
  // 5000 milliseconds make 110250 samples and 220500 bytes. The product is taken in 32 bits before
  // the division, which holds up to about 194 seconds.
  const uint32_t rate = 22050, samples = rate * uint32_t(millis) / 1000, bytes = samples * 2;
  std::string h;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) h += char((v >> (8 * i)) & 0xFF); };
  auto u16 = [&](uint16_t v) { h += char(v & 0xFF); h += char(v >> 8); };
  // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
  // data. Then come PCM, one channel, the rate, bytes per second, bytes per sample and bits per
  // sample.
  h += "RIFF"; u32(36 + bytes); h += "WAVEfmt "; u32(16); u16(1); u16(1); u32(rate);
  u32(rate * 2); u16(2); u16(16); h += "data"; u32(bytes);
  // Zero is the resting level of signed 16-bit samples, so this is silence.
  h += std::string(bytes, '\0');
  WriteTextFile(path, h);
}
}  // namespace

class SoundTest : public HeadlessTest {};

// Playing state and the log are kept apart from the device, so other tests can check what was
// asked for without hearing it.
TEST_F(SoundTest, WithoutADeviceNamesVolumesAndTheLogStillWork) {
  TOmegaSound3D sound;  // never initialized: no device
  sound.SoundList.Add("coin", "Sounds\\s1.wav", 100);
  sound.SoundList.Add("check1", "Sounds\\s2.wav", 75);
  sound.ModList.Add("menumusic", "Sounds\\1.xm", 100);
  sound.ModList.Add("gamemusic", "Sounds\\2.xm", 100);
  ASSERT_NE(sound.SoundList.Find("check1"), nullptr);
  EXPECT_EQ(sound.SoundList.Find("check1")->Volume, 75);
  EXPECT_EQ(sound.SoundList.Find("Check1"), nullptr);  // exact names
  EXPECT_EQ(sound.SoundList.Items(1)->Name, "check1");
  // An index past either end gives null, so callers can probe without checking the count first.
  EXPECT_EQ(sound.SoundList.Items(2), nullptr);
  EXPECT_EQ(sound.SoundList.Items(-1), nullptr);
  EXPECT_EQ(sound.ModList.Count(), 2);

  sound.SoundList.Find("coin")->Play();
  TModListItem* menu = sound.ModList.Find("menumusic");
  TModListItem* game = sound.ModList.Find("gamemusic");
  menu->Play();
  EXPECT_TRUE(menu->Playing());
  game->Play();  // one music stream: the new module takes it over
  EXPECT_FALSE(menu->Playing());
  EXPECT_TRUE(game->Playing());
  menu->Stop();  // not playing: stops nothing else
  EXPECT_TRUE(game->Playing());
  game->Stop();
  EXPECT_FALSE(game->Playing());
  game->Unload();
  // The log holds requests in call order, not what was heard: the Stop on the menu music is listed
  // although it had already lost the stream.
  EXPECT_EQ(SoundLog(), (std::vector<std::string>{"play:coin", "music:menumusic",
                                                   "music:gamemusic", "stop:menumusic",
                                                   "stop:gamemusic", "unload:gamemusic"}));
}

TEST_F(SoundTest, NothingPlaysOnceDestroying) {
  TOmegaSound3D sound;
  sound.SoundList.Add("coin", "Sounds\\s1.wav", 100);
  sound.ModList.Add("menumusic", "Sounds\\1.xm", 100)->Play();
  // Marking ends the music that is playing at once, and from then on Play neither starts anything
  // nor writes to the log.
  sound.MarkDestroying();
  EXPECT_FALSE(sound.ModList.Find("menumusic")->Playing());
  // Drops the entries made so far, so the empty log below speaks only for the calls after the
  // mark.
  SoundLog().clear();
  sound.SoundList.Find("coin")->Play();
  sound.ModList.Find("menumusic")->Play();
  EXPECT_TRUE(SoundLog().empty());
  EXPECT_FALSE(sound.ModList.Find("menumusic")->Playing());
}

TEST_F(SoundTest, ManyEffectsSoundAtOnceWithTheirVolumes) {
  // Five seconds is long enough for the first effect to be still sounding when the tenth starts.
  WriteSilentWav("Sounds/long.wav", 5000);
  TOmegaSound3D sound;
  // Added before Initialize, which then loads them; the check on s0's chunk below relies on that.
  for (int i = 0; i < 10; ++i) sound.SoundList.Add("s" + std::to_string(i), "Sounds\\long.wav", 79);
  sound.ModList.Add("missing", "Sounds\\nothere.xm", 100);
  sound.SoundList.Add("broken", "Sounds\\nothere.wav", 100);
  if (!sound.Initialize()) GTEST_SKIP() << "no audio driver at all";
  ASSERT_NE(sound.SoundList.Find("s0")->chunk, nullptr);
  EXPECT_EQ(sound.SoundList.Find("broken")->chunk, nullptr);
  // Items go by order of adding, so 0 to 9 are the long effects and the broken one comes after
  // them.
  for (int i = 0; i < 10; ++i) sound.SoundList.Items(i)->Play();
  // Eight channels, the mixer's default, would refuse the ninth and tenth.
  EXPECT_EQ(sound.ChannelsPlaying(), 10);
  // A volume of -1 only asks for the current one. The mixer's scale ends at 128, so 79 percent
  // becomes 10112 / 100 = 101.
  EXPECT_EQ(Mix_VolumeChunk(sound.SoundList.Find("s3")->chunk, -1), 79 * 128 / 100);
  // Files that cannot be loaded stay silent.
  sound.SoundList.Find("broken")->Play();
  sound.ModList.Find("missing")->Play();
  sound.ModList.Find("missing")->Stop();
  sound.ModList.Find("missing")->Unload();
  EXPECT_EQ(SoundLog().back(), "unload:missing");
  // An effect added after start-up is loaded at once.
  EXPECT_NE(sound.SoundList.Add("late", "Sounds\\long.wav", 100)->chunk, nullptr);
}

// No sound card and no driver asked for: the game still starts, silent.
TEST_F(SoundTest, FallsBackToASilentDeviceWhenNoDriverIsNamed) {
  // Copied into a string before the variable is removed, as the pointer from getenv may not
  // outlive that. The test for null comes first because a string cannot be built from a null
  // pointer.
  const std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  unsetenv("SDL_AUDIODRIVER");
  // Shuts audio down so that Initialize has to choose a driver again, now with none named.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Declared outside the block so the result outlives the sound object, which is destroyed before
  // the variable is put back for later tests.
  bool device = false;
  {
    TOmegaSound3D sound;
    sound.SoundList.Add("coin", "Sounds\\none.wav", 100);
    device = sound.Initialize();
    sound.SoundList.Find("coin")->Play();
  }
  if (!saved.empty()) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  EXPECT_TRUE(device);
  EXPECT_EQ(SoundLog(), std::vector<std::string>{"play:coin"});
}
