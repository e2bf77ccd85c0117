// PopupRate: asks for a rating once per install, before the win popup of the first win of
// level RateLevel. Five stars open the game's store page; any rating goes on to the win popup.
#pragma once

#include <vector>

#include "game/framework/singleton_game.h"
#include "game/popups/popup_base.h"

namespace game {

class PopupRate : public Tamsel::SingletonGame<PopupRate> {
  ENG_COMPONENT(PopupRate)
 public:
  /// Set in the key-value store once the rating was asked for.
  static constexpr const char* AskedKey = "rate_asked";

  eng::Handle<game::PopupBase> PopupBase;
  std::vector<eng::Handle<eng::GameObject>> HideList;  // hidden while open

  /// True when the win of the level being played should ask for a rating first: its first
  /// win of level RateLevel, on an install that was never asked.
  static bool IsDue();
  /// Opens the popup and remembers that the rating was asked for.
  void Show();
  /// Closes at once and opens the win popup.
  void Hide();
  void OnClickRate14();
  /// Closes, then opens the store page.
  void OnClickRate5();
};

}  // namespace game
