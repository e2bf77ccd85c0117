// HudUI: the level label of the driving interface and its pause button.
#pragma once

#include "game/framework/singleton_game.h"

namespace game {

class HudUI : public Tamsel::SingletonGame<HudUI> {
  ENG_COMPONENT(HudUI)
 public:
  eng::Handle<eng::GameObject> TxtLevel;  // not written by code
  void OnClickPause() {}
};

}  // namespace game
