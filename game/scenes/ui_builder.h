// Short ways to lay out the game's interface in scene code, on top of the engine's factory.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/ui_factory.h"

namespace game::ui_builder {

/// Anchors `rt` at one point of its parent with this pivot and anchored position.
eng::ui::RectTransform* Anchor(eng::ui::RectTransform* rt, eng::Vector2 anchor, eng::Vector2 pivot,
                               eng::Vector2 position);
eng::ui::RectTransform* Rect(eng::GameObject* go);
/// A 9-sliced image with the same border on every side.
eng::ui::Image* Sliced(eng::GameObject* parent, std::string name, eng::Vector2 size, std::string sprite,
                       float border);
/// A white text label.
eng::ui::Text* Label(eng::GameObject* parent, std::string name, std::string text, eng::Vector2 size,
                     float fontSize);
/// A button with a label, calling `onClick` (asked for its target at each click).
eng::ui::Button* LabelButton(eng::GameObject* parent, std::string name, eng::Vector2 size,
                             std::string sprite, std::string text, std::function<void()> onClick);
/// A rect filling the part of its parent between the anchors.
eng::GameObject* Stretched(eng::GameObject* parent, std::string name, eng::Vector2 anchorMin = {0, 0},
                           eng::Vector2 anchorMax = {1, 1});

}  // namespace game::ui_builder
