// Screen 11: the level caption over the level background for 400 frames.
// It reads no key, so it cannot be skipped.
#include <string>
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"

namespace {
constexpr int kIntroFrames = 400;
constexpr int kBeginSoundAt = 130;
}  // namespace

void TForm1::SetUpLevelIntro() {
  CurrentScreen = ScreenLevelIntro;
  OmegaFont1.CreateFont("Arial", 30, fsNone);
  OmegaFont1.SetColor(RGBA(255, 252, 128, 255));
  IntroTicks = 0;
  ClearKeyStates();
}

void TForm1::LevelIntroFrame() {
  BeginGameFrame();
  OmegaSprite1.Dead();
  DrawGameBack("background", 0, 0);
  OmegaSprite1.Draw();
  OmegaSprite1.Move(0);
  if (IntroTicks == kBeginSoundAt) PlaySound("begin");
  if (IntroTicks > kBeginSoundAt && IntroTicks < kIntroFrames)
    TextOutCentred(OmegaFont1, Rus("Уровень ") + std::to_string(Level), 400, 260);
  FinishGameFrame();
  if (++IntroTicks == kIntroFrames) {
    HideScreen(ScreenLevelIntro);
    ShowScreen(ScreenGamePlay);
  }
}

// Nothing to remove: the intro builds nothing.
void TForm1::TearDownLevelIntro() {}

void TForm1::BeginGameFrame() {
  OmegaScreen1.Clear(RGBA(0, 0, 0, 0));
  OmegaScreen1.BeginScene();
  GameImageList.BeginDraw();
}

void TForm1::FinishGameFrame() {
  GameImageList.EndDraw();
  OmegaScreen1.EndScene();
}

void TForm1::DrawGameBack(const std::string& image, int x, int y) {
  if (TImageListItem* item = GameImageList.ImageList.Find(image))
    item->DrawEx(float(x), float(y), 0, 1.0f, 1.0f, 0.0f, OpaqueWhite);
}

void TForm1::DropGameMenuPicture() {
  if (GameMenuPicture) GameMenuPicture->Dead();
  OmegaSprite1.Dead();
  GameMenuPicture = nullptr;
}

void TForm1::MoveCursorOnly() {
  // Only the pointer and its trail move; the game beneath stands still.
  if (CursorSprite) CursorSprite->Move(0);
  const int n = OmegaSprite1.Count();
  for (int i = 0; i < n; ++i) {
    TSprite* s = OmegaSprite1.Items(i);
    if (s && s->Name == "cursorballon") s->Move(0);
  }
}
