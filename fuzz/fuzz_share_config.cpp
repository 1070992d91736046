// Any bytes as an exit-screen description: the reader never reads past its
// lines, never crashes, and what it accepts is complete.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "publisher/share_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Short names "exist", so that the fuzzer can reach every line.
  auto exists = [](const std::string& name) { return !name.empty() && name.size() < 16; };
  const TShareDescription d = ReadShareDescription(bytes, exists);
  const size_t n = d.ButtonCount > 0 ? size_t(d.ButtonCount) : 0;
  if (d.Buttons.size() > n) std::abort();
  if (d.Valid) {
    if (d.Buttons.size() != n || d.BackgroundFile.empty()) std::abort();
    if (n > 0 && d.Buttons.back().Target != kExitTarget) std::abort();
  }
  (void)CountdownNumber(d.Countdown);
  if (!d.Buttons.empty()) (void)AutomaticFontSize(d.Buttons.back().Normal[3]);
  return 0;
}
