/*
 * Assembles the shared parts of a popup and returns the piece a caller still has to wire up, such
 * as the PopupBase, a button or a text. MakePopup comes first, because the panel it hands back is
 * the parent for the headers, buttons and amounts. CloseButton is a restyled BigButton, and Effect
 * stands apart from the panel, since its particles live in the scene. Backdrops, panels and
 * effects are left inactive for the popup's own code to switch on.
 */
#include "game/scenes/popup_kit.h"

#include "engine/render/particle_effects.h"
#include "game/popups/button_ui.h"
#include "game/scenes/ui_builder.h"

namespace game::popup_kit {

using eng::GameObject;
using eng::Vector2;
using eng::Vector4;
using eng::ui::Button;
using eng::ui::Image;
using eng::ui::Text;
using namespace ui_builder;

namespace {
/// Pops in past its size and settles.
eng::AnimationCurve PopCurve() {
  // The value climbs to 1.06 at 0.7 of the way, 6% past its end value, then eases back to exactly
  // 1.
  return eng::AnimationCurve({{0, 0, 0, 2.6f}, {0.7f, 1.06f, 0, 0}, {1, 1, 0, 0}});
}
}  // namespace

PopupBase* MakePopup(GameObject* canvas, const std::string& name, Vector2 panelSize, float dim,
                     GameObject*& panel) {
  GameObject* root = Stretched(canvas, name);
  // The zero size doesn't matter, because Stretch makes the backdrop fill the root.
  Image* fade = eng::ui::CreateImage(root, "Fade", Vector2(0), "white");
  Rect(fade->gameObject())->Stretch();
  fade->color = Vector4(0.02f, 0.03f, 0.08f, dim);
  Image* main = Sliced(root, "PanelMain", panelSize, "panel", 36);
  panel = main->gameObject();
  auto* base = root->AddComponent<PopupBase>();
  base->PanelMain = panel->transform();
  base->Fade = fade->transform();
  base->TweenType = PopupTweenType::Scale;
  base->Time = 0.35f;
  base->Stats = {eng::Vector3(0.4f), eng::Vector3(1)};
  base->Curve = PopCurve();
  fade->gameObject()->SetActive(false);
  panel->SetActive(false);
  return base;
}

Text* Header(GameObject* panel, const std::string& name, const std::string& text, float width,
             float y) {
  Image* strip = Sliced(panel, name, {width, 130}, "panel_header", 36);
  Rect(strip->gameObject())->SetAnchoredPosition({0, y});
  // The label's name is derived: "Title" gives "TxtTitle". It is 40 narrower than the strip, which
  // leaves 20 free at each end.
  return Label(strip->gameObject(), "Txt" + name, text, {width - 40, 110}, 64);
}

Button* BigButton(GameObject* parent, const std::string& name, Vector2 size, const char* sprite,
                  const std::string& label, const std::string& text, Vector2 at,
                  std::function<void()> onClick) {
  Image* img = Sliced(parent, name, size, sprite, 30);
  Rect(img->gameObject())->SetAnchoredPosition(at);
  auto* button = img->gameObject()->AddComponent<Button>();
  button->onClick.AddListener(std::move(onClick));
  img->gameObject()->AddComponent<ButtonUI>();
  // Without a label name no text is made and `text` is ignored. With one, a 320 by 120 button gets
  // a 300 by 110 label.
  if (!label.empty()) Label(img->gameObject(), label, text, size - Vector2(20, 10), 52);
  return button;
}

Button* CloseButton(GameObject* panel, Vector2 at, std::function<void()> onClick) {
  Button* close = BigButton(panel, "ButtonClose", {100, 100}, "", "", "", at, std::move(onClick));
  Image* img = close->GetComponent<Image>();
  img->sprite.name = "close";
  img->type = eng::ui::ImageType::Simple;
  return close;
}

Text* GoldAmount(GameObject* parent, const std::string& name, Vector2 at, float coin,
                 float fontSize, Vector4 color) {
  // Everything scales with `coin`. At 110 the coin spans x -187 to -77 and the text starts at -66,
  // which leaves a gap of a tenth of a coin.
  GameObject* row = eng::ui::CreateRect(parent, name + "Row", {coin * 4.5f, coin}, at)->gameObject();
  eng::ui::CreateImage(row, "Coin", {coin, coin}, "coin", {-coin * 1.2f, 0})->raycastTarget = false;
  Text* t = Label(row, name, "+0", {coin * 3, coin}, fontSize);
  // Left alignment keeps the number next to the coin however many digits it has.
  t->alignment = eng::ui::TextAlign::Left;
  Rect(t->gameObject())->SetAnchoredPosition({coin * 0.9f, 0});
  t->color = color;
  return t;
}

eng::ParticleSystem* Effect(GameObject* camera, const std::string& name, eng::Vector3 at,
                            eng::Color color, bool gold) {
  GameObject* go = camera ? camera->CreateChild(name) : GameObject::Create(name);
  go->transform()->SetLocalPosition(at);
  eng::ParticleSystem* fx = gold ? eng::render::effects::GoldBurst(*go)
                                 : eng::render::effects::Fireworks(*go, color);
  // Switched off after the system is built, so nothing plays until the owner activates the object.
  go->SetActive(false);
  return fx;
}

}  // namespace game::popup_kit
