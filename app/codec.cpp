/*
 * Turns text into symbols of the alphabet and back by way of strings of '0' and '1' characters.
 * Lookup tables, built on first use, expand each input character to its bits; the way out cuts the
 * bit string into groups of eight or five and turns each into a byte or a symbol. Bits run highest
 * first throughout, so the tables and the group readers must keep to the same order.
 */
#include "app/codec.h"

#include <algorithm>

// A character's position gives its five-bit value, so reordering changes what existing strings
// decode to. The 32 characters must stay distinct, as each is a key of the symbol table.
const char Alphabet[33] = "K3M9Q1T7W5Z2B8D4F6H0JLNPRSVXACEG";

void BitStrToByte(uint8_t& b, const std::string& s) {
  b = 0;
  for (int i = 1; i <= 8; ++i)
    if (i <= int(s.size()) && s[i - 1] == '1') b |= uint8_t(1u << (8 - i));
}

// "00010" gives 2 + 1 = 3, the position of 'M'; callers subtract 1 to index Alphabet.
void BitStrToSymbolIndex(int& n, const std::string& s) {
  n = 0;
  const int len = std::min<int>(5, int(s.size()));
  for (int i = 1; i <= len; ++i)
    if (s[i - 1] != '0') n |= 1 << (5 - i);
  n += 1;
}

namespace {
std::string BitsOf(unsigned v, int width) {
  std::string s(width, '0');
  for (int i = 0; i < width; ++i)
    if (v & (1u << (width - 1 - i))) s[i] = '1';
  return s;
}

const std::array<std::string, 256>& ByteTable() {
  static const std::array<std::string, 256> t = [] {
    std::array<std::string, 256> a;
    InitByteBitTable(a);
    return a;
  }();
  return t;
}

const std::array<std::string, 256>& SymbolTable() {
  static const std::array<std::string, 256> t = [] {
    std::array<std::string, 256> a;
    InitSymbolBitTable(a);
    return a;
  }();
  return t;
}

// The zeros go in front: 'A' (01000001) becomes 0001000001 and so encodes as "M3".
std::string PadLeft(const std::string& bits, size_t unit) {
  const size_t rem = bits.size() % unit;
  return rem == 0 ? bits : std::string(unit - rem, '0') + bits;
}
}  // namespace

void InitByteBitTable(std::array<std::string, 256>& table) {
  for (unsigned v = 0; v < 256; ++v) {
    const std::string s = BitsOf(v, 8);
    uint8_t b = 0;
    BitStrToByte(b, s);
    table[b] = s;
  }
}

// Characters outside the alphabet, lower-case letters among them, keep an empty entry and add no
// bits when decoded.
void InitSymbolBitTable(std::array<std::string, 256>& table) {
  for (auto& e : table) e.clear();
  for (unsigned v = 0; v < 32; ++v) {
    const std::string s = BitsOf(v, 5);
    int p = 0;
    BitStrToSymbolIndex(p, s);
    table[uint8_t(Alphabet[p - 1])] = s;
  }
}

// The tables are built once: the same results as building them per call.
std::string BytesToBitStr(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 8);
  for (unsigned char c : text) out += ByteTable()[c];
  return out;
}

std::string SymbolsToBitStr(const std::string& symbols) {
  std::string out;
  out.reserve(symbols.size() * 5);
  for (unsigned char c : symbols) out += SymbolTable()[c];
  return out;
}

std::string BitStrToBytes(const std::string& bits) {
  if (bits.empty()) return {};
  const std::string b = PadLeft(bits, 8);
  std::string out;
  out.reserve(b.size() / 8);
  for (size_t i = 0; i < b.size(); i += 8) {
    uint8_t v = 0;
    BitStrToByte(v, b.substr(i, 8));
    out += char(v);
  }
  return out;
}

std::string BitStrToSymbols(const std::string& bits) {
  const std::string b = PadLeft(bits, 5);
  std::string out;
  out.reserve(b.size() / 5);
  for (size_t i = 0; i < b.size(); i += 5) {
    int n = 0;
    BitStrToSymbolIndex(n, b.substr(i, 5));
    out += Alphabet[n - 1];
  }
  return out;
}
