/*
 * Looks sprite pictures up in the form's list; a failed lookup, or no form, blanks the sprite
 * instead of keeping its old picture.
 */
#include "game/game_picture.h"

#include "app/unit_zq.h"

TImageListItem* FindGameImage(const std::string& name) {
  return Form1 ? Form1->GameImageList.ImageList.Find(name) : nullptr;
}

TImageListItem* SetGamePicture(TSprite& sprite, const std::string& name) {
  TImageListItem* image = FindGameImage(name);
  if (image) {
    sprite.SetImage(image);
  } else {
    sprite.Image = nullptr;
    sprite.SetWidth(0);
    sprite.SetHeight(0);
  }
  return image;
}
