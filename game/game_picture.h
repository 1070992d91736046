// Pictures of the game sprites come from the game list ("Data\data2.oil").
#pragma once
#include <string>
#include "engine/sprite.h"

// The first picture of that name in Form1->GameImageList; null when absent.
TImageListItem* FindGameImage(const std::string& name);

// Gives the sprite the picture and its tile size. A picture missing from the
// pack leaves the sprite without an image and with sizes 0: it draws nothing
// and the game goes on. Returns the picture (or null).
TImageListItem* SetGamePicture(TSprite& sprite, const std::string& name);
