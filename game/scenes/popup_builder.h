// The popups of the main scene on their own canvas above the interface: win, lose, free car,
// confirmation, the tooltip strip, the empty PopupRevive, and the menu's map, settings and
// rating popups. Objects are named after the
// fields that hold them, so scripted input clicks them by name.
#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace game {

/// Builds the popups. `hudToHide` are the driving controls hidden while win, lose or the
/// rating is open, `menuToHide` the menu objects hidden while the map is open; `camera`
/// carries the celebration fireworks (may be null).
void BuildPopups(const std::vector<eng::GameObject*>& hudToHide,
                 const std::vector<eng::GameObject*>& menuToHide, eng::GameObject* camera);
/// The map, settings and rating popups on the popups' canvas; `menuToHide` are the menu
/// buttons hidden while the map is open, `hudToHide` the HUD hidden while rating.
void BuildMenuPopups(eng::GameObject* canvas, const std::vector<eng::GameObject*>& menuToHide,
                     const std::vector<eng::GameObject*>& hudToHide);

}  // namespace game
