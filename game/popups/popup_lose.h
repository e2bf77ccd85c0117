// PopupLose: the lose popup: counts down and offers a replay.
#pragma once

#include "game/popups/popup_trace.h"

namespace game {
class PopupLose : public TracedPopup<PopupLose> {
  ENG_COMPONENT(PopupLose)
};
}  // namespace game
