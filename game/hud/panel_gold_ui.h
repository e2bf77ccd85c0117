// PanelGoldUI: the gold collected in this attempt. The win popup adds it to the reward.
#pragma once

#include "engine/ui/graphic.h"
#include "game/framework/singleton_game.h"

namespace game {

class PanelGoldUI : public Tamsel::SingletonGame<PanelGoldUI> {
  ENG_COMPONENT(PanelGoldUI)
 public:
  eng::Handle<eng::ui::Text> TxtGold;
  int TotalGoldClaim = 0;  // gold collected in this attempt

  /// Adds `gold` and shows the new total.
  void UpdateGold(int gold);

  void Start() override { UpdateGold(0); }
};

}  // namespace game
