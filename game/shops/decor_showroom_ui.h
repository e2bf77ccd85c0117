// DecorShowroomUI: the decoration showroom of the menu screen.
#pragma once

#include "game/popups/popup_trace.h"

namespace game {
class DecorShowroomUI : public TracedPopup<DecorShowroomUI> {
  ENG_COMPONENT(DecorShowroomUI)
};
}  // namespace game
