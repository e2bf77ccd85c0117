// Small steps on the objects a screen holds by handle: each does nothing when the object is
// missing or gone, as scene fields may be left empty.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace game {

inline void Activate(const eng::Handle<eng::GameObject>& h, bool on) {
  if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
inline void SetText(const eng::Handle<eng::ui::Text>& label, const std::string& text) {
  if (eng::ui::Text* t = label.Get()) t->text = text;
}

}  // namespace game
