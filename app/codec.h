// Text codec: 8-bit text <-> symbols of a 32-character alphabet (5 bits
// each), through a string of "0"/"1" bit characters.
#pragma once
#include <array>
#include <cstdint>
#include <string>

// Positions 1..32 as in the original table; index 0 is position 1.
extern const char Alphabet[33];

void BitStrToByte(uint8_t& b, const std::string& s);
void BitStrToSymbolIndex(int& n, const std::string& s);  // 1..32
void InitByteBitTable(std::array<std::string, 256>& table);
void InitSymbolBitTable(std::array<std::string, 256>& table);
std::string BytesToBitStr(const std::string& text);
std::string SymbolsToBitStr(const std::string& symbols);
std::string BitStrToBytes(const std::string& bits);
std::string BitStrToSymbols(const std::string& bits);

// The two directions as the callers use them.
inline std::string EncodeText(const std::string& text) { return BitStrToSymbols(BytesToBitStr(text)); }
inline std::string DecodeText(const std::string& symbols) {
  return BitStrToBytes(SymbolsToBitStr(symbols));
}
