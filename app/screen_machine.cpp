// The screen machine: set-up, frame and tear-down of a screen reached by
// its number through one table.
#include "app/screen_table.h"
#include "app/unit_zq.h"

void TForm1::ShowScreen(uint8_t screen) {
  if (auto op = ScreenTable()[screen & 0x7F].setUp) (this->*op)();
}

void TForm1::HideScreen(uint8_t screen) {
  // The exit screen has no tear-down: it ends with the form.
  if ((screen & 0x7F) == ScreenShare) return;
  if (auto op = ScreenTable()[screen & 0x7F].tearDown) (this->*op)();
}

void TForm1::ProcessFrame(uint8_t screen) {
  if (auto op = ScreenTable()[screen & 0x7F].frame) (this->*op)();
}
