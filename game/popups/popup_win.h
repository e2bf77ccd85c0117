// PopupWin: the win popup: pays the level's gold and coins.
#pragma once

#include "game/popups/popup_trace.h"

namespace game {
class PopupWin : public TracedPopup<PopupWin> {
  ENG_COMPONENT(PopupWin)
};
}  // namespace game
