// CarRevivePoint: one ground point of the car. Every second it looks straight down, RayLength
// far on the "Default" layer, for the road.
#pragma once

#include "engine/core/routine.h"
#include "game/framework/mono_base.h"

namespace game {

class CarRevivePoint : public Tamsel::MonoBase {
  ENG_COMPONENT(CarRevivePoint)
 public:
  static constexpr float ProbeInterval = 1;  // seconds between probes
  static constexpr const char* ProbeLayer = "Default";

  float RayLength = 1.1f;
  bool IsGround = false;  // the last probe found road under the point

  /// One probe now: nothing below clears IsGround; a "Road" hit sets it; other hits keep it.
  bool CheckGround();
  /// Ends the probes for good.
  void StopCheckGround();
  bool IsChecking() const { return static_cast<bool>(_probes); }

  void Start() override;

 private:
  eng::Routine CheckGroundRoutine();

  eng::RoutineHandle _probes;
  bool _stopped = false;
};

}  // namespace game
