// The small sprites of the menus: panel pictures, the mouse cursor and its
// bubbles, the pulsing lights, the profile highlight bar and the help
// pictograms. All live in Form1->OmegaSprite1 and take their pictures from
// the menu list (the in-game panel from the game list).
#pragma once
#include <string>
#include "engine/sprite.h"

// Menu panel picture; does nothing in Move.
class TMenuScreen : public TSprite {
 public:
  TMenuScreen(TOmegaSprite* owner, double x, double y, int z, const std::string& imageName,
              const std::string& spriteName, int alpha, bool visible);

 protected:
  // Shared by the in-game panel, which looks its picture up elsewhere.
  TMenuScreen(TOmegaSprite* owner, double x, double y, int z, TImageListItem* image,
              const std::string& spriteName, int alpha, bool visible);
};

// Panel of the in-game overlays, pictured from the game list.
class TGameMenuScreen : public TMenuScreen {
 public:
  TGameMenuScreen(TOmegaSprite* owner, double x, double y, int z, const std::string& imageName,
                  const std::string& spriteName, int alpha, bool visible);
};

// The mouse cursor; leaves a trail of bubbles while visible.
class TCursor : public TSprite {
 public:
  explicit TCursor(TOmegaSprite* owner);
  void Create() override;
  void Move(int moveCount) override;
  int AnimCounter = 1;
  int BubbleCounter = 0;
};

class TCursorBallon : public TSprite {
 public:
  TCursorBallon(TOmegaSprite* owner, int x, int y, int life);
  void Move(int moveCount) override;
  int Age = 1;
  int Life = 100;
};

class TMenuLight : public TSprite {
 public:
  TMenuLight(TOmegaSprite* owner, double x, double y, int kind);
  void Move(int moveCount) override;
  int Dir = 1;
  bool Active = true;
};

// Highlight bar of the profiles list; follows Form1->ProfileCursor.
class TChooseLine : public TSprite {
 public:
  TChooseLine(TOmegaSprite* owner, double x, double y);
  void Move(int moveCount) override;
  int Step = 5;
};

// Animated key pictogram of the help pages; (x, y) is its centre.
class THelpButton : public TSprite {
 public:
  THelpButton(TOmegaSprite* owner, double x, double y, int kind);
  void Move(int moveCount) override;
  int AnimCounter = 1;
};

// Picture of the menu list by exact name; null when absent (or no form yet).
TImageListItem* FindMenuImage(const std::string& name);
