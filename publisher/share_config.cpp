/*
 * Parses the line-based description of the share screen and holds the formulas for its countdown
 * number and font size. The reader splits the bytes into lines once and hands them out in order.
 * The first missing or malformed item clears Valid, after which NextLine refuses every read, so
 * callers may read several items and check once. ReadShareDescription depends on a fixed line
 * order, with the exit button last among the buttons.
 */
#include "publisher/share_config.h"

#include <climits>
#include <cmath>

namespace {
std::string WithoutLeadingBlanks(const std::string& s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : s.substr(i);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A text line naming a file that must exist; false once the description failed.
bool Required(TShareConfigReader& in, std::string& name,
              const std::function<bool(const std::string&)>& fileExists) {
  // After an earlier failure this reads an empty name, and the test of Valid keeps fileExists from
  // being called.
  name = in.ReadText();
  if (in.Valid && (name.empty() || !fileExists(name))) in.Valid = false;
  return in.Valid;
}
}  // namespace

TShareConfigReader::TShareConfigReader(const std::string& bytes) {
  // Lines end at LF, CR LF or a lone CR; a last line needs no line end.
  std::string line;
  // Tells an unfinished last line from a finished one, so a closing line end adds no empty line.
  bool pending = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\n' || c == '\r') {
      lines_.push_back(line);
      line.clear();
      pending = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
      pending = true;
    }
  }
  if (pending) lines_.push_back(line);
}

bool TShareConfigReader::NextLine(std::string& line) {
  if (!Valid || next_ >= lines_.size()) {
    Valid = false;
    return false;
  }
  line = lines_[next_++];
  return true;
}

std::string TShareConfigReader::ReadText() {
  std::string line;
  if (!NextLine(line)) return {};
  return WithoutLeadingBlanks(line);
}

// Without a line the values stay untouched; a bad number becomes 0. Either way Valid turns false.
// Numbers beyond count are ignored.
void TShareConfigReader::ReadIntegers(int* values, int count) {
  std::string line;
  if (!NextLine(line)) return;
  line = WithoutLeadingBlanks(line);
  if (line.empty()) {
    Valid = false;
    return;
  }
  // Numbers are separated by exactly one blank: two blanks make an empty number.
  size_t pos = 0;
  for (int i = 0; i < count; ++i) {
    std::string number;
    // For "5 7" pos goes 0, 2, 4; a third number would start past the end, stay empty and fail to
    // parse.
    if (pos <= line.size()) {
      size_t end = line.find(' ', pos);
      if (end == std::string::npos) end = line.size();
      number = line.substr(pos, end - pos);
      pos = end + 1;
    }
    int v = 0;
    if (ParseDescriptionInteger(number, v)) {
      values[i] = v;
    } else {
      values[i] = 0;
      Valid = false;
    }
  }
}

bool ParseDescriptionInteger(const std::string& text, int& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    int d = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (d < 0) return false;
    v = v * (hex ? 16 : 10) + d;
    // Checked at each digit, so v stays within 32 bits before the next multiplication and the long
    // long cannot overflow, however long the text.
    if (v > 0xFFFFFFFFLL) return false;
  }
  if (hex) {
    // Hexadecimal spells the 32 bits themselves: $FFFFFFFF is -1.
    long long bits = negative ? -v : v;
    value = int(int32_t(uint32_t(uint64_t(bits) & 0xFFFFFFFFu)));
    return true;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  value = int(v);
  return true;
}

TShareDescription ReadShareDescription(const std::string& bytes,
                                       const std::function<bool(const std::string&)>& fileExists) {
  // Early returns hand back a partly filled description; its Valid takes the reader's state only
  // at the very end.
  TShareDescription d;
  TShareConfigReader in(bytes);
  int v[4] = {};
  in.ReadIntegers(v, 1);
  d.ButtonCount = v[0];
  if (!Required(in, d.BackgroundFile, fileExists)) return d;

  // Buttons count from 1 so that the last is the exit button, the one with its own disabled
  // rectangle and picture. A count of zero or less reads none.
  for (int k = 1; k <= d.ButtonCount; ++k) {
    TShareButtonLines b;
    const bool exitButton = k == d.ButtonCount;
    in.ReadIntegers(b.Hover, 4);
    in.ReadIntegers(b.Normal, 4);
    if (exitButton) in.ReadIntegers(b.Disabled, 4);
    if (!in.Valid) return d;
    if (!Required(in, b.NormalFile, fileExists) || !Required(in, b.HoverFile, fileExists))
      return d;
    if (exitButton) {
      if (!Required(in, b.DisabledFile, fileExists)) return d;
      b.Target = kExitTarget;
    } else {
      if (!Required(in, b.Target, fileExists)) return d;
      // A link button has no disabled picture of its own.
      for (int i = 0; i < 4; ++i) b.Disabled[i] = b.Normal[i];
      b.DisabledFile = b.NormalFile;
    }
    d.Buttons.push_back(b);
  }

  in.ReadIntegers(v, 2);
  d.CountX = v[0];
  d.CountY = v[1];
  in.ReadIntegers(v, 1);
  // Held to 32 bits: a huge S must not wrap round to a countdown that never ends.
  long long frames = (static_cast<long long>(v[0]) - 1) * 100;
  d.Countdown = int(frames > INT_MAX ? INT_MAX : frames < INT_MIN ? INT_MIN : frames);
  in.ReadIntegers(v, 3);
  d.ColorR = v[0];
  d.ColorG = v[1];
  d.ColorB = v[2];
  // The match is exact: other case or a trailing blank counts as false, and then no size line is
  // read.
  d.CustomFontSize = in.ReadText() == "TRUE";
  if (d.CustomFontSize) {
    in.ReadIntegers(v, 1);
    d.FontSize = v[0];
  }
  d.Valid = in.Valid;
  return d;
}

int CountdownNumber(int framesLeft) {
  if (framesLeft <= 0) return 0;
  // The integer divisions change the number at 90, 190, 290 and so on: 300 and 290 give 4, 289
  // gives 3, and 89 down to 1 give 1.
  return ((framesLeft / 10) + 1) / 10 + 1;
}

int AutomaticFontSize(int normalHeight) {
  // Halves go to the even neighbour, as the original's rounding did.
  return int(std::nearbyint(0.6 * normalHeight));
}
