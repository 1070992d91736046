// The text codec: 8-bit text to symbols of five bits and back.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <set>
#include <string>

#include "app/codec.h"
#include "engine/cp1251.h"

namespace {

// Checks the codec step by step and as a whole. Encoding turns each byte into eight '0' or '1'
// characters and cuts them into groups of five, one Alphabet symbol each; decoding goes the other
// way. Both directions fill up with zeros on the left, so a text whose length is not a multiple of
// five comes back behind one extra code 0. Symbol values here run from 0 to 31, while
// BitStrToSymbolIndex counts positions from 1 to 32.
std::string Sym(int value) { return std::string(1, Alphabet[value]); }

TEST(TextCodec, AlphabetIsThirtyTwoPrintableSymbols) {
  std::set<char> seen;
  for (int i = 0; i < 32; ++i) {
    const unsigned char c = static_cast<unsigned char>(Alphabet[i]);
    EXPECT_TRUE(std::isdigit(c) || std::isupper(c)) << "position " << i + 1 << ": " << c;
    seen.insert(Alphabet[i]);
  }
  // A repeated symbol would shrink the set, and decoding could not tell its two values apart.
  EXPECT_EQ(seen.size(), 32u) << "every symbol must stand for one value only";
  EXPECT_EQ(Alphabet[32], '\0') << "the table ends after position 32";
}

TEST(TextCodec, AbcOnTheBitLevel) {
  const std::string bits = BytesToBitStr("abc");
  EXPECT_EQ(bits, "011000010110001001100011");

  // One fill bit in front, then the groups 00110 00010 11000 10011 00011.
  const std::string encoded = BitStrToSymbols(bits);
  EXPECT_EQ(encoded, Sym(6) + Sym(2) + Sym(24) + Sym(19) + Sym(3));
  EXPECT_EQ(EncodeText("abc"), encoded);

  const std::string back = SymbolsToBitStr(encoded);
  EXPECT_EQ(back, "0" + bits);
  // The 25 bits get seven more zeros to make four bytes, and the first byte is then 0. The length
  // is spelled out because a plain literal would end at that zero.
  EXPECT_EQ(BitStrToBytes(back), std::string("\0abc", 4));
}

TEST(TextCodec, FillBitsAndSymbolCountFollowTheLengthModFive) {
  struct Case {
    int n;
    int fillBits;
    // For n = 4 there are 32 bits; 3 fill bits make 35, which is 7 symbols.
    size_t symbols;
  } cases[] = {{1, 2, 2},  {2, 4, 4},   {3, 1, 5},   {4, 3, 7},  {5, 0, 8},  {6, 2, 10},
               {7, 4, 12}, {8, 1, 13}, {9, 3, 15}, {10, 0, 16}, {13, 1, 21}};
  // Latin letters and Cyrillic bytes, whose top bit is set.
  for (const Case& c : cases) {
    for (const bool cyrillic : {false, true}) {
      SCOPED_TRACE(std::to_string(c.n) + (cyrillic ? " cyrillic" : " latin"));
      std::string text;
      for (int i = 0; i < c.n; ++i)
        text += cyrillic ? char(0xC0 + i * 3) : char('a' + (i * 7) % 26);
      const std::string encoded = EncodeText(text);
      ASSERT_EQ(encoded.size(), c.symbols);
      const std::string bits = SymbolsToBitStr(encoded);
      EXPECT_EQ(bits, std::string(size_t(c.fillBits), '0') + BytesToBitStr(text))
          << "the fill goes on the left, before the first data bit";
      // Decoding those 35 bits adds 5 more zeros, and 3 + 5 = 8 gives the extra leading byte. When
      // n is a multiple of five neither side adds anything.
      const std::string decoded = DecodeText(encoded);
      if (c.n % 5 == 0)
        EXPECT_EQ(decoded, text);
      else
        EXPECT_EQ(decoded, std::string(1, '\0') + text) << "the two fills add up to one byte";
    }
  }
}

TEST(TextCodec, MultiplesOfFiveRoundTripAnyByte) {
  std::string everyByte;  // codes 1 to 255: 255 characters, a multiple of five
  // Starts at 1 to keep the length at 255; code 0 has its own text of five zeros below.
  for (int v = 1; v < 256; ++v) everyByte += char(v);
  const std::string texts[] = {
      "12345", Rus("Ксюр%"), "0123456789", Rus("Вася%%%%%%"), std::string("\0\0\0\0\0", 5),
      "\xFF\xFF\xFF\xFF\xFF", "%%%%%", "\xFF\x80\x01\x7F\xFE", Rus("Игрок1%%%%"), everyByte,
  };
  for (const std::string& t : texts) {
    SCOPED_TRACE(Cp1251ToUtf8(t.substr(0, 10)));
    const std::string encoded = EncodeText(t);
    // Exact for these lengths: 5 characters give 8 symbols, 255 give 408.
    EXPECT_EQ(encoded.size(), t.size() * 8 / 5);
    EXPECT_EQ(encoded.find_first_not_of(Alphabet), std::string::npos);
    EXPECT_EQ(DecodeText(encoded), t);
  }
}

TEST(TextCodec, TrueComesBackBehindACodeZeroAndFalseAsItIs) {
  // Four characters pick up the leading zero and five do not. A decoded flag therefore never
  // equals "true", but comparing it with "false" tells the two apart.
  EXPECT_EQ(DecodeText(EncodeText("true")), std::string("\0true", 5));
  EXPECT_EQ(DecodeText(EncodeText("false")), "false");
  EXPECT_NE(DecodeText(EncodeText("true")), "false");
}

TEST(TextCodec, DecodingSkipsForeignCharacters) {
  const std::string clean = EncodeText(Rus("Привет, мир"));
  std::string noisy;
  // Lower-case letters count as noise, because the alphabet holds only digits and capitals.
  for (char c : clean) noisy += std::string(" ") + c + "%a\t";
  noisy += "\r\n";
  EXPECT_EQ(DecodeText(noisy), DecodeText(clean));
  EXPECT_EQ(DecodeText(" \r\n%abc\xC0\xFF"), "") << "no alphabet character at all";

  // Cyrillic noise between the symbols; five letters come back exactly.
  std::string name = " ";
  for (char c : EncodeText(Rus("Вася%"))) name += std::string(1, c) + "a %\t" + Rus("ж");
  EXPECT_EQ(DecodeText(name + "\r\n"), Rus("Вася%"));
}

TEST(TextCodec, SingleSymbolDecodesToOneCharacterOfItsValue) {
  for (int v = 0; v < 32; ++v) {
    SCOPED_TRACE(v);
    // Five bits get three zeros in front: 11111 becomes 00011111, which is 31.
    EXPECT_EQ(DecodeText(Sym(v)), std::string(1, char(v)));
  }
}

TEST(TextCodec, EmptyInputGivesEmptyOutput) {
  EXPECT_EQ(EncodeText(""), "");
  EXPECT_EQ(BytesToBitStr(""), "");
  EXPECT_EQ(BitStrToSymbols(""), "");
  EXPECT_EQ(SymbolsToBitStr(""), "");
  EXPECT_EQ(BitStrToBytes(""), "");
  EXPECT_EQ(DecodeText(""), "");
}

// How a bit string that the codec itself never makes is read.
TEST(TextCodec, BitCharactersOtherThanZeroAndOne) {
  // Characters count from the left and missing ones are zero, so "1" alone is 128. "x1x1x1x1"
  // reads as 01010101, which is 85.
  struct ByteCase {
    const char* bits;
    int value;
  } bytes[] = {
      {"10000000", 128}, {"00000001", 1},  {"11111111", 255},
      {"1", 128},        {"", 0},          {"x1x1x1x1", 85},  // only "1" is a one
      {"2222222", 0},    {"111111111", 255},                 // a ninth character is not read
  };
  for (const ByteCase& c : bytes) {
    SCOPED_TRACE(c.bits);
    // A start value that no case expects, so even an empty string must write the result.
    uint8_t b = 77;
    BitStrToByte(b, c.bits);
    EXPECT_EQ(int(b), c.value);
  }

  // The reverse of the byte rule for odd characters. "0a0b0" reads as 01010, value 10, so position
  // 11; of "000011" only 00001 is read, giving 2.
  struct SymbolCase {
    const char* bits;
    int index;
  } symbols[] = {
      {"00000", 1}, {"11111", 32}, {"10000", 17}, {"x0000", 17},  // anything but "0" is a one
      {"0a0b0", 11}, {"1", 17}, {"", 1}, {"000011", 2},
  };
  for (const SymbolCase& c : symbols) {
    SCOPED_TRACE(c.bits);
    int n = -5;
    BitStrToSymbolIndex(n, c.bits);
    EXPECT_EQ(n, c.index);
  }
}

TEST(TextCodec, TablesHoldEveryValueOnce) {
  std::array<std::string, 256> bytes;
  InitByteBitTable(bytes);
  for (int v = 0; v < 256; ++v) {
    ASSERT_EQ(bytes[v].size(), 8u);
    uint8_t back = 0;
    BitStrToByte(back, bytes[v]);
    EXPECT_EQ(int(back), v);
  }
  std::array<std::string, 256> symbols;
  // Old contents must be cleared, or characters outside the alphabet would be counted as filled
  // below.
  symbols.fill("stale");
  InitSymbolBitTable(symbols);
  int filled = 0;
  for (int c = 0; c < 256; ++c) {
    if (symbols[c].empty()) continue;
    ++filled;
    int p = 0;
    BitStrToSymbolIndex(p, symbols[c]);
    // The index counts from 1, the table from 0.
    EXPECT_EQ(Alphabet[p - 1], char(c)) << "entry of character " << c;
  }
  EXPECT_EQ(filled, 32) << "characters outside the alphabet have empty entries";
}

}  // namespace
