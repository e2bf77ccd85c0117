// PopupCar: the car shop.
#pragma once

#include "game/popups/popup_trace.h"

namespace game {
class PopupCar : public TracedPopup<PopupCar> {
  ENG_COMPONENT(PopupCar)
};
}  // namespace game
