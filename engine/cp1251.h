// The game's text is code page 1251 in memory and in files; UTF-8 is used only
// where text meets the display, the keyboard or the source code.
#pragma once
#include <string>
#include <string_view>
#include <vector>

std::string Utf8ToCp1251(std::string_view utf8);  // unmappable -> '?'
std::string Cp1251ToUtf8(std::string_view cp1251);
// Readable Russian literals in the source: Rus("Привет") gives CP1251 bytes.
inline std::string Rus(std::string_view utf8) { return Utf8ToCp1251(utf8); }
// UTF-8 text cut into its characters: a lead byte with the continuation
// bytes after it (a stray continuation byte stands alone).
std::vector<std::string_view> SplitUtf8(std::string_view utf8);
