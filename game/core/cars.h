// Cars: the component on the root of every car template.
#pragma once

#include "game/core/mono_base.h"

namespace game {

class Cars : public Tamsel::MonoBase {
  ENG_COMPONENT(Cars)
 public:
  int id = 0;  // catalogue id, unique within GameManager's CarList
};

}  // namespace game
