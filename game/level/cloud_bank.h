// The bank of clouds a level puts below its road, above the ground and its props: the road
// reads as high up. Each cloud is a few low flat-shaded spheres side by side, all of them one
// static mesh.
#pragma once

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/level/level_look.h"

namespace game {

class CloudBank {
 public:
  /// Adds "Clouds" under `scenery` for a road spanning `roadMin`..`roadMax`; nothing when the
  /// theme has no clouds. The same level number always gives the same clouds.
  static void Build(eng::GameObject& scenery, eng::Vector3 roadMin, eng::Vector3 roadMax,
                    const LevelTheme& theme, int number);
};

}  // namespace game
