#pragma once
// Every picture the game ships that the build paints, by content path, with the recipe that
// paints it: the promotions of the menu's icon ads and of the exit dialog.

#include <span>
#include <string_view>

#include "sprites/canvas.h"

namespace Sprites {

struct Picture {
  std::string_view path;  // under the output folder, with ".png"
  Canvas (*paint)();
};

std::span<const Picture> AllPictures();

// promotions.cpp
Canvas PromoSkyRacer();
Canvas PromoTankTown();
Canvas PromoMotoJump();

}  // namespace Sprites
