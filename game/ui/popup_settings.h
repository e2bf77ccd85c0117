// PopupSettings: sound, music, vibration and controller settings.
#pragma once

#include "game/ui/popup_trace.h"

namespace game {
class PopupSettings : public TracedPopup<PopupSettings> {
  ENG_COMPONENT(PopupSettings)
};
}  // namespace game
