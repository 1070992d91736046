// The unit's variables: their one reset and their text digest.
#include <sstream>

#include "app/unit_zq.h"
#include "engine/cp1251.h"

TUnitState Unit;

void ResetUnitState() { Unit = TUnitState{}; }

namespace {
// A CP1251 text on one line: UTF-8, with backslashes and line breaks escaped.
std::string OneLine(const std::string& cp1251) {
  std::string out;
  for (char c : Cp1251ToUtf8(cp1251)) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

void Put(std::ostream& o, uint8_t v) { o << int(v); }
void Put(std::ostream& o, int v) { o << v; }
void Put(std::ostream& o, bool v) { o << (v ? "true" : "false"); }
// For the game's fractional variables, which join the list later.
[[maybe_unused]] void Put(std::ostream& o, double v) { o << v; }
void Put(std::ostream& o, const std::string& v) { o << OneLine(v); }
void Put(std::ostream& o, const void* v) { o << (v ? "set" : "null"); }
void Put(std::ostream& o, const TKeyTable& keys) {
  const char* sep = "";
  for (int k = 0; k < 256; ++k)
    if (keys[k]) {
      o << sep << k;
      if (keys[k] != 1) o << ':' << int(keys[k]);
      sep = ",";
    }
}
void Put(std::ostream& o, const THighScoreTable& rows) {
  for (size_t i = 1; i < rows.size(); ++i)
    o << (i > 1 ? ";" : "") << OneLine(rows[i].Rank) << '|' << OneLine(rows[i].Name) << '|'
      << OneLine(rows[i].Score);
}
void Put(std::ostream& o, const TFishTable& fish) {
  for (size_t i = 0; i < fish.size(); ++i) {
    const TFishRec& f = fish[i];
    o << (i ? ";" : "") << f.Kind << ',' << f.StartX << ',' << f.StartY << ',' << f.Speed << ','
      << f.PointCount;
    for (const auto& p : f.Points) o << ',' << p[0] << ',' << p[1];
  }
}
}  // namespace

std::string UnitStateDigest() {
  std::ostringstream o;
  o.precision(17);  // doubles read back exactly
#define KV_UNIT_DIGEST(type, name, start) \
  o << #name "=";                         \
  Put(o, Unit.name);                      \
  o << '\n';
  KV_UNIT_VARIABLES(KV_UNIT_DIGEST)
#undef KV_UNIT_DIGEST
  return o.str();
}
