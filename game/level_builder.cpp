#include "game/level_builder.h"
#include <algorithm>
#include "app/unit_zq.h"
#include "game/bonuses.h"
#include "game/solid_tiles.h"

namespace {

// Calls make(x, y, code) for every cell of a layer, row by row from the top,
// each row from the left, never past the 41 x 41 table.
template <class F>
void WalkLayer(const TLevelMap& map, const int (&layer)[41][41], F&& make) {
  int xMax = std::min(map.XMax, 40), yMax = std::min(map.YMax, 40);
  for (int y = 0; y <= yMax; ++y)
    for (int x = 0; x <= xMax; ++x) make(x, y, layer[x][y]);
}

}  // namespace

void BuildLevel(double originX, double originY) {
  if (!Form1) return;
  TOmegaSprite* engine = &Form1->OmegaSprite1;
  const TLevelMap& map = Form1->LevelMap;
  auto cellX = [&](int x) { return originX + double(x) * map.CellW; };
  auto cellY = [&](int y) { return originY + double(y) * map.CellH; };

  new TBackground(engine);
  WalkLayer(map, map.TileLayer, [&](int x, int y, int code) {
    if (code >= 1 && code <= 3) new TMGround(engine, cellX(x), cellY(y), code);
    else if (code >= 10 && code <= 15) new TMBlock(engine, cellX(x), cellY(y), code - 10);
    else if (code == 100 || code == 101) new TPriz(engine, cellX(x), cellY(y), code - 100);
  });
  WalkLayer(map, map.DecorLayer, [&](int x, int y, int code) {
    if (code >= 20 && code <= 24) new TMPaint(engine, cellX(x), cellY(y), code - 20);
  });
  Form1->BonusTotal = 0;
  Form1->BonusCollected = 0;
  WalkLayer(map, map.BonusLayer, [&](int x, int y, int code) {
    if (code >= 40 && code <= 43) new TMBonus(engine, cellX(x), cellY(y), 0);
    else if (code == 44) new TMBonus(engine, cellX(x), cellY(y), 1);
    else if (code == 45 || code == 46) new TMBonus(engine, cellX(x), cellY(y), 2);
    // Any positive value counts, even one that builds nothing.
    if (code > 0) ++Form1->BonusTotal;
  });
}
