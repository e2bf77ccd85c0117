// Finish: marks the finish line object. The car recognises the line by its trigger's tag
// "Finish", not by this component.
#pragma once

#include "game/framework/mono_base.h"

namespace game {

class Finish : public Tamsel::MonoBase {
  ENG_COMPONENT(Finish)
};

}  // namespace game
