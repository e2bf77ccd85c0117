// The one-touch drive: holding drives in the selected gear, releasing brakes.
#pragma once

#include "game/core/singleton_game.h"

namespace game {

class ControllerGasBrake : public Tamsel::SingletonGame<ControllerGasBrake> {
  ENG_COMPONENT(ControllerGasBrake)
 public:
  /// true: drive; false: full brake and handbrake.
  void Move(bool isMove) { IsMove = isMove; }
  bool IsMove = false;
};

}  // namespace game
