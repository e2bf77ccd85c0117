// Cars: the component on the root of every car template. It keeps the revive pose, reacts to
// the level's tagged triggers and road hits, pulls coins in and runs the win and death
// sequences.
#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/car/car_brake.h"
#include "game/framework/mono_base.h"

namespace game {

class Cars : public Tamsel::MonoBase {
  ENG_COMPONENT(Cars)
 public:
  static constexpr float MagnetRadius = 7;  // coins this close fly to the car

  int id = 0;                            // catalogue id, unique within GameManager's CarList
  eng::LayerMask ItemMask = 0;           // layers the coin magnet searches
  eng::Handle<game::CarBrake> CarBrake;  // brake lights; may be empty

  eng::Rigidbody* GetRigid() const { return _rigid.Get(); }
  eng::Vector3 RevivePoint() const { return _revivePoint; }
  eng::Quaternion ReviveRotation() const { return _reviveRotation; }

  /// Takes the car's body and its current pose as the revive pose (the first frame does it).
  void InitCar();
  /// An instant, mass-independent velocity change along the car's forward axis.
  void IncreaseSpeed(float speed);
  /// The same along the car's up axis.
  void IncreaseSpeedBounce(float ySpeed);
  /// Shows the controls and puts the car at rest at the revive pose; IsEndGame ends.
  void Revive();
  /// Stops the car, releases its brakes and ends the ground probes of its revive points.
  void Reborn();
  /// Holds the car where it is (no life left: it stays where it died behind the lose popup).
  void Freeze();
  void VisibleBrakeLight(bool s);
  /// No rotation, world position `pos`.
  void SetPosition(eng::Vector3 pos);

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  eng::Routine WinRoutine();
  eng::Routine DeathRoutine();

  eng::Handle<eng::Rigidbody> _rigid;
  eng::Vector3 _revivePoint{0};
  eng::Quaternion _reviveRotation = eng::Identity();
  std::vector<eng::Collider*> _inReach;  // the magnet's finds, kept between frames
};

}  // namespace game
