/*
 * Turns images and labels into draw commands: each Emit copies the base command, which already
 * holds placement and clip, fills in its own fields and appends the copy to the list.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

void Image::Emit(const UiDrawCommand& base, float, UiDrawList& out) const {
  UiDrawCommand c = base;
  c.kind = UiDrawCommand::Kind::Sprite;
  c.color = color * tint;
  c.sprite = sprite.name;
  if (type == ImageType::Sliced) c.slice = sprite.border;
  // The field is public and unchecked, so 1.3 is drawn as 1; the other types ignore it.
  c.fill = type == ImageType::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
  out.commands.push_back(std::move(c));
}

void Text::Emit(const UiDrawCommand& base, float scale, UiDrawList& out) const {
  // An empty label adds no command at all.
  if (text.empty()) return;
  UiDrawCommand c = base;
  c.kind = UiDrawCommand::Kind::Text;
  c.color = color * tint;
  c.text = text;
  c.fontSize = fontSize * scale;
  c.align = static_cast<int>(alignment);
  out.commands.push_back(std::move(c));
}

}  // namespace eng::ui
