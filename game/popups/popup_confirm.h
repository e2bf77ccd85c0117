// PopupConfirm: a yes/no question.
#pragma once

#include <functional>
#include <string>

#include "game/framework/singleton_game.h"
#include "game/popups/popup_trace.h"

namespace game {

class PopupConfirm : public Tamsel::SingletonGame<PopupConfirm> {
  ENG_COMPONENT(PopupConfirm)
 public:
  void Show(const std::string& title, const std::string& message, std::function<void()> yes,
            std::function<void()> no) {
    Title = title;
    Message = message;
    YesCallback = std::move(yes);
    NoCallback = std::move(no);
    TracePopup("PopupConfirm", true);
  }
  std::string Title, Message;
  std::function<void()> YesCallback, NoCallback;
};

}  // namespace game
