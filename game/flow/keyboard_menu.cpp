#include "game/flow/keyboard_menu.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/flow/menu_manager.h"
#include "game/popups/popup_base.h"
#include "game/popups/popup_confirm.h"

namespace game {

namespace {
PopupBase* ConfirmPopup() {
  auto* confirm = eng::FindObjectOfType<PopupConfirm>();  // never creates one
  PopupBase* base = confirm ? confirm->PopupBase.Get() : nullptr;
  return base && base->IsShow() ? base : nullptr;
}

PopupBase* OpenPopup() {
  if (PopupBase* confirm = ConfirmPopup()) return confirm;
  PopupBase* open = nullptr;
  for (PopupBase* p : eng::FindObjectsOfType<PopupBase>())
    if (p->IsShow()) open = p;  // the one built last lies on top
  return open;
}
}  // namespace

bool KeyboardMenu::PressPopupButton() {
  PopupBase* popup = OpenPopup();
  eng::Transform* panel = popup ? popup->PanelMain.Get() : nullptr;
  if (!panel) return false;
  for (eng::ui::Button* b : panel->gameObject()->GetComponentsInChildren<eng::ui::Button>()) {
    if (!b->interactable || !b->isActiveAndEnabled()) continue;
    b->onClick.Invoke();
    return true;
  }
  return false;
}

void KeyboardMenu::Update() {
  using eng::KeyCode;
  if (eng::Input::GetKeyDown(KeyCode::Escape)) {
    if (ConfirmPopup())
      PopupConfirm::Instance()->OnClickNo();
    else
      MenuManager::AskExit();
  } else if (eng::Input::GetKeyDown(KeyCode::Return) || eng::Input::GetKeyDown(KeyCode::Space)) {
    PressPopupButton();
  }
}

}  // namespace game
