// Screen 1: the logo fades in on black and leaves by itself after 370 frames.
#include "app/menu_sprites.h"
#include "app/unit_zq.h"

void TForm1::SetUpLogo() {
  CurrentScreen = ScreenLogo;
  TImageListItem* logo = OmegaImageList1.ImageList.Find("logo_loading");
  int w = logo ? logo->Picture.Width() : 0;
  int h = logo ? logo->Picture.Height() : 0;
  ScreenPicture = AddPanel("logo_loading", "logo", 0, 400 - w / 2, 300 - h / 2, 20);
  OmegaSprite1.Move(0);
  // No latch clearing and no tick reset: the logo runs once, first, from FormCreate's zero.
}

void TForm1::LogoFrame() {
  if (ScreenTicks > 30 && ScreenTicks < 115 && ScreenPicture)
    ScreenPicture->SetAlpha(ScreenPicture->Alpha + 3);
  FrameBegin();
  SweepMoveDraw();
  FrameEnd();
  ++ScreenTicks;
  if (ScreenTicks == 370) {
    HideScreen(ScreenLogo);
    ShowScreen(ProfileCount == 0 ? ScreenEnterName : ScreenMainMenu);
  }
}

void TForm1::TearDownLogo() {
  for (int i = 0; i < OmegaSprite1.Count(); ++i) {
    TSprite* s = OmegaSprite1.Items(i);
    if (s && s->Name == "logo") {
      s->Dead();
      break;
    }
  }
  OmegaSprite1.Dead();
  ScreenPicture = nullptr;
  // The two lights live on under every menu screen from here.
  CreateMenuLights();
}
