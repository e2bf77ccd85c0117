// PopupTweenType: how a popup's panel enters and leaves.
#pragma once

namespace game {

enum class PopupTweenType { Scale = 0, Position = 1, Static = 2 };

}  // namespace game
