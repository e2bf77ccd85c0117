// The lives panel of the driving state.
#pragma once

#include "game/core/constants.h"
#include "game/core/singleton_game.h"

namespace game {

class PanelLifeUI : public Tamsel::SingletonGame<PanelLifeUI> {
  ENG_COMPONENT(PanelLifeUI)
 public:
  /// Shows full lives.
  void Show() { Life = Constants::MaxLife; }
  int Life = 0;
};

}  // namespace game
