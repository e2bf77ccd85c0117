// KeyboardMenu: the desktop keys of the interface. Escape asks to exit the game (or, with the
// question open, answers no); Enter or Space presses the first active button of the open popup.
#pragma once

#include "engine/core/component.h"

namespace game {

class KeyboardMenu : public eng::Behaviour {
  ENG_COMPONENT(KeyboardMenu)
 public:
  void Update() override;
  /// Clicks the first active, interactable button of the open popup (the confirmation first);
  /// false when no popup is open or it has no such button.
  static bool PressPopupButton();
};

}  // namespace game
