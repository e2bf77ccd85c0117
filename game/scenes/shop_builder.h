// The shops and car offers of the main scene: the car shop over its 3D garage, the steering
// wheel shop, the decor showroom, the free-car, level-unlock and random-car popups, and the
// menu's DECOR and GIFT buttons. Objects are named after the fields that hold them.
#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace game {

class HudManager;

/// The free-car, level-unlock and random-car popups on the popup canvas; `camera` carries
/// their fireworks (may be null).
void BuildRewardPopups(eng::GameObject* popupCanvas, eng::GameObject* camera);
/// The shops on their own canvas between the interface and the popups, their menu buttons on
/// `canvas` (added to the menu state of `hud`), and the garage. `hideWhileOpen` is the
/// interface a shop covers.
void BuildShops(eng::GameObject* canvas, HudManager* hud,
                const std::vector<eng::GameObject*>& hideWhileOpen);
/// Registers "decor/cs_0".."decor/cs_33", the decoration templates.
void RegisterDecorTemplates();

}  // namespace game
