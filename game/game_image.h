// Pictures of the game list for the level's sprites.
#pragma once
#include <string>
#include "engine/sprite.h"

// The picture of "Data\data2.oil" by exact name; null when absent (or no form).
TImageListItem* FindGameImage(const std::string& name);

// Gives the sprite the named picture with its tile size. A missing picture
// leaves it without an image and with sizes 0, so it draws nothing and
// touches nothing, and the level goes on.
void TakeGameImage(TSprite* sprite, const std::string& name);
