#pragma once
#include <array>
#include "app/unit_zq.h"

struct TScreenOps {
  void (TForm1::*setUp)() = nullptr;
  void (TForm1::*frame)() = nullptr;
  void (TForm1::*tearDown)() = nullptr;
};

// Indexed by the low 7 bits of a screen number; a number without an entry
// has no operations and does nothing.
const std::array<TScreenOps, 128>& ScreenTable();
