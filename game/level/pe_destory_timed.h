// PEDestoryTimed: a marker some effect templates carry; it does nothing.
#pragma once

#include "engine/core/component.h"

namespace game {

class PEDestoryTimed : public eng::Behaviour {
  ENG_COMPONENT(PEDestoryTimed)
 public:
  PEDestoryTimed() = default;
  PEDestoryTimed(const PEDestoryTimed&) = default;
};

}  // namespace game
