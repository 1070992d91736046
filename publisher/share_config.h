// The exit screen's description "wdata\config.ini": its line reader and the
// description it yields. Pure: no pictures, no form; whether a named file
// exists is asked of the caller.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Reads a description line by line, each line once and in order. The first
// failure makes the description invalid for good; after it nothing is read.
class TShareConfigReader {
 public:
  explicit TShareConfigReader(const std::string& bytes);
  bool Valid = true;
  // The next line as count integers into values. The end of the file, an
  // invalid description or an empty line leave values as they are; a missing
  // or unreadable number gives 0. Each makes the description invalid.
  void ReadIntegers(int* values, int count);
  // The next line without its leading blanks; the end of the file gives ""
  // and makes the description invalid.
  std::string ReadText();

 private:
  bool NextLine(std::string& line);
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

// One integer as the description writes it: decimal with an optional sign,
// or hexadecimal after "$" or "0x". False when the text is no 32-bit integer.
bool ParseDescriptionInteger(const std::string& text, int& value);

// One button as its lines describe it; rectangles are X, Y, W, H.
struct TShareButtonLines {
  int Hover[4] = {}, Normal[4] = {}, Disabled[4] = {};
  std::string NormalFile, HoverFile, DisabledFile, Target;
};

struct TShareDescription {
  bool Valid = false;
  int ButtonCount = 0;
  std::string BackgroundFile;
  // The buttons whose lines were all read, in file order; with a valid
  // description every one of the ButtonCount buttons.
  std::vector<TShareButtonLines> Buttons;
  int CountX = 0, CountY = 0;
  int Countdown = 0;        // frames: (S - 1) x 100
  int ColorR = 0, ColorG = 0, ColorB = 0;
  bool CustomFontSize = false;
  int FontSize = 0;
};

// The target of the exit button.
inline const char* const kExitTarget = "exit";

// Reads a whole description. fileExists is asked about every file that must
// exist, as its line is read; an empty name counts as missing.
TShareDescription ReadShareDescription(const std::string& bytes,
                                       const std::function<bool(const std::string&)>& fileExists);

// The countdown's number for C frames left; 0 when none is shown.
int CountdownNumber(int framesLeft);
// The automatic font size for an exit button of the given normal height.
int AutomaticFontSize(int normalHeight);
