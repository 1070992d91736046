// Level objects on the real form and sprite engine, with the fixture game
// pack loaded but no screen running: a test places the sprites and a diver
// itself and steps the engine's passes as the play frame does.
#pragma once
#include <string>
#include <vector>

#include "game/player.h"
#include "tests/support/game_fixture.h"

class WorldRun : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    if (!LeftOut().empty()) WriteGameFixturePack(".", LeftOut());
    LoadPack();
  }
  // Pictures a test's pack goes without.
  virtual std::vector<std::string> LeftOut() const { return {}; }
  // The play frame's own order: sweep, then every sprite's move.
  void MoveFrames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      form->OmegaSprite1.Dead();
      form->OmegaSprite1.Move(0);
    }
  }
  void Sweep() { form->OmegaSprite1.Dead(); }
  // A diver whose hit quad is the rectangle (x, y, w, h); its own move is
  // never run unless a test steps the whole engine.
  TPlayer& DiverWithQuad(double x, double y, double w, double h) {
    if (!form->Player) form->Player = new TPlayer(&form->OmegaSprite1, 400, 300);
    RectQuad(x, y, w, h, form->Player->HitQuad);
    return *form->Player;
  }
  std::vector<TSprite*> Named(const std::string& name) const { return SpritesOf(name); }
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> out;
    for (int i = 0; i < form->OmegaSprite1.Count(); ++i)
      if (auto* s = dynamic_cast<T*>(form->OmegaSprite1.Items(i)); s && !s->IsDead())
        out.push_back(s);
    return out;
  }

 private:
  void LoadPack() {
    form->HideScreen(CurrentScreen);
    form->PrepareNewGame();   // loads "Data\data2.oil" once, as a stage button does
    ForgetSounds();
  }
};
