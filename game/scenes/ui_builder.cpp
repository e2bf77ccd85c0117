/*
 * Creates images, texts and rects through the engine's factory, then sets the few fields that
 * scene code varies. LabelButton builds on the others: Sliced makes the image that carries the
 * Button component, and Label hangs the text beneath it as a child.
 */
#include "game/scenes/ui_builder.h"

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace game::ui_builder {

using eng::GameObject;
using eng::Vector2;
using eng::ui::Button;
using eng::ui::Image;
using eng::ui::RectTransform;
using eng::ui::Text;

// Both anchors meet at one point, so the rect's size does not follow the parent's. With anchor and
// pivot {0.5, 1} and position {0, -150}, the top edge sits 150 units below the parent's top.
RectTransform* Anchor(RectTransform* rt, Vector2 anchor, Vector2 pivot, Vector2 position) {
  rt->SetAnchors(anchor, anchor);
  rt->pivot = pivot;
  rt->SetAnchoredPosition(position);
  return rt;
}

RectTransform* Rect(GameObject* go) {
  return go->GetComponent<RectTransform>();
}

Image* Sliced(GameObject* parent, std::string name, Vector2 size, std::string sprite,
              float border) {
  Image* img = eng::ui::CreateImage(parent, std::move(name), size, std::move(sprite));
  img->type = eng::ui::ImageType::Sliced;
  img->sprite.border = eng::Vector4(border);
  return img;
}

Text* Label(GameObject* parent, std::string name, std::string text, Vector2 size, float fontSize) {
  Text* t = eng::ui::CreateText(parent, std::move(name), std::move(text), size, fontSize);
  t->color = eng::Vector4(1, 1, 1, 1);
  return t;
}

/// A button with a label, calling `onClick` (asked for its target at each click).
Button* LabelButton(GameObject* parent, std::string name, Vector2 size, std::string sprite,
                    std::string text, std::function<void()> onClick) {
  Image* img = Sliced(parent, std::move(name), size, std::move(sprite), 30);
  auto* button = img->gameObject()->AddComponent<Button>();
  // An empty text creates no child, leaving only the image.
  if (!text.empty()) Label(img->gameObject(), "Label", std::move(text), size, 44);
  button->onClick.AddListener(std::move(onClick));
  return button;
}

// With sizeDelta and position at zero, the edges lie exactly on the anchors: {0, 0} to {1, 0.5}
// covers the parent's lower half.
GameObject* Stretched(GameObject* parent, std::string name, Vector2 anchorMin, Vector2 anchorMax) {
  RectTransform* rt = eng::ui::CreateRect(parent, std::move(name), Vector2(0));
  rt->SetAnchors(anchorMin, anchorMax);
  rt->sizeDelta = Vector2(0);
  rt->SetAnchoredPosition(Vector2(0));
  return rt->gameObject();
}

}  // namespace game::ui_builder
