// CarShowroomUI: the car showroom of the menu screen.
#pragma once

#include "game/popups/popup_trace.h"

namespace game {
class CarShowroomUI : public TracedPopup<CarShowroomUI> {
  ENG_COMPONENT(CarShowroomUI)
};
}  // namespace game
