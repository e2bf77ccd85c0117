// MenuFocus: where the keys and the gamepad point in the interface. The targets are what a
// finger could tap in the open popup on top (the confirmation first) or, with no popup open
// in the menu state, the menu's buttons: buttons that take clicks, shop and level slots.
// Moves go to the nearest target in a direction, or to the next or previous one in order;
// a target inside a scroll view is scrolled to the middle of it. Pressing taps the target
// as a finger would (down, up, click), so press feedback and sounds are the same.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace game {

class MenuFocus {
 public:
  enum class Move { Up, Down, Left, Right, Next, Prev };

  /// The tappable targets of the open popup (`popup` true) or of the menu state; empty while
  /// driving with no popup open.
  static std::vector<eng::GameObject*> Targets(bool& popup);
  /// The target `from` moves to (`from` itself when nothing lies that way); the first target
  /// when `from` is not one of them.
  static eng::GameObject* Step(const std::vector<eng::GameObject*>& targets, eng::GameObject* from,
                               Move move);
  /// Scrolls the scroll view round `target`, if any, to bring it into view.
  static void Reveal(eng::GameObject* target);
  /// Taps `target` at its centre.
  static void Press(eng::GameObject* target);
  /// The open popup's close button (or the confirmation's no), pressed; false with no popup
  /// that has one.
  static bool Back();
};

}  // namespace game
