// Scene-wide look: sky gradient, ambient light and distance fog. Engine::Reset restores it.
#pragma once

#include "engine/render/texture.h"

namespace eng {

struct RenderSettings {
  Color skyTopColor{0.22f, 0.45f, 0.85f, 1};
  Color skyHorizonColor{0.72f, 0.84f, 0.95f, 1};
  Color skyGroundColor{0.42f, 0.47f, 0.45f, 1};
  Color ambientSkyColor{0.42f, 0.47f, 0.56f, 1};     // light from above
  Color ambientGroundColor{0.30f, 0.28f, 0.25f, 1};  // light from below
  bool fog = true;
  Color fogColor{0.72f, 0.84f, 0.95f, 1};
  float fogStartDistance = 120.0f;
  float fogEndDistance = 600.0f;
  float shadowDistance = 60.0f;  // shadows are drawn up to this far from the camera

  /// The settings in force (one set for the whole game).
  static RenderSettings& Current();
  static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace eng
