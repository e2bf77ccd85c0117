// PanelLifeUI: the lives of this attempt. It requests an interstitial at 3 and 1 lives left
// and loses the level when none is left.
#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "game/framework/constants.h"
#include "game/framework/singleton_game.h"

namespace game {

class PanelLifeUI : public Tamsel::SingletonGame<PanelLifeUI> {
  ENG_COMPONENT(PanelLifeUI)
 public:
  static constexpr float LoseDelay = 1.5f;  // seconds from the last death to the lose popup

  eng::Handle<eng::GameObject> Panel;                  // the lives panel
  std::vector<eng::Handle<eng::GameObject>> LifeList;  // life icons in display order, >= MaxLife

  /// Shows the panel with full lives.
  void Show();
  /// Takes `life` lives; with none left hides the controls and loses the level 1.5 s later.
  void UpdateLife(int life);
  /// Takes every life at once.
  void Death() { UpdateLife(9999); }
  /// Lives left; 0 until Show.
  int GetMaxLife() const { return _maxLife; }

 private:
  eng::Routine LoseRoutine();
  int _maxLife = 0;
};

}  // namespace game
