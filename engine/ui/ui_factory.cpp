/*
 * Builds interface objects in layers: images and texts start from CreateRect, a button starts from
 * CreateImage, and each layer adds its component to the object made by the one below. What comes
 * back is the component added last, so callers reach the object through gameObject().
 */
#include "engine/ui/ui_factory.h"

namespace eng::ui {

Canvas* CreateCanvas(std::string name, int sortingOrder) {
  GameObject* go = GameObject::Create(std::move(name));
  go->AddComponent<RectTransform>();
  auto* c = go->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  // Called last, once the RectTransform and the sorting order are in place.
  c->Fit();
  return c;
}

RectTransform* CreateRect(GameObject* parent, std::string name, Vector2 size, Vector2 pos) {
  // Without a parent the object is made the way a canvas root is, not as a child.
  GameObject* go =
      parent ? parent->CreateChild(std::move(name)) : GameObject::Create(std::move(name));
  auto* rt = go->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  return rt;
}

Image* CreateImage(GameObject* parent, std::string name, Vector2 size, std::string sprite,
                   Vector2 pos) {
  RectTransform* rt = CreateRect(parent, std::move(name), size, pos);
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->sprite.name = std::move(sprite);
  return img;
}

Text* CreateText(GameObject* parent, std::string name, std::string text, Vector2 size,
                 float fontSize, Vector2 pos) {
  RectTransform* rt = CreateRect(parent, std::move(name), size, pos);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  return t;
}

Button* CreateButton(GameObject* parent, std::string name, Vector2 size, std::string sprite,
                     Vector2 pos) {
  Image* img = CreateImage(parent, std::move(name), size, std::move(sprite), pos);
  return img->gameObject()->AddComponent<Button>();
}

}  // namespace eng::ui
