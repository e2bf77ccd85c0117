// KeyboardMenu: the keys and gamepad buttons of the interface. A focus moves between the
// targets of the open popup or the menu (MenuFocus): Tab and Shift+Tab, the D-pad and the left
// stick, and the arrow keys while a popup is open (they steer and drive otherwise). Enter,
// Space or A press the focused target; while nobody has moved the focus, a popup's first target
// is pressed and the menu's buttons are left alone. Escape or B go back: the confirmation
// answers no, a popup with a close button closes, otherwise the game asks to exit. A frame
// round the focused target shows it once the keys or the pad have moved it, until a finger
// touches the screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/flow/menu_focus.h"

namespace game {

class KeyboardMenu : public eng::Behaviour {
  ENG_COMPONENT(KeyboardMenu)
 public:
  static constexpr float StickAt = 0.6f;       // the stick pushed this far moves the focus
  static constexpr float StickRepeat = 0.35f;  // seconds between moves while held
  static constexpr float FrameThickness = 8;   // pixels of the focus frame

  void Awake() override;
  void Update() override;
  /// Clicks the first target of the open popup (the confirmation first); false when no popup
  /// is open or it has none.
  static bool PressPopupButton();

  /// The focused target, null when there is none.
  eng::GameObject* Focused() const { return _focus.Get(); }
  /// The frame is shown round the focused target.
  bool FocusShown() const { return _shown && _focus.Get(); }

 private:
  void Navigate(MenuFocus::Move move, const std::vector<eng::GameObject*>& targets);
  bool StickMove(MenuFocus::Move& move);
  void DrawFrame();

  eng::Handle<eng::GameObject> _focus;
  eng::Handle<eng::GameObject> _frame;  // four bars on a canvas above the popups
  bool _shown = false;
  float _stickWait = 0;  // seconds until a held stick moves again; 0 when centred
};

}  // namespace game
