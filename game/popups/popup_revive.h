// PopupRevive: carried by the main scene's interface; it has no behaviour.
#pragma once

#include "game/framework/mono_base.h"

namespace game {

class PopupRevive : public Tamsel::MonoBase {
  ENG_COMPONENT(PopupRevive)
};

}  // namespace game
