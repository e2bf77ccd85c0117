/*
 * Turns keys, pad buttons and the left stick into moves and presses of one focus. Update works in
 * a fixed order: fetch the targets from MenuFocus, repair the focus, handle back, then press, then
 * moves, and place the frame. _focus says where the focus is and _shown whether the player can see
 * it; the frame needs both, and so does a press in the menu state.
 */
#include "game/flow/keyboard_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "game/controls/steer_keys.h"
#include "game/flow/game_pause.h"
#include "game/flow/menu_manager.h"

namespace game {

namespace {
using eng::KeyCode;
using eng::PadButton;
using eng::Input::GetKeyDown;
using eng::Input::GetPadButtonDown;

const eng::Vector4 kFrameColor(1, 0.85f, 0.2f, 1);
}  // namespace

// Uses no focus state, so it works without a KeyboardMenu object and ignores where the focus
// stands.
bool KeyboardMenu::PressPopupButton() {
  bool popup = false;
  std::vector<eng::GameObject*> targets = MenuFocus::Targets(popup);
  if (!popup || targets.empty()) return false;
  MenuFocus::Press(targets.front());
  return true;
}

void KeyboardMenu::Awake() {
  // Just under the pause overlay: above every popup and shop.
  eng::ui::Canvas* canvas = eng::ui::CreateCanvas("FocusFrame", GamePause::OverlaySortingOrder - 1);
  // DrawFrame finds the bars by these names, so its table must use the same four.
  for (const char* side : {"Bottom", "Top", "Left", "Right"}) {
    eng::ui::Image* bar = eng::ui::CreateImage(canvas->gameObject(), side, {1, 1}, "white");
    bar->color = kFrameColor;
    // Otherwise a bar could catch a tap meant for the interface under it.
    bar->raycastTarget = false;
  }
  canvas->gameObject()->SetActive(false);
  _frame = canvas->gameObject();
}

// Gives one move as soon as the stick passes StickAt, then one per StickRepeat while it is held.
// Pushed to 0.8 from the centre, the first call finds _stickWait at 0, moves and sets it to 0.35;
// at 60 frames a second the next move comes about 21 frames later. Centring clears the wait, so
// quick flicks are not held back.
bool KeyboardMenu::StickMove(MenuFocus::Move& move) {
  const float x = eng::Input::GetPadAxis(eng::PadAxis::LeftX);
  const float y = eng::Input::GetPadAxis(eng::PadAxis::LeftY);
  if (std::max(std::fabs(x), std::fabs(y)) < StickAt) {
    _stickWait = 0;
    return false;
  }
  // Unscaled time keeps the repeat running while the time scale is 0.
  _stickWait -= eng::Time::unscaledDeltaTime();
  if (_stickWait > 0) return false;
  _stickWait = StickRepeat;
  // The larger axis wins, and an exact diagonal counts as vertical.
  move = std::fabs(x) > std::fabs(y) ? (x > 0 ? MenuFocus::Move::Right : MenuFocus::Move::Left)
                                     : (y > 0 ? MenuFocus::Move::Up : MenuFocus::Move::Down);
  return true;
}

void KeyboardMenu::Navigate(MenuFocus::Move move, const std::vector<eng::GameObject*>& targets) {
  eng::GameObject* from = _shown ? _focus.Get() : nullptr;
  // The first move shows the focus where it is (the first target) before moving it.
  eng::GameObject* to = from ? MenuFocus::Step(targets, from, move) : _focus.Get();
  if (!to) to = MenuFocus::Step(targets, nullptr, move);
  _focus = to;
  _shown = true;
  MenuFocus::Reveal(to);
}

void KeyboardMenu::Update() {
  bool popup = false;
  const std::vector<eng::GameObject*> targets = MenuFocus::Targets(popup);
  // Set before the early returns below, so the arrow keys change owner even in a frame that
  // handles a press or a back.
  SteerKeys::ArrowsForMenu = popup;
  if (!eng::Input::PressedPointers().empty()) _shown = false;  // a finger took over
  // When a popup opens or closes, or the target is destroyed, the old focus is no longer in the
  // list. It falls back to the first target, which is the one Enter presses in a popup.
  if (std::find(targets.begin(), targets.end(), _focus.Get()) == targets.end())
    _focus = targets.empty() ? nullptr : targets.front();

  if (GetKeyDown(KeyCode::Escape) || GetPadButtonDown(PadButton::B)) {
    if (!MenuFocus::Back()) MenuManager::AskExit();
    DrawFrame();
    // Going back may have closed a popup, so the targets gathered above can be stale and must not
    // serve a move in this frame.
    return;
  }
  if (GetKeyDown(KeyCode::Return) || GetKeyDown(KeyCode::Space) || GetPadButtonDown(PadButton::A)) {
    // The menu's buttons are pressed only once the focus is seen on one.
    if (eng::GameObject* target = _focus.Get(); target && (popup || _shown))
      MenuFocus::Press(target);
    DrawFrame();
    return;
  }

  using Move = MenuFocus::Move;
  const bool shift =
      eng::Input::GetKey(KeyCode::LeftShift) || eng::Input::GetKey(KeyCode::RightShift);
  struct Binding {
    bool pressed;
    Move move;
  };
  const Binding bindings[] = {
      {GetKeyDown(KeyCode::Tab), shift ? Move::Prev : Move::Next},
      {GetPadButtonDown(PadButton::DPadUp) || (popup && GetKeyDown(KeyCode::UpArrow)), Move::Up},
      {GetPadButtonDown(PadButton::DPadDown) || (popup && GetKeyDown(KeyCode::DownArrow)),
       Move::Down},
      {GetPadButtonDown(PadButton::DPadLeft) || (popup && GetKeyDown(KeyCode::LeftArrow)),
       Move::Left},
      {GetPadButtonDown(PadButton::DPadRight) || (popup && GetKeyDown(KeyCode::RightArrow)),
       Move::Right}};
  if (!targets.empty()) {
    for (const Binding& b : bindings)
      if (b.pressed) Navigate(b.move, targets);
    if (Move stick; StickMove(stick)) Navigate(stick, targets);
  }
  DrawFrame();
}

void KeyboardMenu::DrawFrame() {
  eng::GameObject* frame = _frame.Get();
  if (!frame) return;
  eng::GameObject* target = _focus.Get();
  auto* rect = target ? target->GetComponent<eng::ui::RectTransform>() : nullptr;
  frame->SetActive(_shown && rect);
  if (!_shown || !rect) return;
  auto* canvasRect = frame->GetComponent<eng::ui::RectTransform>();
  const eng::ui::Rect bounds = rect->ScreenBounds();
  eng::Vector2 lo, hi;
  if (!canvasRect->ScreenToLocal(bounds.min(), lo) || !canvasRect->ScreenToLocal(bounds.max(), hi))
    return;
  // Dividing by the canvas scale keeps the bars 8 pixels thick on screen: at a scale of 2, t is 4
  // canvas units. The lower bound avoids a division by zero.
  const float t =
      FrameThickness / std::max(frame->GetComponent<eng::ui::Canvas>()->scaleFactor(), 1e-3f);
  lo -= eng::Vector2(t);
  hi += eng::Vector2(t);
  const eng::Vector2 mid = (lo + hi) * 0.5f, size = hi - lo;
  // The bars lie just outside the target, because lo and hi were pushed out by t. With t = 4 and a
  // target from x 0 to 100, lo.x is -4, and the left bar is centred at -2 and covers -4 to 0.
  struct Bar {
    const char* name;
    eng::Vector2 at, size;
  } bars[] = {{"Bottom", {mid.x, lo.y + t / 2}, {size.x, t}},
              {"Top", {mid.x, hi.y - t / 2}, {size.x, t}},
              {"Left", {lo.x + t / 2, mid.y}, {t, size.y}},
              {"Right", {hi.x - t / 2, mid.y}, {t, size.y}}};
  for (const Bar& b : bars)
    if (eng::Transform* bar = frame->transform()->Find(b.name)) {
      auto* r = bar->gameObject()->GetComponent<eng::ui::RectTransform>();
      r->SetSize(b.size);
      r->SetAnchoredPosition(b.at);
    }
}

}  // namespace game
