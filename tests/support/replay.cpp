/*
 * Records a game as key events plus one state hash per frame, and replays it to find the first
 * frame where the game behaves differently. TReplayRecorder starts a seeded level, feeds keys in
 * before each frame and hashes the text from GameStateText after it. Rerecord drives a new
 * recorder with stored keys, and PlayBack compares its hashes with the stored ones. FormatReplay
 * and ParseReplay turn a recording into text and back. PrepareReplayData puts the level and
 * picture files in the current directory, which has to happen before a recorder is made.
 */
#include "tests/support/replay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "app/unit_zq.h"
#include "engine/forms.h"
#include "engine/random.h"
#include "game/level_file.h"
#include "game/player.h"
#include "tests/support/harness.h"
#include "tests/support/menu_fixture.h"

namespace fs = std::filesystem;

// ---- the file form ----

std::string FormatReplay(const TReplay& r) {
  std::ostringstream out;
  out << "kvreplay 1\n"
      << "data " << r.data << "\nlevel " << r.level << "\nprogress " << r.progress
      << "\nseed " << r.seed << "\n";
  // Optional line: the parser wants exactly eight characters after the word, so an empty hash must
  // not be written.
  if (!r.levelHash.empty()) out << "levelhash " << r.levelHash << "\n";
  out << "frames " << r.frames << "\n";
  // One line per frame that has key events.
  for (size_t i = 0; i < r.keys.size();) {
    // Takes the run of neighbouring events that share a frame. Key 37 pressed and released in
    // frame 5 becomes "keys 5 +37 -37", in the order recorded.
    const int frame = r.keys[i].frame;
    out << "keys " << frame;
    for (; i < r.keys.size() && r.keys[i].frame == frame; ++i)
      out << ' ' << (r.keys[i].down ? '+' : '-') << r.keys[i].key;
    out << '\n';
  }
  for (size_t i = 0; i < r.hashes.size(); i += 8) {
    out << "hashes " << i;
    for (size_t j = i; j < r.hashes.size() && j < i + 8; ++j) {
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08x", r.hashes[j]);
      out << ' ' << hex;
    }
    out << '\n';
  }
  out << "end " << r.endState << '\n';
  return out.str();
}

bool ParseReplay(const std::string& text, TReplay& r, std::string* error) {
  auto fail = [&](int line, const std::string& why) {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  // Clears whatever the caller's object held. After a failure r keeps the lines parsed so far, so
  // only a true result makes it usable.
  r = TReplay{};
  std::istringstream in(text);
  std::string line;
  int n = 0;
  bool header = false;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (!header) {
      int version = 0;
      if (word != "kvreplay" || !(words >> version) || version != 1)
        return fail(n, "not a replay of version 1");
      header = true;
      continue;
    }
    if (word == "data") {
      if (!(words >> r.data)) return fail(n, "data without a source");
    } else if (word == "level" || word == "progress" || word == "frames") {
      int v = 0;
      if (!(words >> v) || v < 0) return fail(n, word + " needs a number");
      (word == "level" ? r.level : word == "progress" ? r.progress : r.frames) = v;
    } else if (word == "seed") {
      if (!(words >> r.seed)) return fail(n, "seed needs a number");
    } else if (word == "levelhash") {
      if (!(words >> r.levelHash) || r.levelHash.size() != 8) return fail(n, "bad level hash");
    } else if (word == "keys") {
      int frame = -1;
      if (!(words >> frame) || frame < 0) return fail(n, "keys needs a frame");
      for (std::string k; words >> k;) {
        if (k.size() < 2 || (k[0] != '+' && k[0] != '-')) return fail(n, "bad key " + k);
        int code = -1;
        try {
          // A failed conversion leaves code at -1, which the range check below turns into the
          // error.
          code = std::stoi(k.substr(1));
        } catch (const std::exception&) {
        }
        if (code < 0 || code > 255) return fail(n, "bad key " + k);
        r.keys.push_back({frame, k[0] == '+', code});
      }
    } else if (word == "hashes") {
      size_t first = 0;
      // The index must equal the number of hashes read so far, so a lost or repeated line is
      // noticed: after one full line the next has to say 8.
      if (!(words >> first) || first != r.hashes.size()) return fail(n, "hashes out of order");
      for (std::string h; words >> h;) {
        if (h.size() != 8) return fail(n, "bad hash " + h);
        try {
          r.hashes.push_back(uint32_t(std::stoul(h, nullptr, 16)));
        } catch (const std::exception&) {
          return fail(n, "bad hash " + h);
        }
      }
    } else if (word == "end") {
      // The end state contains spaces, so the rest of the line is taken whole, less the blanks
      // after the word.
      std::getline(words >> std::ws, r.endState);
    } else {
      return fail(n, "unknown line " + word);
    }
  }
  if (!header) return fail(n, "empty");
  // PlayBack indexes the hashes by frame number up to frames, so the two counts must agree.
  if (int(r.hashes.size()) != r.frames) return fail(n, "hashes do not cover every frame");
  // Rerecord walks the keys once with a single cursor; an event for an earlier frame would block
  // it and every key after it.
  for (size_t i = 1; i < r.keys.size(); ++i)
    if (r.keys[i].frame < r.keys[i - 1].frame) return fail(n, "keys out of order");
  return true;
}

bool LoadReplayFile(const std::string& path, TReplay& r, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  return ParseReplay(all.str(), r, error);
}

void SaveReplayFile(const std::string& path, const TReplay& r) {
  std::ofstream out(path, std::ios::binary);
  out << FormatReplay(r);
  // A failed open leaves the stream in error as well, so this one check covers both opening and
  // writing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

// ---- the state ----

std::string GameStateText(const TForm1& form) {
  char buf[96];
  // This text is what gets hashed, so any change to its wording, fields or number format makes
  // existing recordings differ.
  std::string s = "screen " + std::to_string(CurrentScreen) + " level " + std::to_string(Level) +
                  " score " + std::to_string(Score) + " lives " + std::to_string(Lives) +
                  " bonuses " + std::to_string(form.BonusCollected) + "/" +
                  std::to_string(form.BonusTotal);
  if (form.Player) {
    // Positions are rounded to three decimals, so smaller differences do not show in the hash.
    std::snprintf(buf, sizeof buf, " diver %.3f,%.3f", double(form.Player->X),
                  double(form.Player->Y));
    s += buf;
  }
  s += " fish";
  // Fish appear in sprite list order, so a change of that order alters the hash even when no fish
  // has moved.
  for (int i = 0; i < form.OmegaSprite1.Count(); ++i) {
    const TSprite* f = form.OmegaSprite1.Items(i);
    if (!f || f->Name != "fish") continue;
    std::snprintf(buf, sizeof buf, " %.3f,%.3f", double(f->X), double(f->Y));
    s += buf;
  }
  return s;
}

// 32-bit FNV-1a: xor a byte in, then multiply, with unsigned wrap-around. Replay files store these
// values, so the algorithm has to stay as it is.
uint32_t StateHash(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// An unreadable file gives an empty string, while an empty file gives "811c9dc5", the hash's
// starting value.
std::string FileHash(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream all;
  all << in.rdbuf();
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", StateHash(all.str()));
  return hex;
}

// ---- the data ----

// Fixed sizes, so that a sample keeps its meaning whatever the shipped
// pictures become.
void WriteSampleGamePack() {
  struct P {
    const char* name;
    int tileW, tileH, tiles;
  };
  const P pictures[] = {
      {"vodolaz_str", 100, 90, 4}, {"vodolaz_up", 100, 90, 4},  {"vodolaz_down", 100, 90, 4},
      {"vodolaz_dance", 115, 115, 4}, {"vodolaz_dead", 100, 90, 1}, {"fish1", 45, 30, 9},
      {"kristal1", 30, 30, 6},     {"kristal2", 30, 30, 6},     {"kristal3", 30, 30, 6},
      {"kristal4", 30, 30, 6},     {"kristal5", 30, 30, 6},     {"kristal6", 30, 30, 6},
      {"money1", 30, 30, 6},       {"money2", 30, 30, 6},       {"ring", 40, 40, 1},         {"ground", 40, 40, 3},
      {"bonusstar", 8, 8, 1},      {"ballon", 8, 8, 1},         {"treeballon", 8, 8, 1},
      {"heart", 30, 26, 1},        {"panel", 800, 75, 1},       {"background", 200, 200, 1},
      {"scr_pause", 350, 90, 1},   {"scr_exitgame", 350, 240, 1}, {"scr_levcompl", 350, 240, 1},
      {"scr_gameover", 350, 240, 1}, {"scr_youlose", 350, 200, 1}, {"scr_endgame", 800, 600, 1},
      {"b_yes1", 100, 40, 2},      {"b_no1", 100, 40, 2},
  };
  std::vector<THarnessPicture> list;
  int i = 0;
  for (const P& p : pictures) {
    // The colour follows the place in the list, and the red byte wraps: i = 0 gives 40, i = 17
    // gives 261 - 256 = 5.
    const uint8_t c = uint8_t(40 + 13 * i++);
    list.push_back({p.name, p.tileW * p.tiles, p.tileH, p.tileW, p.tileH, RGBA(c, 200, 255 - c, 255)});
  }
  WriteOil("Data\\data2.oil", list);
}

namespace {

// A short swim: three crystals lying on a ground floor to the right of
// the diver, one fish patrolling above them.
void WriteCorridor(int level) {
  TLevelMap map{};
  map.XMax = 19;
  map.YMax = 13;
  map.CellW = map.CellH = 40;
  map.StartX = 80;
  map.StartY = 300;
  // XMax is the last column, not the count, so the loop fills 20 columns; at 40 each they span the
  // 800 of the picture. The bonuses go into row 9, next to this floor row.
  for (int x = 0; x <= map.XMax; ++x) map.TileLayer[x][10] = 1;
  for (int x : {5, 8, 11}) map.BonusLayer[x][9] = 40;
  TFishRec fish{};
  fish.Kind = 1;
  fish.StartX = 300;
  fish.StartY = 80;
  // Two points at the same height, x = 150 and x = 600, with the start at x = 300 between them.
  fish.PointCount = 2;
  fish.Points[0][0] = 150;
  fish.Points[0][1] = 80;
  fish.Points[1][0] = 600;
  fish.Points[1][1] = 80;
  fish.Speed = 1.5;
  WriteTextFile("Data\\data" + std::to_string(level) + ".vdata", EncodeLevelFile(map, 1, &fish));
}

// A further sample needs a writer and an entry here; its key is the name that follows "sample:" in
// a replay's data line.
const std::map<std::string, void (*)(int)>& Samples() {
  static const std::map<std::string, void (*)(int)> samples = {{"corridor", &WriteCorridor}};
  return samples;
}

void CopyFromRun(const std::string& runDir, const std::string& name) {
  const fs::path from = fs::path(runDir) / "Data" / name;
  if (!fs::exists(from)) throw std::runtime_error("no " + from.string());
  fs::create_directories("Data");
  fs::copy_file(from, fs::path("Data") / name, fs::copy_options::overwrite_existing);
}
}  // namespace

std::vector<std::string> SampleLevelNames() {
  std::vector<std::string> names;
  for (const auto& [name, writer] : Samples()) names.push_back(name);
  return names;
}

void PrepareReplayData(const TReplay& r, const std::string& runDir) {
  // A "run" replay needs the real packs and its own level file from the run directory; a missing
  // one throws. Any other source must name a sample.
  if (r.data == "run") {
    CopyFromRun(runDir, "data1.oil");
    CopyFromRun(runDir, "data2.oil");
    CopyFromRun(runDir, "data" + std::to_string(r.level) + ".vdata");
    return;
  }
  const std::string prefix = "sample:";
  auto it = Samples().end();
  // rfind from position 0 tests only the start of the string, so "sample:corridor" looks up
  // "corridor" and other text leaves it at end.
  if (r.data.rfind(prefix, 0) == 0) it = Samples().find(r.data.substr(prefix.size()));
  if (it == Samples().end()) throw std::runtime_error("unknown replay data " + r.data);
  WriteMenuFixturePack(".");
  WriteSampleGamePack();
  it->second(r.level);
}

// ---- recording and playing ----

TReplayRecorder::TReplayRecorder(const std::string& data, int level, int progress, uint32_t seed) {
  replay_.data = data;
  replay_.level = level;
  replay_.progress = progress;
  replay_.seed = seed;
  ResetUnitState();
  Application.Headless = true;
  form_ = Application.CreateMainForm<TForm1>();
  Application.ShowMainForm();
  // Straight from the logo into a new game at this level, as a stage
  // button would, without the intro's 400 frames.
  form_->HideScreen(CurrentScreen);
  form_->CurrentProgress = progress;
  Level = level;
  form_->PrepareNewGame();
  // Seeded after PrepareNewGame and just before the game screen is shown, so random numbers drawn
  // during set-up cannot shift the sequence the level sees.
  RandSeed(seed);
  form_->ShowScreen(ScreenGamePlay);
}

TReplayRecorder::~TReplayRecorder() { Application.Finish(); }

// Only notes the event under the number of the coming frame; the form receives it when Frame runs
// that frame.
void TReplayRecorder::KeyDown(int key) { replay_.keys.push_back({replay_.frames, true, key}); }
void TReplayRecorder::KeyUp(int key) { replay_.keys.push_back({replay_.frames, false, key}); }

namespace {
void SendKey(TForm1& form, const TReplayKey& k) {
  TInputEvent e{};
  e.kind = k.down ? TInputEvent::KeyDown : TInputEvent::KeyUp;
  e.key = k.key;
  form.Dispatch(e);
}
}  // namespace

// Per frame: send the keys noted for it, run the form's frame, then hash the outcome. With n above
// 1, keys noted just before the call reach only the first of those frames.
void TReplayRecorder::Frame(int n) {
  for (int i = 0; i < n; ++i) {
    for (const TReplayKey& k : replay_.keys)
      if (k.frame == replay_.frames) SendKey(*form_, k);
    form_->ProcessFrame(CurrentScreen);
    replay_.hashes.push_back(StateHash(GameStateText(*form_)));
    // Raised last, so the keys and the hash of this pass belong to the same number and
    // hashes.size() stays equal to frames.
    ++replay_.frames;
  }
}

const TReplay& TReplayRecorder::Result() {
  // Taken at the time of the call, so call it after the last frame. The reference lives only as
  // long as the recorder.
  replay_.endState = GameStateText(*form_);
  return replay_;
}

// Plays the stored keys through a new recorder with the same level, progress and seed. The result
// is copied out before the recorder's destructor finishes the application.
TReplay Rerecord(const TReplay& r) {
  TReplayRecorder rec(r.data, r.level, r.progress, r.seed);
  size_t next = 0;
  for (int f = 0; f < r.frames; ++f) {
    for (; next < r.keys.size() && r.keys[next].frame == f; ++next)
      (r.keys[next].down ? rec.KeyDown(r.keys[next].key) : rec.KeyUp(r.keys[next].key));
    rec.Frame();
  }
  TReplay out = rec.Result();
  out.levelHash = r.levelHash;  // the keys were found on that level file
  return out;
}

// Returns an empty string when the replay matches, otherwise a description of the first
// difference. It expects r.hashes to hold an entry for each frame, as ParseReplay ensures.
std::string PlayBack(const TReplay& r) {
  const TReplay now = Rerecord(r);
  for (int f = 0; f < r.frames; ++f) {
    if (now.hashes[f] == r.hashes[f]) continue;
    // Run again up to that frame, to show the state where it parted.
    TReplay upTo = r;
    // Frame f itself has to run, hence f + 1: a difference at frame 0 replays one frame. Keys of
    // later frames are never reached.
    upTo.frames = f + 1;
    const std::string state = Rerecord(upTo).endState;
    char hex[40];
    std::snprintf(hex, sizeof hex, " (recorded %08x, now %08x)", r.hashes[f], now.hashes[f]);
    return "the state parted at frame " + std::to_string(f) + hex + ": now " + state;
  }
  // With zero frames the loop above compares nothing, and this is the only check left.
  if (now.endState != r.endState)
    return "the end state differs: recorded \"" + r.endState + "\", now \"" + now.endState + "\"";
  return {};
}
