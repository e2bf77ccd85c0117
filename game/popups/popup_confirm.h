// PopupConfirm: a question with a yes and a no button (the shops' notices, the exit question).
// The callbacks live from Show until the next close.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/graphic.h"
#include "game/framework/singleton_game.h"
#include "game/popups/popup_base.h"

namespace game {

class PopupConfirm : public Tamsel::SingletonGame<PopupConfirm> {
  ENG_COMPONENT(PopupConfirm)
 public:
  eng::Handle<game::PopupBase> PopupBase;
  eng::Handle<eng::ui::Text> TxtMessage, TxtTitle, TxtNo, TxtYes;
  eng::Handle<eng::GameObject> ButtonYes, ButtonNo;
  std::function<void()> YesCallback, NoCallback;  // may be empty

  /// Opens with both buttons labelled "Yes" and "No"; an empty callback keeps the stored one.
  PopupConfirm* Show(const std::string& title, const std::string& text, std::function<void()> yes,
                     std::function<void()> no);
  PopupConfirm* HideYes();
  PopupConfirm* HideNo();
  PopupConfirm* EditTextYes(const std::string& text);
  PopupConfirm* EditTextNo(const std::string& text);
  /// Runs the yes-callback, then closes.
  void OnClickYes();
  /// Runs the no-callback, then closes.
  void OnClickNo();
  /// Closes without either callback.
  void OnClickExit() { Hide(); }
  /// Drops both callbacks and closes at once.
  void Hide();
};

}  // namespace game
