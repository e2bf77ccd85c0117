// CarCollider: hit effects of the car. A collision puts one at the first contact point,
// turned along the contact normal; its trigger meeting the road puts one where the road lies
// straight ahead. The effects come from the effect pool and go back to it when they end.
#pragma once

#include "engine/core/game_object.h"
#include "game/framework/mono_base.h"

namespace game {

class CarCollider : public Tamsel::MonoBase {
  ENG_COMPONENT(CarCollider)
 public:
  static constexpr const char* ContactLogPrefix = "Point of contact: ";
  /// How long an effect without a return timer of its own (an Explosion) stays out.
  static constexpr float HitSeconds = 1;

  eng::Handle<eng::GameObject> HitTemplate;  // the hit effect

  /// Places one hit effect; null without a template.
  eng::Transform* SpawnHit(eng::Vector3 position, eng::Quaternion rotation);

  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
