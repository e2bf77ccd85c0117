// TweenStats: where a popup's animation starts and ends: local scales for Scale, local
// positions for Position.
#pragma once

#include "engine/math/math.h"

namespace game {

struct TweenStats {
  eng::Vector3 From{0};
  eng::Vector3 To{1};
};

}  // namespace game
