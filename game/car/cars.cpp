/*
 * Turns what the car touches into game events. Trigger tags choose between storing a revive pose,
 * boosting the car, paying for a coin and ending the run; each frame of gameplay also sets nearby
 * coins moving. A finish or a death raises the shared IsEndGame flag at once and leaves the rest
 * to a delayed routine, so further finish or death triggers are ignored meanwhile. Revive lowers
 * the flag again. InitCar must run first, since the body handle is empty until then.
 */
#include "game/car/cars.h"

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/vehicle/car_controller.h"
#include "game/car/car_revive_manager.h"
#include "game/controls/controller_camera.h"
#include "game/controls/controller_gas_brake.h"
#include "game/framework/game_flow.h"
#include "game/framework/pool_constants.h"
#include "game/framework/pool_utils.h"
#include "game/framework/sound_manager.h"
#include "game/framework/sound_utils.h"
#include "game/framework/tags.h"
#include "game/hud/panel_gold_ui.h"
#include "game/hud/panel_life_ui.h"
#include "game/level/coin.h"
#include "game/level/finish_blast.h"
#include "game/level/platform_bounce.h"
#include "game/level/platform_fast.h"

namespace game {

namespace {
void Vibrate() {
  if (Tamsel::SoundManager* s = Tamsel::SoundManager::Instance()) s->PlayVibration();
}
eng::Trace::Json ToJson(eng::Vector3 v) {
  return eng::Trace::Json::array({v.x, v.y, v.z});
}
}  // namespace

void Cars::InitCar() {
  _rigid = GetComponent<eng::Rigidbody>();
  // The starting pose serves as the revive pose until the first revive trigger replaces it.
  _revivePoint = transform()->position();
  _reviveRotation = transform()->rotation();
}

void Cars::IncreaseSpeed(float speed) {
  if (eng::Rigidbody* rb = _rigid.Get())
    rb->AddForce(transform()->forward() * speed, eng::ForceMode::VelocityChange);
}

void Cars::IncreaseSpeedBounce(float ySpeed) {
  if (eng::Rigidbody* rb = _rigid.Get())
    rb->AddForce(transform()->up() * ySpeed, eng::ForceMode::VelocityChange);
}

void Cars::Revive() {
  if (HudFlow* hud = HudFlow::Find()) hud->ShowController();
  // Both velocities are cleared along with the move, or the car would carry the speed of its fall
  // into the revive pose.
  if (eng::Rigidbody* rb = _rigid.Get()) {
    rb->SetVelocity(eng::vec3::zero);
    rb->SetAngularVelocity(eng::vec3::zero);
  }
  transform()->SetPositionAndRotation(_revivePoint, _reviveRotation);
  // From here on finish and death triggers count again.
  if (GameFlow* flow = GameFlow::Find()) flow->SetIsEndGame(false);
  eng::Trace::Emit("revive", {{"position", ToJson(_revivePoint)}});
}

void Cars::Reborn() {
  if (auto* ground = GetComponentInChildren<CarReviveManager>(true)) ground->StopCheckGround();
  // The body and brakes reset below belong to the car that SpawnedCarPhysics returns, while the
  // probes ended above are those under this object. Without a spawned car only the probes end.
  eng::CarController* physics = SpawnedCarPhysics();
  if (!physics) return;
  if (eng::Rigidbody* rb = physics->Rigidbody()) {
    rb->SetVelocity(eng::vec3::zero);
    rb->SetAngularVelocity(eng::vec3::zero);
  }
  physics->Brake = 0;
  physics->Handbrake = 0;
}

void Cars::Freeze() {
  if (eng::Rigidbody* rb = _rigid.Get()) {
    rb->SetVelocity(eng::vec3::zero);
    rb->SetAngularVelocity(eng::vec3::zero);
    // A kinematic body no longer answers to gravity or forces. Revive does not undo this, so it
    // suits only a car that will not be revived.
    rb->SetIsKinematic(true);
  }
}

void Cars::VisibleBrakeLight(bool s) {
  if (game::CarBrake* b = CarBrake.Get()) b->Brake(s);
}

void Cars::SetPosition(eng::Vector3 pos) {
  // The rotation is cleared relative to the parent, while the position is set in world space.
  transform()->SetLocalRotation(eng::Identity());
  transform()->SetPosition(pos);
}

void Cars::Start() {
  InitCar();
}

void Cars::Update() {
  HudFlow* hud = HudFlow::Find();
  if (!hud || !hud->IsShowGamePlay()) return;
  // The result vector is a member so its storage is reused from frame to frame. Trigger colliders
  // are included in the search.
  eng::Physics::OverlapSphere(transform()->position(), MagnetRadius, _inReach, ItemMask,
                              eng::QueryTriggers::Collide);
  for (eng::Collider* c : _inReach)
    if (c->CompareTag(Tags::Coin))
      if (Coin* coin = c->GetComponent<Coin>()) coin->Action();
}

void Cars::OnCollisionEnter(const eng::Collision& collision) {
  // The contact count is checked before GetContact(0), which needs at least one contact.
  if (!collision.collider || !collision.collider->CompareTag(Tags::Road) ||
      collision.contactCount() == 0)
    return;
  const eng::ContactPoint& contact = collision.GetContact(0);
  // The effect is turned so that its up axis follows the surface normal at the point of impact.
  Tamsel::PoolUtils::Spawn(PoolConstants::MetalHit, contact.point,
                           eng::FromToRotation(eng::vec3::up, contact.normal));
}

void Cars::OnTriggerEnter(eng::Collider& other) {
  // May be null. Only the finish and death branches need it; revive points, pads and coins work
  // without it.
  GameFlow* gm = GameFlow::Find();
  eng::GameObject* go = other.gameObject();
  if (other.CompareTag(Tags::RevivePoint)) {
    _revivePoint = other.transform()->position();
    _reviveRotation = other.transform()->rotation();
  } else if (other.CompareTag(Tags::Finish)) {
    if (!gm || gm->IsEndGame()) return;
    Vibrate();
    // Raised before the routine starts, so a second part of the car touching the finish, or a fall
    // during the wait, cannot start another ending.
    gm->SetIsEndGame(true);
    StartRoutine(WinRoutine());
  } else if (other.CompareTag(Tags::AreaDeath)) {
    if (!gm || gm->IsEndGame()) return;
    gm->SetIsEndGame(true);
    Vibrate();
    SoundUtils::CarExplosion();
    Tamsel::PoolUtils::Spawn(PoolConstants::CarExplosion, transform()->position(), eng::Identity());
    // The life count is updated before it is read below and in DeathRoutine, so both decide on the
    // value after this death.
    PanelLifeUI::Instance()->UpdateLife(1);
    // Without a life left the car is held at once; otherwise it keeps moving until DeathRoutine
    // revives it.
    if (PanelLifeUI::Instance()->GetMaxLife() <= 0) Freeze();
    StartRoutine(DeathRoutine());
  } else if (other.CompareTag(Tags::PlatformFast)) {
    if (auto* pad = go->GetComponent<PlatformFast>()) IncreaseSpeed(pad->Speed);
  } else if (other.CompareTag(Tags::PlatformBounce)) {
    if (auto* pad = go->GetComponent<PlatformBounce>()) IncreaseSpeedBounce(pad->Force);
  } else if (other.CompareTag(Tags::Coin)) {
    // Two parts of the car can touch one coin in the same frame: it pays once.
    if (go->isDestroyQueued()) return;
    Tamsel::PoolUtils::Spawn(PoolConstants::MetalHit, other.transform()->position(),
                             eng::Identity());
    SoundUtils::CoinPick();
    PanelGoldUI::Instance()->UpdateGold(10);
    eng::Destroy(go);
  } else if (other.CompareTag(Tags::FinishBlast)) {
    if (auto* blast = go->GetComponent<FinishBlast>()) blast->Action();
  }
}

// Gas, brake and camera react 0.1 s after the finish is touched, and Win follows 1.1 s after it.
// The flow is looked up again after the waits instead of being kept across them.
eng::Routine Cars::WinRoutine() {
  co_await eng::Wait(0.1f);
  ControllerGasBrake::Instance()->StopGasAndBrake();
  ControllerCamera::Instance()->FinishCamera();
  co_await eng::Wait(1.0f);
  if (GameFlow* flow = GameFlow::Find()) flow->Win();
}

eng::Routine Cars::DeathRoutine() {
  co_await eng::Wait(1.0f);
  // With lives left the car revives one second after the crash. With none nothing more happens
  // here, and IsEndGame stays set.
  if (PanelLifeUI::Instance()->GetMaxLife() > 0) Revive();
}

}  // namespace game
