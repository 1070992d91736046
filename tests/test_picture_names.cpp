// Every picture the code looks up by name is listed in a picture table, and
// every tile it names exists: a typo would otherwise ship as a picture that
// never shows. The look-ups are found in the source of app/, game/ and
// publisher/ at the calls that take a picture name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/menu_fixture.h"

namespace fs = std::filesystem;

namespace {

// A call that takes a picture name, and the tile it is sure to draw.
struct TShape {
  const char* callee;   // matched as a whole name before "("
  int nameArg;          // the argument holding the name
  int tileArg = -1;     // an argument holding a tile index (default 0)
  int fixedTile = -1;   // a tile the call always uses
};

const TShape kShapes[] = {
    {"ImageList.Find", 0},  {"FindMenuImage", 0}, {"FindGameImage", 0},
    {"AddButton", 0, -1, 1},  // normal and mouse-over tiles
    {"AddEditBox", 0},      {"AddPanel", 0},      {"DrawBack", 0, 3},
    {"DrawGreyed", 1, -1, 2}, {"SetAvailable", 2, -1, 2},
    {"TMenuScreen", 4},     {"TGameMenuScreen", 4},
};

struct TLookUp {
  std::string file;
  int line = 0;
  std::string callee, name;
  int tile = -1;  // -1: none named
};

// The source with comments blanked (line breaks kept) and everything else
// as it stands; in *bare the contents of string literals are blanked too.
std::string WithoutComments(const std::string& s, std::string* bare) {
  std::string out = s;
  *bare = s;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"' || s[i] == '\'') {
      const char q = s[i];
      for (++i; i < s.size() && s[i] != q && s[i] != '\n'; ++i) {
        (*bare)[i] = ' ';
        if (s[i] == '\\' && i + 1 < s.size()) (*bare)[++i] = ' ';
      }
    } else if (s.compare(i, 2, "//") == 0) {
      for (; i < s.size() && s[i] != '\n'; ++i) out[i] = (*bare)[i] = ' ';
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t end = s.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? s.size() : end + 2;
      for (; i < stop; ++i)
        if (s[i] != '\n') out[i] = (*bare)[i] = ' ';
      --i;
    }
  }
  return out;
}

// The arguments of the call whose "(" is at open, split at top-level commas.
std::vector<std::string> Arguments(const std::string& s, size_t open) {
  std::vector<std::string> args(1);
  int depth = 0;
  for (size_t i = open + 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      const size_t start = i;
      for (++i; i < s.size() && s[i] != c; ++i)
        if (s[i] == '\\') ++i;
      args.back() += s.substr(start, i - start + 1);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) {
      args.emplace_back();
      continue;
    }
    args.back() += c;
  }
  return args;
}

std::vector<std::string> Literals(const std::string& text) {
  std::vector<std::string> out;
  static const std::regex literal("\"((?:[^\"\\\\]|\\\\.)*)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), literal);
       it != std::sregex_iterator(); ++it)
    if (!(*it)[1].str().empty()) out.push_back((*it)[1].str());
  return out;
}

// The brace initialiser of a table defined in the file, as "kName[...] = {...}".
std::string TableBody(const std::string& code, const std::string& table) {
  const std::regex def("\\b" + table + "\\s*\\[[^\\]]*\\]\\s*=\\s*\\{");
  std::smatch m;
  if (!std::regex_search(code, m, def)) return {};
  size_t i = size_t(m.position(0) + m.length(0)), start = i;
  for (int depth = 1; i < code.size() && depth > 0; ++i) {
    if (code[i] == '"') {
      for (++i; i < code.size() && code[i] != '"'; ++i)
        if (code[i] == '\\') ++i;
    } else if (code[i] == '{') {
      ++depth;
    } else if (code[i] == '}') {
      --depth;
    }
  }
  return code.substr(start, i - start);
}

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The picture look-ups of one source file. A name given by a table of the
// file ("kPictures[page]") stands for every name in that table; a name passed
// on from a parameter is checked where the literal is written.
std::vector<TLookUp> LookUpsOf(const std::string& file, const std::string& source) {
  std::string bare;
  const std::string code = WithoutComments(source, &bare);
  std::vector<TLookUp> out;
  for (const TShape& shape : kShapes) {
    const std::string callee = shape.callee;
    for (size_t at = bare.find(callee); at != std::string::npos; at = bare.find(callee, at + 1)) {
      const bool whole = (at == 0 || !(std::isalnum(uint8_t(code[at - 1])) || code[at - 1] == '_'));
      size_t open = at + callee.size();
      while (open < code.size() && std::isspace(uint8_t(code[open]))) ++open;
      if (!whole || open >= code.size() || code[open] != '(') continue;
      const std::vector<std::string> args = Arguments(code, open);
      if (int(args.size()) <= shape.nameArg) continue;
      const std::string& arg = args[shape.nameArg];
      std::vector<std::string> names = Literals(arg);
      if (names.empty()) {
        static const std::regex indexed("\\b(k[A-Za-z0-9_]*)\\s*\\[");
        std::smatch m;
        if (std::regex_search(arg, m, indexed)) names = Literals(TableBody(code, m[1].str()));
      }
      int tile = shape.fixedTile;
      if (shape.tileArg >= 0) {
        tile = 0;
        if (int(args.size()) > shape.tileArg) {
          const std::string t = Trimmed(args[shape.tileArg]);
          tile = !t.empty() && std::all_of(t.begin(), t.end(), ::isdigit) ? std::stoi(t) : -1;
        }
      }
      const int line = int(std::count(code.begin(), code.begin() + long(at), '\n')) + 1;
      for (const std::string& n : names) out.push_back({file, line, callee, n, tile});
    }
  }
  return out;
}

// What is wrong with a look-up, or "" when the tables list it.
std::string Fault(const TLookUp& l) {
  const TFixturePicture* row = nullptr;
  if (!TableOf(l.name, &row)) return "\"" + l.name + "\" is in no picture table";
  if (l.tile >= row->tiles)
    return "\"" + l.name + "\" has " + std::to_string(row->tiles) + " tiles, tile " +
           std::to_string(l.tile) + " is asked for";
  return {};
}

std::string Where(const TLookUp& l) {
  return l.file + ":" + std::to_string(l.line) + ": " + l.callee;
}

}  // namespace

TEST(PictureNames, TheScanFindsNamesAtEveryShapeAndThroughTables) {
  const std::string source = R"(
    // AddButton("in_a_comment", 0, 0, nullptr);
    /* DrawBack("in_a_block",
       0, 0); */
    const char* url = "http://example/AddPanel(";
    static const char* const kPictures[3] = {"", "scr_help", "scr_help9"};
    void F() {
      Buttons[0] = AddButton("b_ok", 343, 390, &TForm1::OnEnterNameOkClick);
      DrawBack("mainback", 0, 0, 2);
      DrawBack ( "b_logo" , f(1, 2), 3, pattern );
      DrawGreyed(Buttons[1], "bar");
      auto* p = new TMenuScreen(&OmegaSprite1, x, y, 20, on ? "light1" : "light3", "name", 255, true);
      f.OmegaImageList1.ImageList.Find(kPictures[page]);
      MyAddButton("not_a_look_up");
      TImageListItem* item = list->ImageList.Find(image);
    }
  )";
  std::vector<std::string> found, faults;
  for (const TLookUp& l : LookUpsOf("x.cpp", source)) {
    found.push_back(l.callee + " " + l.name + " " + std::to_string(l.tile) + " @" +
                    std::to_string(l.line));
    if (!Fault(l).empty()) faults.push_back(l.name);
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "AddButton b_ok 1 @8", "DrawBack b_logo -1 @10", "DrawBack mainback 2 @9",
                       "DrawGreyed bar 2 @11", "ImageList.Find scr_help -1 @13",
                       "ImageList.Find scr_help9 -1 @13", "TMenuScreen light1 -1 @12",
                       "TMenuScreen light3 -1 @12"}));
  // mainback has two tiles; bar has two, so no tile 2; the others are unlisted.
  std::sort(faults.begin(), faults.end());
  EXPECT_EQ(faults, (std::vector<std::string>{"bar", "light3", "mainback", "scr_help9"}));
}

TEST(PictureNames, EveryPictureTheCodeLooksUpIsListedWithTheTilesItUses) {
  std::vector<fs::path> files;
  for (const char* dir : {"app", "game", "publisher"}) {
    const fs::path root = fs::path(KV_SOURCE_DIR) / dir;
    if (!fs::exists(root)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
        files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> seen;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string shown = fs::relative(f, KV_SOURCE_DIR).string();
    for (const TLookUp& l : LookUpsOf(shown, text.str())) {
      seen.push_back(l.name);
      const std::string fault = Fault(l);
      EXPECT_TRUE(fault.empty()) << Where(l) << ": " << fault;
    }
  }
  // The scan reads the real call sites: the main menu's first button, a
  // panel, a sprite and a table-driven look-up are among what it found.
  for (const char* name : {"b_stgame", "scr_opt", "mousecursor", "scr_help3", "b9", "bm_enter"})
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), name) != seen.end())
        << "no look-up of " << name << " found: the scan missed a call shape";
}

class PictureTableReader : public HeadlessTest {};

TEST_F(PictureTableReader, ReadsRowsAndRefusesMalformedOnesByFileAndLine) {
  WriteTextFile("good.tsv", "# name\tw\th\ttiles\tT\n\nmainback\t800\t600\t2\t0\r\nb_ok\t114\t40\t3\t1\n");
  const std::vector<TFixturePicture> rows = ReadPictureTable("good.tsv");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "mainback");
  EXPECT_EQ(rows[0].tiles, 2);
  EXPECT_FALSE(rows[0].transparent);
  EXPECT_EQ(rows[1].tileW, 114);
  EXPECT_TRUE(rows[1].transparent);

  const struct {
    const char* text;
    const char* message;
  } bad[] = {
      {"b_ok\t114\t40\t3\n", "bad.tsv:1: five tab-separated columns"},
      {"# c\nb_ok\t114\t4O\t3\t1\n", "bad.tsv:2: '4O' is not a number"},
      {"b_ok\t114\t40\t0\t1\n", "bad.tsv:1: a name, positive sizes"},
      {"b_ok\t114\t40\t3\t2\n", "bad.tsv:1: a name, positive sizes"},
      {"b_ok\t114\t40\t3\t1\nb_ok\t1\t1\t1\t1\n", "bad.tsv:2: b_ok is listed twice"},
  };
  for (const auto& c : bad) {
    WriteTextFile("bad.tsv", c.text);
    try {
      ReadPictureTable("bad.tsv");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ReadPictureTable("missing.tsv"), std::runtime_error);
}
