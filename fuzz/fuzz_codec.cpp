// Text codec: any symbols decode without a fault of the program to five
// bits per alphabet symbol, and any text of a multiple of five bytes comes
// back from its encoding exactly, written in the alphabet only.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/codec.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t symbols = 0;
  for (char c : input)
    if (c != '\0' && std::strchr(Alphabet, c)) ++symbols;
  Check(DecodeText(input).size() == (5 * symbols + 7) / 8);

  const std::string text = input.substr(0, size / 5 * 5);
  const std::string encoded = EncodeText(text);
  for (char c : encoded) Check(c != '\0' && std::strchr(Alphabet, c) != nullptr);
  Check(encoded.size() == (8 * text.size() + 4) / 5);
  Check(DecodeText(encoded) == text);
  return 0;
}
