/*
 * Finds what can be tapped, picks the next target and performs the tap. TopPopup decides whether a
 * popup or the menu owns the input; Targets collects from there, Step moves within the list that
 * Targets returned, and Back acts on the same top popup. No state is kept between calls. The list
 * holds plain pointers, so it is good only while its objects live, and KeyboardMenu fetches it
 * anew in each Update.
 */
#include "game/flow/menu_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/flow/hud_manager.h"
#include "game/popups/level_slot.h"
#include "game/popups/popup_base.h"
#include "game/popups/popup_confirm.h"

namespace game {

namespace {

// A shown confirmation wins over other popups whatever the build order, since it is tested before
// the search.
PopupBase* TopPopup() {
  if (auto* confirm = eng::FindObjectOfType<PopupConfirm>())  // never creates one
    if (PopupBase* base = confirm->PopupBase.Get(); base && base->IsShow()) return base;
  PopupBase* open = nullptr;
  for (PopupBase* p : eng::FindObjectsOfType<PopupBase>())
    if (p->IsShow() && p->PanelMain.Get()) open = p;  // the one built last lies on top
  return open;
}

/// A behaviour that takes a tap and would do something with it.
bool Tappable(eng::Behaviour* b) {
  if (!b->isActiveAndEnabled() || !dynamic_cast<eng::ui::IPointerClickHandler*>(b)) return false;
  if (auto* button = dynamic_cast<eng::ui::Button*>(b)) return button->interactable;
  // A trigger without a click callback would take the tap and do nothing, so it is no target.
  if (auto* trigger = dynamic_cast<eng::ui::EventTrigger*>(b))
    return static_cast<bool>(trigger->onPointerClick);
  // Locked slots are left out, so the focus skips them.
  if (auto* slot = dynamic_cast<LevelSlot*>(b)) return !slot->IsLock();
  return true;
}

void Collect(eng::GameObject* root, std::vector<eng::GameObject*>& out) {
  if (!root || !root->activeInHierarchy()) return;
  for (eng::Behaviour* b : root->GetComponentsInChildren<eng::Behaviour>()) {
    eng::GameObject* go = b->gameObject();
    // One object can carry several tappable behaviours, but it must appear once, or Next and Prev
    // would stop on it twice.
    if (Tappable(b) && std::find(out.begin(), out.end(), go) == out.end()) out.push_back(go);
  }
}

eng::Vector2 Centre(eng::GameObject* go) {
  auto* rect = go->GetComponent<eng::ui::RectTransform>();
  return rect ? rect->ScreenCenter() : eng::Vector2(0, 0);
}

// Calls each component of the object that implements Handler, so a button and a separate press
// effect on it both get the event.
template <class Handler, class Call>
void Send(eng::GameObject* go, eng::ui::PointerEventData& data, Call call) {
  for (Handler* h : go->GetComponents<Handler>()) call(*h, data);
}

}  // namespace

std::vector<eng::GameObject*> MenuFocus::Targets(bool& popup) {
  std::vector<eng::GameObject*> out;
  popup = false;
  if (PopupBase* top = TopPopup()) {
    popup = true;
    Collect(top->PanelMain->gameObject(), out);
    return out;
  }
  HudManager* hud = eng::FindObjectOfType<HudManager>();
  // While driving, an empty list with popup false leaves the menu keys without a target.
  if (!hud || hud->IsShowGamePlay()) return out;
  for (auto& h : hud->MenuList) Collect(h.Get(), out);
  return out;
}

eng::GameObject* MenuFocus::Step(const std::vector<eng::GameObject*>& targets,
                                 eng::GameObject* from, Move move) {
  if (targets.empty()) return nullptr;
  auto at = std::find(targets.begin(), targets.end(), from);
  if (at == targets.end()) return targets.front();
  const auto n = static_cast<long>(targets.size());
  const long i = at - targets.begin();
  // Both directions wrap: with three targets, Next from index 2 gives 3 % 3 = 0. Prev adds n first
  // because the remainder of a negative number would be negative: from index 0 it gives 2 % 3 = 2.
  if (move == Move::Next) return targets[static_cast<size_t>((i + 1) % n)];
  if (move == Move::Prev) return targets[static_cast<size_t>((i + n - 1) % n)];
  const eng::Vector2 dir = move == Move::Up     ? eng::Vector2(0, 1)
                           : move == Move::Down ? eng::Vector2(0, -1)
                           : move == Move::Left ? eng::Vector2(-1, 0)
                                                : eng::Vector2(1, 0);
  const eng::Vector2 c = Centre(from);
  eng::GameObject* best = from;
  float bestScore = std::numeric_limits<float>::max();
  for (eng::GameObject* t : targets) {
    if (t == from) continue;
    const eng::Vector2 d = Centre(t) - c;
    // Splits the offset into the distance along the move and the distance to its side. For Right,
    // an offset of (100, 150) gives along 100 and across 150, which passes the limit of 200 and
    // scores 100 + 2 * 150 = 400. A target 300 straight ahead scores 300 and wins although it is
    // farther. An offset of (100, 250) is rejected.
    const float along = d.x * dir.x + d.y * dir.y;
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    if (along < 1 || across > 2 * along) continue;  // not that way, or too far aside
    // Straight ahead beats nearer but off to the side.
    const float score = along + 2 * across;
    // The strict comparison gives a tie to the target earlier in the list.
    if (score < bestScore) {
      bestScore = score;
      best = t;
    }
  }
  return best;
}

// Climbs from the target's parent and centres it in the nearest enclosing scroll view only; outer
// ones stay as they are.
void MenuFocus::Reveal(eng::GameObject* target) {
  if (!target) return;
  auto* rect = target->GetComponent<eng::ui::RectTransform>();
  for (eng::Transform* t = target->transform()->parent(); t && rect; t = t->parent())
    if (auto* scroll = t->gameObject()->GetComponent<eng::ui::ScrollRect>()) {
      scroll->StopMovement();
      scroll->CenterOn(rect);
      return;
    }
}

void MenuFocus::Press(eng::GameObject* target) {
  if (!target) return;
  eng::ui::PointerEventData data;
  data.position = data.pressPosition = Centre(target);
  data.pointerEnter = data.pointerCurrentRaycast = data.pointerPress = target;
  data.eligibleForClick = true;
  data.clickCount = 1;
  // A handler may destroy the target, for example by closing its popup. The handle is checked
  // again before each later phase, so no event goes to a dead object.
  eng::Handle<eng::GameObject> alive(target);
  using namespace eng::ui;
  Send<IPointerDownHandler>(target, data, [](auto& h, auto& d) { h.OnPointerDown(d); });
  if (!alive.Get()) return;
  Send<IPointerUpHandler>(target, data, [](auto& h, auto& d) { h.OnPointerUp(d); });
  if (!alive.Get()) return;
  Send<IPointerClickHandler>(target, data, [](auto& h, auto& d) { h.OnPointerClick(d); });
}

bool MenuFocus::Back() {
  PopupBase* top = TopPopup();
  if (!top) return false;
  // Comparing with top makes sure that a confirmation that exists but is hidden is not answered.
  if (auto* confirm = eng::FindObjectOfType<PopupConfirm>();
      confirm && confirm->PopupBase.Get() == top) {
    confirm->OnClickNo();
    return true;
  }
  // The close button is recognised by its object name, so renaming it makes Back return false, and
  // KeyboardMenu then asks to exit. A disabled one is passed over too.
  for (eng::ui::Button* b :
       top->PanelMain->gameObject()->GetComponentsInChildren<eng::ui::Button>())
    if (b->gameObject()->name == "ButtonClose" && Tappable(b)) {
      Press(b->gameObject());
      return true;
    }
  return false;
}

}  // namespace game
