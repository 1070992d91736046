// The generated sounds and music of the run folder: they load in SDL_mixer,
// the effects neither clip nor click, and the modules are well-formed XM
// files that play at least 30 seconds before they loop.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Files are read whole into memory and checked twice: once byte by byte by the parsers here, once
// by loading them through SDL_mixer. ParseWav and ParseXm read numbers through U16 and U32, which
// throw rather than read past the end; SecondsBeforeLoop then turns the parsed pattern lengths
// into playing time. The fixture opens one mixer for its whole suite, and the tests run over the
// tables of expected files. The parser has a test of its own, which damages a good module in
// memory and needs no mixer.
const std::string kSounds = std::string(KV_RUN_DIR) + "/Sounds/";

// A file that cannot be opened gives an empty vector, not an error, so callers have to check for
// emptiness or let the parser refuse it.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Little-endian: the bytes 04 01 read as 0x0104. The check is made before either byte is touched,
// so a damaged size field ends in an exception.
uint16_t U16(const std::vector<uint8_t>& d, size_t at) {
  if (at + 2 > d.size()) throw std::runtime_error("read past the end");
  return uint16_t(d[at] | (d[at + 1] << 8));
}
uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(U16(d, at)) | (uint32_t(U16(d, at + 2)) << 16);
}

struct Wav {
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::vector<int16_t> samples;  // interleaved
};

// A plain RIFF walk; SDL would convert silently and hide a wrong format.
bool ParseWav(const std::vector<uint8_t>& d, Wav& w) {
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
    return false;
  // The first chunk follows the 12 bytes of RIFF, file size and WAVE. Each chunk is a 4-byte name
  // and a 4-byte size, then its body.
  size_t at = 12;
  bool have_fmt = false;
  while (at + 8 <= d.size()) {
    const uint32_t size = U32(d, at + 4);
    const size_t body = at + 8;
    if (body + size > d.size()) return false;
    if (!std::memcmp(d.data() + at, "fmt ", 4)) {
      w.format = U16(d, body);
      w.channels = U16(d, body + 2);
      w.rate = int(U32(d, body + 4));
      w.bits = U16(d, body + 14);
      have_fmt = true;
    } else if (!std::memcmp(d.data() + at, "data", 4)) {
      w.samples.resize(size / 2);
      std::memcpy(w.samples.data(), d.data() + body, w.samples.size() * 2);
      // The walk ends at the sample data, so a "fmt " chunk has to come before it; otherwise the
      // fields would still be zero and the file is refused.
      return have_fmt;
    }
    // RIFF pads odd chunks to an even length without counting the pad: a body of 5 bytes moves the
    // walk on by 6.
    at = body + size + (size & 1);
  }
  return false;
}

struct XmInfo {
  int version = 0, song_length = 0, restart = 0, channels = 0, patterns = 0, instruments = 0;
  int speed = 0, bpm = 0;
  std::vector<int> order;
  std::vector<int> pattern_rows;
  bool tempo_effects = false;   // Fxx, Bxx or Dxx anywhere in the patterns
  bool bad_note = false;
  size_t end = 0;               // where the last instrument's data ended
};

// Walks the whole module: header, every pattern cell, every instrument and
// sample, so a wrong size anywhere shows as a walk that misses the file end.
XmInfo ParseXm(const std::vector<uint8_t>& d) {
  XmInfo x;
  // The 80 bytes cover the last fixed field read below, the tempo at offsets 78 and 79.
  if (d.size() < 80 || std::memcmp(d.data(), "Extended Module: ", 17) || d[37] != 0x1A)
    throw std::runtime_error("not an extended module");
  x.version = U16(d, 58);
  const uint32_t header_size = U32(d, 60);
  x.song_length = U16(d, 64);
  x.restart = U16(d, 66);
  x.channels = U16(d, 68);
  x.patterns = U16(d, 70);
  x.instruments = U16(d, 72);
  x.speed = U16(d, 76);
  x.bpm = U16(d, 78);
  for (int i = 0; i < x.song_length && i < 256; ++i) x.order.push_back(d.at(80 + i));
  // The header size counts from its own field at offset 60, so a size of 276 puts the first
  // pattern at 336.
  size_t at = 60 + header_size;
  for (int p = 0; p < x.patterns; ++p) {
    const uint32_t head = U32(d, at);
    const int rows = U16(d, at + 5);
    const int packed = U16(d, at + 7);
    x.pattern_rows.push_back(rows);
    size_t q = at + head;
    const size_t stop = q + packed;
    if (stop > d.size()) throw std::runtime_error("pattern past the end");
    int cells = 0;
    while (q < stop) {
      uint8_t note = 0, effect = 0;
      const uint8_t first = d[q];
      // With the top bit set, the byte is a mask telling which of the five cell fields follow:
      // 0x83 means note and instrument, 3 bytes in all. Without it, the byte is itself the note of
      // a full 5-byte cell.
      if (first & 0x80) {
        ++q;
        if (first & 0x01) note = d[q++];
        if (first & 0x02) ++q;
        if (first & 0x04) ++q;
        if (first & 0x08) effect = d[q++];
        if (first & 0x10) ++q;
      } else {
        note = d[q];
        effect = d[q + 3];
        q += 5;
      }
      // Notes run from 1 to 96, and 97 is key-off.
      if (note > 97) x.bad_note = true;
      if (effect == 0x0F || effect == 0x0B || effect == 0x0D) x.tempo_effects = true;
      ++cells;
    }
    // A last cell that overshoots the packed size fails here, as does a wrong count: 64 rows of 8
    // channels need exactly 512 cells.
    if (q != stop || cells != rows * x.channels) throw std::runtime_error("pattern cells do not add up");
    at = stop;
  }
  for (int i = 0; i < x.instruments; ++i) {
    const uint32_t size = U32(d, at);
    const int samples = U16(d, at + 27);
    // An instrument without samples has a shorter header that lacks this field, so reading it
    // would pick up unrelated bytes.
    const uint32_t sample_header = samples ? U32(d, at + 29) : 0;
    size_t q = at + size;
    uint64_t data_bytes = 0;
    for (int s = 0; s < samples; ++s) {
      // All sample headers come first and all sample data after them, so the lengths are summed
      // while q steps over the headers and the data is skipped in one go.
      data_bytes += U32(d, q);
      q += sample_header;
    }
    at = q + data_bytes;
    if (at > d.size()) throw std::runtime_error("instrument past the end");
  }
  x.end = at;
  return x;
}

double SecondsBeforeLoop(const XmInfo& x) {
  int rows = 0;
  for (int p : x.order) rows += x.pattern_rows.at(p);
  return rows * x.speed * 2.5 / x.bpm;
}

class AudioAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loading needs an open mixer but never a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MOD);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    // No Mix_Quit: it is global and other suites may still use the decoders.
    Mix_CloseAudio();
    // The mixer runs on this subsystem, so it is closed first, the reverse of the set-up.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

struct EffectCase {
  const char* file;
  const char* name;
  double min_seconds, max_seconds;
};

const EffectCase kEffects[] = {
    {"s1.wav", "check1", 0.02, 0.4}, {"s2.wav", "check2", 0.05, 0.6},
    {"s3.wav", "coin", 0.15, 1.5},   {"s4.wav", "levcompl", 1.2, 3.0},
    {"s5.wav", "begin", 0.4, 2.0},   {"s6.wav", "bite", 0.08, 0.8},
    {"s7.wav", "back", 0.05, 0.6},
};

TEST_F(AudioAssets, EffectsAreCleanPcmThatMixerLoads) {
  for (const EffectCase& c : kEffects) {
    SCOPED_TRACE(std::string(c.name) + " " + c.file);
    const std::string path = kSounds + c.file;
    Wav w;
    ASSERT_TRUE(ParseWav(ReadAll(path), w)) << "unreadable " << path;
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_TRUE(w.channels == 1 || w.channels == 2);
    ASSERT_FALSE(w.samples.empty());
    // The vector holds the values of all channels: 44100 of them in a stereo file last half a
    // second.
    const double seconds = double(w.samples.size()) / w.channels / w.rate;
    EXPECT_GE(seconds, c.min_seconds);
    EXPECT_LE(seconds, c.max_seconds);

    int peak = 0;
    double sum = 0;
    for (int16_t v : w.samples) {
      peak = std::max(peak, std::abs(int(v)));
      sum += v;
    }
    // -1 dBFS is 29204 of 32768; an audible sound is well above -30 dBFS.
    EXPECT_LE(peak, 29204);
    EXPECT_GE(peak, 1036);
    EXPECT_LT(std::fabs(sum / double(w.samples.size())), 100.0) << "DC offset";
    // Samples are interleaved, so in stereo the first two values are the channels' starts and the
    // last two their ends: size - 2 for channel 0, size - 1 for channel 1.
    for (int ch = 0; ch < w.channels; ++ch) {
      EXPECT_LE(std::abs(int(w.samples[size_t(ch)])), 64) << "starts with a click";
      EXPECT_LE(std::abs(int(w.samples[w.samples.size() - size_t(w.channels - ch)])), 64)
          << "ends with a click";
    }

    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    EXPECT_GT(chunk->alen, 0u);
    Mix_FreeChunk(chunk);
  }
}

struct ModuleCase {
  const char* file;
  const char* name;
};

const ModuleCase kModules[] = {{"1.xm", "menumusic"}, {"2.xm", "gamemusic"}, {"3.xm", "losemusic"}};

TEST_F(AudioAssets, ModulesAreWholeXmFilesOfHalfAMinute) {
  for (const ModuleCase& c : kModules) {
    SCOPED_TRACE(std::string(c.name) + " " + c.file);
    const std::vector<uint8_t> data = ReadAll(kSounds + c.file);
    ASSERT_FALSE(data.empty());
    XmInfo x;
    ASSERT_NO_THROW(x = ParseXm(data));
    EXPECT_EQ(x.version, 0x0104);
    EXPECT_GE(x.song_length, 1);
    EXPECT_LE(x.song_length, 256);
    EXPECT_GE(x.patterns, 1);
    EXPECT_GE(x.instruments, 1);
    EXPECT_TRUE(x.channels >= 2 && x.channels <= 32 && x.channels % 2 == 0) << x.channels;
    EXPECT_LT(x.restart, x.song_length);
    for (int p : x.order) EXPECT_LT(p, x.patterns);
    EXPECT_EQ(x.end, data.size()) << "instrument or sample sizes do not add up";
    EXPECT_FALSE(x.bad_note);
    // The duration below assumes the header tempo holds for the whole song.
    EXPECT_FALSE(x.tempo_effects);
    // An assertion, not an expectation, because the tempo is the divisor in SecondsBeforeLoop.
    ASSERT_GT(x.speed, 0);
    ASSERT_GT(x.bpm, 0);
    EXPECT_GE(SecondsBeforeLoop(x), 30.0);
  }
}

TEST_F(AudioAssets, ModulesPlayInMixerAsTrackerMusic) {
  for (const ModuleCase& c : kModules) {
    SCOPED_TRACE(std::string(c.name) + " " + c.file);
    Mix_Music* music = Mix_LoadMUS((kSounds + c.file).c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    // The -1 asks for endless looping, so the music is halted explicitly; only a successful start
    // is checked.
    EXPECT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
    Mix_HaltMusic();
    Mix_FreeMusic(music);
  }
}

TEST(AudioAssetsParser, RejectsModulesThatDoNotAddUp) {
  std::vector<uint8_t> good = ReadAll(kSounds + "3.xm");
  ASSERT_GT(good.size(), 400u);
  const XmInfo ok = ParseXm(good);
  ASSERT_EQ(ok.end, good.size());

  // The walk of the good file ended exactly at its size, so losing a single byte must make it run
  // past the end.
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  EXPECT_THROW(ParseXm(cut), std::runtime_error) << "a truncated sample must not pass";

  std::vector<uint8_t> wrong_id = good;
  wrong_id[0] = 'e';
  EXPECT_THROW(ParseXm(wrong_id), std::runtime_error);

  std::vector<uint8_t> short_pattern = good;
  const size_t first_pattern = 60 + U32(good, 60);
  // Flipping the lowest bit changes the rows by one, 64 to 65 for example, while the packed cells
  // stay as they were.
  short_pattern[first_pattern + 5] ^= 1;  // row count no longer matches the cells
  EXPECT_THROW(ParseXm(short_pattern), std::runtime_error);
}

}  // namespace
