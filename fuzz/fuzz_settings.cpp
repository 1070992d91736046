// "Config.cfg" reader: any bytes are read without a fault of the program,
// every value lands within its limits, and what a save writes of it reads
// back without a word as the same state.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/unit_zq.h"
#include "engine/cp1251.h"

namespace {
TConfigValues StartValues() {
  TConfigValues v;
  for (int i = 1; i <= 10; ++i) {
    v.HighScores[i].Rank = std::to_string(i);
    v.HighScores[i].Name = Rus("Ксюр");
    // Slots count from 1, and scores fall in steps of 100: i = 1 gives 1000, i = 10 gives 100.
    v.HighScores[i].Score = std::to_string(1100 - 100 * i);
  }
  return v;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckLimits(const TConfigValues& v) {
  Check(v.Volume >= 0 && v.Volume <= 6);
  Check(v.ProfileCount >= 0 && v.ProfileCount <= 10);
  // With no profiles the bound becomes max(0, 1) = 1, so the index must then be 0.
  Check(v.CurrentProfile >= 0 && v.CurrentProfile < std::max(v.ProfileCount, 1));
  // Slots past ProfileCount are checked too, so unused ones must also hold a progress of 1..10.
  for (const TProfile& p : v.Profiles) Check(p.Progress >= 1 && p.Progress <= 10);
}

// Compares the state a save has to preserve. Rank is left out, and so are profile slots at or
// beyond ProfileCount.
bool Same(const TConfigValues& a, const TConfigValues& b) {
  if (a.FullScreen != b.FullScreen || a.Music != b.Music || a.Volume != b.Volume ||
      a.ExtraText != b.ExtraText || a.PlayerName != b.PlayerName ||
      a.ProfileCount != b.ProfileCount || a.CurrentProfile != b.CurrentProfile)
    return false;
  for (int i = 1; i <= 10; ++i)
    if (a.HighScores[i].Name != b.HighScores[i].Name || a.HighScores[i].Score != b.HighScores[i].Score)
      return false;
  for (int p = 0; p < a.ProfileCount; ++p)
    if (a.Profiles[p].Name != b.Profiles[p].Name || a.Profiles[p].Progress != b.Profiles[p].Progress)
      return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Both parses get the same starting values, so a difference between them can only come from the
  // text.
  static const TConfigValues start = StartValues();
  const TConfigRead first = ParseConfig(std::string(reinterpret_cast<const char*>(data), size), start);
  CheckLimits(first.values);
  Check(first.damaged == !first.message.empty());

  const std::string saved = FormatConfig(first.values);
  const TConfigRead second = ParseConfig(saved, start);
  Check(!second.damaged && second.message.empty());
  Check(Same(first.values, second.values));
  // Saving must be stable as well: a second save has to match the first byte for byte, even in
  // fields that Same ignores.
  Check(FormatConfig(second.values) == saved);
  return 0;
}
