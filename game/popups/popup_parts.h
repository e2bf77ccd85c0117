// Small steps every popup takes on the objects it references, each safe on a missing one.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace game::popup_parts {

inline void SetActive(const eng::Handle<eng::GameObject>& object, bool on) {
  if (eng::GameObject* go = object.Get()) go->SetActive(on);
}

/// The HideList step: every object of `objects` (de)activated.
inline void SetActive(const std::vector<eng::Handle<eng::GameObject>>& objects, bool on) {
  for (const auto& h : objects) SetActive(h, on);
}

inline void SetSprite(const eng::Handle<eng::ui::Image>& image, const eng::ui::Sprite& sprite) {
  if (eng::ui::Image* img = image.Get()) img->sprite = sprite;
}

}  // namespace game::popup_parts
