// PopupSteeringWheel: the steering wheel shop.
#pragma once

#include "game/popups/popup_trace.h"

namespace game {
class PopupSteeringWheel : public TracedPopup<PopupSteeringWheel> {
  ENG_COMPONENT(PopupSteeringWheel)
};
}  // namespace game
