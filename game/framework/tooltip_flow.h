// TooltipFlow: the message strip of the scene, as the panels below the popups see it. The
// scene's TooltipUI implements it and is found by type.
#pragma once

#include <string>

#include "game/framework/game_flow.h"

namespace game {

class TooltipFlow {
 public:
  /// The scene's message strip; null when the scene has none.
  static TooltipFlow* Find() { return detail::FoundByType<TooltipFlow>::Find(); }

  /// Drops the strip in with `message`, holds it and lifts it away.
  virtual void Show(const std::string& message) = 0;

 protected:
  virtual ~TooltipFlow() = default;
};

}  // namespace game
