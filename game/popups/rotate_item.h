// RotateItem: turns its object about one local axis by `speed` degrees every 1/60 s (shine
// behind a reward, a showroom turntable).
#pragma once

#include "engine/core/routine.h"
#include "game/framework/mono_base.h"
#include "game/popups/rotate_axis.h"

namespace game {

class RotateItem : public Tamsel::MonoBase {
  ENG_COMPONENT(RotateItem)
 public:
  static constexpr float Tick = 1.0f / 60;  // seconds between steps

  RotateAxis axis = RotateAxis::Z;
  float speed = 1;  // degrees per tick; positive turns clockwise seen down the axis
  eng::Transform* trans = nullptr;
  eng::Vector3 rotation{0};  // Euler angles in degrees

  void Play() { _isPlay = true; }
  void Stop() { _isPlay = false; }
  /// Jumps to `angle` and goes on turning from there.
  void Play(eng::Quaternion angle);

  void Start() override;
  void OnEnable() override;

 private:
  eng::Routine RotateRoutine();
  bool _isPlay = false;
};

}  // namespace game
