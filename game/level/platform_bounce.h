// PlatformBounce: a bounce pad (trigger tagged "PlatformBounce").
#pragma once

#include "game/framework/mono_base.h"

namespace game {

class PlatformBounce : public Tamsel::MonoBase {
  ENG_COMPONENT(PlatformBounce)
 public:
  float Force = 0;  // velocity change along the car's up axis, units per second
};

}  // namespace game
