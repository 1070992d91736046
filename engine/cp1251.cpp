/*
 * Converts text between CP1251 and UTF-8, with Unicode code points as the step between. Towards
 * UTF-8 each byte maps by table or offset to a code point, which is then encoded; the other way,
 * sequences are decoded and looked up in a reverse map built from that same forward mapping, so
 * the two directions agree. Input that is malformed or outside the code page becomes '?' and never
 * stops a conversion.
 */
#include "engine/cp1251.h"

#include <cstdint>
#include <unordered_map>

namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in
// order. 0x98 has no character in the code page: it stands for U+0098 so
// that every byte survives a round trip.
constexpr uint16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

uint32_t ByteToCodePoint(uint8_t b) {
  if (b < 0x80) return b;
  if (b < 0xC0) return kHigh[b - 0x80];
  return 0x0410 + (b - 0xC0);
}

const std::unordered_map<uint32_t, char>& ReverseTable() {
  static const std::unordered_map<uint32_t, char> table = [] {
    std::unordered_map<uint32_t, char> t;
    // ASCII is left out, so callers must handle code points below 0x80 themselves.
    for (int b = 0x80; b < 0x100; ++b) t[ByteToCodePoint(uint8_t(b))] = char(b);
    return t;
  }();
  return table;
}

// Three bytes are enough here: the highest code point in the table is 0x2122. 0x20AC gives E2 82
// AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; a malformed one yields -1 and skips a byte.
int64_t NextCodePoint(std::string_view s, size_t& i) {
  uint8_t c = uint8_t(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int len = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  // The 3-byte test above also matches 0xF8..0xFF, which can't start a sequence.
  if (c >= 0xF8) len = 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return -1;
  }
  // Keeps the lead byte's payload bits: D0 9F gives 0x10, then 0x10 << 6 | 0x1F = 0x41F.
  uint32_t cp = c & (0xFF >> (len + 1));
  for (int k = 1; k < len; ++k) {
    uint8_t cc = uint8_t(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so a valid character right after a cut-off one is still
      // read.
      ++i;
      return -1;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms (E0 80 AF would give 0x2F), surrogates and values past Unicode's end.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += len;
  return cp;
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto& rev = ReverseTable();
  for (size_t i = 0; i < utf8.size();) {
    int64_t cp = NextCodePoint(utf8, i);
    if (cp >= 0 && cp < 0x80) {
      out += char(cp);
      continue;
    }
    auto it = cp < 0 ? rev.end() : rev.find(uint32_t(cp));
    out += it == rev.end() ? '?' : it->second;
  }
  return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (char c : cp1251) AppendUtf8(out, ByteToCodePoint(uint8_t(c)));
  return out;
}

std::vector<std::string_view> SplitUtf8(std::string_view utf8) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = 1;
    while (i + n < utf8.size() && (uint8_t(utf8[i + n]) & 0xC0) == 0x80) ++n;
    // The pieces point into the caller's buffer, which must outlive them.
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}
