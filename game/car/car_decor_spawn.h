// CarDecorSpawn: marks a decoration object; it has no behaviour of its own.
#pragma once

#include "game/framework/mono_base.h"

namespace game {

class CarDecorSpawn : public Tamsel::MonoBase {
  ENG_COMPONENT(CarDecorSpawn)
 public:
  CarDecorSpawn() = default;
  CarDecorSpawn(const CarDecorSpawn& o) : MonoBase(o) {}
};

}  // namespace game
