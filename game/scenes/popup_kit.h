// The pieces every popup of the scenes is built from: the root with its backdrop and animated
// panel, the header strip, big buttons with press feedback, the close button.
#pragma once

#include <functional>
#include <string>

#include "engine/render/particle_system.h"
#include "engine/ui/ui_factory.h"
#include "game/popups/popup_base.h"

namespace game::popup_kit {

inline const eng::Vector4 kInk(0.29f, 0.18f, 0.1f, 1);  // text on the light panels
inline constexpr int kPopupSortingOrder = 10;           // the popups' canvas, above the interface

/// The popup's root `name` (always active, so its singleton is found), a dimming backdrop that
/// takes every tap meant for what lies under it, and the panel; both start hidden.
PopupBase* MakePopup(eng::GameObject* canvas, const std::string& name, eng::Vector2 panelSize,
                     float dim, eng::GameObject*& panel);
/// The orange header strip across the top of a panel.
eng::ui::Text* Header(eng::GameObject* panel, const std::string& name, const std::string& text,
                      float width, float y);
/// A big button with press feedback; `label` gets its label's name.
eng::ui::Button* BigButton(eng::GameObject* parent, const std::string& name, eng::Vector2 size,
                           const char* sprite, const std::string& label, const std::string& text,
                           eng::Vector2 at, std::function<void()> onClick);
/// The round red close button "ButtonClose" at `at`.
eng::ui::Button* CloseButton(eng::GameObject* panel, eng::Vector2 at, std::function<void()> onClick);
/// A coin and an amount side by side, centred at `at`.
eng::ui::Text* GoldAmount(eng::GameObject* parent, const std::string& name, eng::Vector2 at,
                          float coin, float fontSize, eng::Vector4 color);
/// Fireworks (or a gold burst) under `camera` at `at` (at the root without one), built inactive.
eng::ParticleSystem* Effect(eng::GameObject* camera, const std::string& name, eng::Vector3 at,
                            eng::Color color, bool gold);

}  // namespace game::popup_kit
