// Screen 22: the exit screen, the last screen of a run. It has no tear-down;
// its exit button or the window's close box ends the program.
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "publisher/share_screen.h"

void TForm1::SetUpShareScreen() {
  CurrentScreen = ScreenShare;
  // Taken up only when the screen next makes its device, so the cursor
  // sprite normally stays the pointer.
  OmegaScreen1.ShowMouseCursor = true;
  OmegaGUI1.Deactivate();
  // The countdown is not reset: it holds what start-up read.
  if (!ShareScreen || !ShareScreen->Valid) CloseForm();
}

void TForm1::ShareScreenFrame() {
  // An invalid description has closed the form in the set-up.
  if (!ShareScreen || !ShareScreen->Valid) return;
  if (ShareScreen->Countdown > 0) --ShareScreen->Countdown;
  OmegaScreen1.Clear(RGBA(0, 0, 0, 0));
  OmegaScreen1.BeginScene();
  ShareList.BeginDraw();
  ShareScreen->UpdateHover();
  ShareScreen->Draw();
  // Only the cursor moves here; the sprite engine itself rests.
  if (CursorSprite) {
    CursorSprite->Move(0);
    CursorSprite->Draw();
  }
  ShareList.EndDraw();
  OmegaScreen1.EndScene();
}
