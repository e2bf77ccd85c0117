// PopupMap: the level map.
#pragma once

#include "game/popups/popup_trace.h"

namespace game {
class PopupMap : public TracedPopup<PopupMap> {
  ENG_COMPONENT(PopupMap)
};
}  // namespace game
