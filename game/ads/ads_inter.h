// AdsInter: a plain record kept with the ad types; nothing in the game reads it.
#pragma once

namespace game {

struct AdsInter {
  bool IsInter = false;
};

}  // namespace game
