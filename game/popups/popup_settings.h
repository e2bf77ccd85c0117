// PopupSettings: sound, music, vibration and controller settings.
#pragma once

#include "game/popups/popup_trace.h"

namespace game {
class PopupSettings : public TracedPopup<PopupSettings> {
  ENG_COMPONENT(PopupSettings)
};
}  // namespace game
