// The local table of the ten best scores.
#include <cstdlib>

#include "app/unit_zq.h"
#include "engine/cp1251.h"

void TForm1::ResetHighScores() {
  for (int i = 1; i <= 10; ++i) {
    HighScores[i].Rank = std::to_string(i);
    HighScores[i].Name = Rus("Ксюр");
    HighScores[i].Score = std::to_string(1100 - 100 * i);
  }
}

namespace {
// Only a damaged settings file gives a row a score that is no number; such a
// row counts as 0, so the insertion never stops half-way.
long long ScoreValue(const std::string& s) {
  if (s.empty()) return 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  return (end && *end == '\0') ? v : 0;
}
}  // namespace

bool TForm1::InsertHighScore(const std::string& name, int score) {
  int place = 0;
  for (int i = 1; i <= 10; ++i) {
    if (ScoreValue(HighScores[i].Score) <= score) {
      place = i;
      break;
    }
  }
  if (place == 0) return false;
  for (int j = 9; j >= place; --j) {
    HighScores[j + 1].Name = HighScores[j].Name;
    HighScores[j + 1].Score = HighScores[j].Score;
  }
  HighScores[place].Name = name;
  HighScores[place].Score = std::to_string(score);
  return true;
}
