/*
 * Keeps the table of pictures to paint; it is static, so the returned span stays valid.
 */
#include "sprites/pictures.h"

namespace Sprites {

std::span<const Picture> AllPictures() {
  static constexpr Picture pictures[] = {
      {"front/promo_sky_racer.png", &PromoSkyRacer},
      {"front/promo_tank_town.png", &PromoTankTown},
      {"front/promo_moto_jump.png", &PromoMotoJump},
  };
  return pictures;
}

}  // namespace Sprites
