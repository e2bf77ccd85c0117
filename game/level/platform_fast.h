// PlatformFast: a speed pad (trigger tagged "PlatformFast").
#pragma once

#include "game/framework/mono_base.h"

namespace game {

class PlatformFast : public Tamsel::MonoBase {
  ENG_COMPONENT(PlatformFast)
 public:
  float Speed = 0;  // velocity change along the car's forward axis, units per second
};

}  // namespace game
