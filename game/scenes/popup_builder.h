// The popups of the main scene on their own canvas above the interface: win, lose, free car,
// confirmation, the tooltip strip, and the empty PopupRevive. Objects are named after the
// fields that hold them, so scripted input clicks them by name.
#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace game {

/// Builds the popups. `hudToHide` are the driving controls hidden while win or lose is open;
/// `camera` carries the celebration fireworks (may be null).
void BuildPopups(const std::vector<eng::GameObject*>& hudToHide, eng::GameObject* camera);

}  // namespace game
