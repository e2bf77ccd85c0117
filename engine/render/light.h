// Light: the sun of the scene. The renderer lights with the first active directional light.
#pragma once

#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace eng {

enum class LightShadows { None, Hard, Soft };

class Light final : public Behaviour {
  ENG_COMPONENT(Light)
 public:
  Light() = default;
  Light(const Light&) = default;

  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;  // 0: no darkening, 1: full shadow
  // The light shines along its transform's forward (+Z).
};

}  // namespace eng
