// Turns the loaded level block Form1->LevelMap into the level's sprites.
#pragma once

// Background, tile layer, decoration layer, then the bonus layer (which also
// sets BonusTotal and clears BonusCollected); cell (0, 0) has its top-left
// corner at (originX, originY). Cells beyond the 41 x 41 tables are never read.
void BuildLevel(double originX, double originY);
