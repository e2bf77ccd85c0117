// GoldUI: the player's gold balance. The shops spend gold through it, so the label never
// lags the record.
#pragma once

#include "engine/ui/graphic.h"
#include "game/framework/singleton_game.h"

namespace game {

class GoldUI : public Tamsel::SingletonGame<GoldUI> {
  ENG_COMPONENT(GoldUI)
 public:
  eng::Handle<eng::ui::Text> TxtGold;

  /// Adds `gold` (negative to spend, the balance stops at 0), saves and shows the balance.
  void UpdateGold(int gold);

  void OnEnable() override;
};

}  // namespace game
