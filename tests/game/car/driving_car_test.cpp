/*
 * Runs the car on a test track and checks its meetings with the level: loop road, coins, speed and
 * bounce pads, the finish, revive points and the death floor. SetUp loads a level and enters the
 * driving state, which the coin magnet needs. Tests then place the car or a trigger, step a few
 * frames so that physics reports the contact, and read the outcome from the objects, the effect
 * pool or the trace. Those that need a fresh car or level load it again themselves.
 */
#include "engine/core/trace.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/car_wheel.h"
#include "engine/pool/spawn_pool.h"
#include "engine/render/renderer.h"
#include "engine/vehicle/vehicle_camera.h"
#include "game/car/car_loop.h"
#include "game/car/cars.h"
#include "game/controls/controller_camera.h"
#include "game/flow/hud_manager.h"
#include "game/framework/pool_constants.h"
#include "game/framework/pool_utils.h"
#include "game/framework/tags.h"
#include "game/hud/panel_gold_ui.h"
#include "game/hud/panel_life_ui.h"
#include "game/level/coin.h"
#include "game/level/finish_blast.h"
#include "game/level/platform_bounce.h"
#include "game/level/platform_fast.h"
#include "tests/game/controls/driving_fixture.h"

namespace test {
namespace {

using game::TestTrack::PoseAt;

class CarTest : public DrivingTest {
 protected:
  // ShowGamePlay comes after LoadLevel because it acts on the loaded level's HUD; loading a level
  // alone does not start the driving state.
  void SetUp() override {
    DrivingTest::SetUp();
    LoadLevel();
    game::HudManager::Instance()->ShowGamePlay();
    Frames(2);
  }
  /// A small coin-like trigger `distance` units to the car's right, at the car's height.
  static game::Coin* CoinAt(float distance, const char* tag = game::Tags::Coin) {
    eng::GameObject* go = eng::GameObject::Create("TestCoin");
    go->SetLayer(game::ItemLayer);
    go->tag = tag;
    auto* sphere = go->AddComponent<eng::SphereCollider>();
    // So small that the distance given is in effect the distance to the coin's surface: at 7.1 the
    // near side is still 7.09 away, beyond the reach of 7.
    sphere->SetRadius(0.01f);
    sphere->SetIsTrigger(true);
    go->transform()->SetPosition(Car()->transform()->position() +
                                 Car()->transform()->right() * distance);
    return go->AddComponent<game::Coin>();
  }
  /// A pad trigger around the car.
  static eng::GameObject* PadAtCar(const char* tag) {
    eng::GameObject* go = eng::GameObject::Create("TestPad");
    go->tag = tag;
    auto* box = go->AddComponent<eng::BoxCollider>();
    // Large enough to enclose the car, so the contact begins without the car having to move.
    box->SetSize({6, 4, 8});
    box->SetIsTrigger(true);
    go->transform()->SetPositionAndRotation(Car()->transform()->position(),
                                            Car()->transform()->rotation());
    return go;
  }
  // With throttle and both brakes at zero, a change in speed comes from what the test does to the
  // car.
  static void FreeRolling() { Physics()->Throttle = Physics()->Brake = Physics()->Handbrake = 0; }
  /// Drops the car into the death volume under the road.
  static void Fall() {
    // Placed below the top of the death volume, not above it, so no time goes into falling; the
    // three frames let the contact arrive.
    Car()->transform()->SetPosition({0, game::TestTrack::DeathFloorY - 1.5f, 0});
    Frames(3);
  }
  static int Spawned(const char* item) {
    return eng::pool::PoolManager::Get(Tamsel::PoolUtils::POOL_KEY)->CountSpawned(item);
  }
};

TEST_F(CarTest, LoopRoadStiffensTheSpringsAndHoldsTheSpeedUntilTheCarLeavesIt) {
  auto* loop = Car()->GetComponent<game::CarLoop>();
  ASSERT_NE(loop, nullptr);
  eng::GameObject* road = eng::GameObject::Find("Road");
  ASSERT_NE(road, nullptr);
  const std::vector<eng::CarWheel*> wheels = Physics()->Wheels();
  ASSERT_FALSE(wheels.empty());
  // Kept to check later that leaving the loop restores the car's own value exactly.
  const float own = wheels[0]->SuspensionFrequency;
  FreeRolling();
  Seconds(0.5f);
  EXPECT_FALSE(loop->IsOnLoop()) << "plain road is left alone";
  EXPECT_EQ(wheels[0]->SuspensionFrequency, own);

  // Retagging the road under the standing car turns it into a loop without moving the car, so any
  // speed it gains comes from CarLoop.
  road->tag = game::Tags::Loop;
  Seconds(1.5f);
  EXPECT_TRUE(loop->IsOnLoop());
  for (eng::CarWheel* w : wheels) EXPECT_EQ(w->SuspensionFrequency, loop->SpringFrequency);
  EXPECT_GT(Physics()->ForwardSpeed(), loop->MinSpeed - 1) << "a parked car is carried on";

  road->tag = game::Tags::Road;
  // The loop state lingers for HoldSeconds after the last loop contact; the extra 0.2 s gets past
  // it.
  Seconds(loop->HoldSeconds + 0.2f);
  EXPECT_FALSE(loop->IsOnLoop());
  for (eng::CarWheel* w : wheels) EXPECT_EQ(w->SuspensionFrequency, own);
}

TEST_F(CarTest, TheMagnetReachesSevenUnitsAndOnlyCoins) {
  struct Row {
    float distance;
    const char* tag;
    bool pulled;
  } rows[] = {
      {6.9f, game::Tags::Coin, true}, {7.1f, game::Tags::Coin, false}, {3.0f, "Coin", false}};
  for (const Row& r : rows) {
    game::Coin* coin = CoinAt(r.distance, r.tag);
    Frames(1);
    EXPECT_EQ(coin->IsMove(), r.pulled) << r.distance << " " << r.tag;
    // Removed at once, so a coin that was not pulled cannot be picked up in the next row.
    eng::DestroyImmediate(coin->gameObject());
  }
}

TEST_F(CarTest, APulledCoinFliesToTheCarAndPaysTenOnce) {
  // The level's first coin stands 20 m along the road; from 14 m it is in reach.
  eng::Handle<eng::GameObject> coin = eng::GameObject::Find("Coin0");
  ASSERT_TRUE(coin);
  eng::TraceCapture trace;
  Teleport(14);
  // The brakes keep the car still, so the distance measured over the next frame is the coin's own
  // flight.
  Physics()->Brake = Physics()->Handbrake = 1;
  Frames(1);
  ASSERT_TRUE(coin->GetComponent<game::Coin>()->IsMove());
  eng::Vector3 before = coin->transform()->position();
  Frames(1);
  // At 60 frames a second, 30 units per second is 0.5 per frame. The 6 m gap closes in about 12
  // frames, well within the 30 run below.
  EXPECT_NEAR(eng::Distance(before, coin->transform()->position()), 30.0f / 60, 1e-3)
      << "30 units per second";
  Frames(30);
  EXPECT_FALSE(coin) << "collected on contact";
  EXPECT_EQ(game::PanelGoldUI::Instance()->TotalGoldClaim, 10);
  EXPECT_EQ(game::PanelGoldUI::Instance()->TxtGold->text, "10");
  EXPECT_EQ(trace.Count("gold"), 1) << "paid once";
  EXPECT_EQ(Spawned(game::PoolConstants::MetalHit), 1) << "a sparkle where it was caught";
}

TEST_F(CarTest, NoMagnetBeforeTheDrivingState) {
  // Loads again without ShowGamePlay, which undoes the driving state that SetUp entered. A coin at
  // 3 units would otherwise be pulled.
  LoadLevel();
  game::Coin* coin = CoinAt(3);
  Frames(2);
  EXPECT_FALSE(coin->IsMove());
}

TEST_F(CarTest, PadsChangeTheVelocityByTheirValueWhateverTheMass) {
  // A push given as a force or impulse would move the 600 car five times as fast as the 3000 one;
  // the same speed for each shows that the pad sets a velocity change.
  for (float mass : {600.0f, 1200.0f, 3000.0f}) {
    LoadLevel();
    Frames(5);
    Body()->SetMass(mass);
    FreeRolling();
    PadAtCar(game::Tags::PlatformFast)->AddComponent<game::PlatformFast>()->Speed = 20;
    Frames(3);
    EXPECT_NEAR(Physics()->ForwardSpeed(), 20, 0.6f) << mass;

    LoadLevel();
    Frames(5);
    Body()->SetMass(mass);
    FreeRolling();
    PadAtCar(game::Tags::PlatformBounce)->AddComponent<game::PlatformBounce>()->Force = 7;
    // Two frames at most, because gravity starts to take from the upward speed at once and the
    // tolerance is 0.6.
    Frames(2);
    EXPECT_NEAR(Body()->velocity().y, 7, 0.6f) << mass;
  }
  // A pad trigger without its component does nothing.
  LoadLevel();
  Frames(5);
  FreeRolling();
  PadAtCar(game::Tags::PlatformFast);
  Frames(3);
  EXPECT_LT(eng::Magnitude(Body()->velocity()), 1.0f);
}

TEST_F(CarTest, TheFinishWinsOnceAndADeathAfterItIsIgnored) {
  eng::TraceCapture trace;
  Teleport(game::TestTrack::FinishAt);
  Frames(3);
  EXPECT_TRUE(Manager()->IsEndGame());
  // Drops the car into the death volume straight after the win, while the end-of-game state is
  // already set.
  Fall();
  EXPECT_EQ(trace.Count("life"), 0) << "no life lost after the finish";
  EXPECT_EQ(Spawned(game::PoolConstants::CarExplosion), 0);
  // Looks in the gap between finish and popup: the car is braked and the camera has changed, but
  // the popup is not up before the longer wait below.
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(Physics()->Brake, 1);
  EXPECT_FLOAT_EQ(Physics()->Handbrake, 1);
  EXPECT_EQ(game::ControllerCamera::Instance()->cameraController->mode(),
            eng::VehicleCameraMode::LookAt);
  EXPECT_EQ(trace.Count("popup"), 0);
  Seconds(1.0f);
  auto level = trace.OfType("level");
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0]["what"], "win");
  EXPECT_EQ(level[0]["level"], 3);
  auto popups = trace.OfType("popup");
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]["name"], "PopupWin");
  EXPECT_TRUE(Manager()->IsEndGame()) << "a win stays won";
}

TEST_F(CarTest, ReviveAtTheLastRevivePointPassed) {
  using game::TestTrack::ReviveA;
  using game::TestTrack::ReviveB;
  using game::TestTrack::SpawnAt;
  struct Row {
    std::vector<float> passed;
    float expected;
  } rows[] = {{{}, SpawnAt}, {{ReviveA, ReviveB}, ReviveB}, {{ReviveB, ReviveA}, ReviveA}};
  // The last point touched counts, not the furthest: passing B and then A revives at A, and
  // passing none revives at the spawn.
  for (const Row& r : rows) {
    // A new level for each row, so that lives and the remembered revive point do not carry over.
    LoadLevel();
    game::HudManager::Instance()->ShowGamePlay();
    Frames(2);
    for (float s : r.passed) {
      Teleport(s);
      Frames(3);
      // Five units on, the car is out of the revive trigger before it is moved to the next one.
      Teleport(s + 5);
      Frames(3);
    }
    // Started after the passes, so it counts this row's revive alone.
    eng::TraceCapture trace;
    Fall();
    EXPECT_TRUE(Manager()->IsEndGame());
    EXPECT_EQ(game::PanelLifeUI::Instance()->GetMaxLife(), 4);
    EXPECT_EQ(Spawned(game::PoolConstants::CarExplosion), 1);
    Seconds(1.0f);
    ASSERT_EQ(trace.Count("revive"), 1) << r.expected;
    eng::Vector3 p;
    eng::Quaternion q;
    PoseAt(r.expected, 0, p, q);
    EXPECT_LT(eng::Distance(Car()->transform()->position(), p), 0.3f) << r.expected;
    EXPECT_LT(eng::Angle(Car()->transform()->rotation(), q), 2.0f) << r.expected;
    EXPECT_FALSE(Manager()->IsEndGame());
    EXPECT_LT(eng::Magnitude(Body()->velocity()), 1.0f);
  }
}

TEST_F(CarTest, AfterTheLastLifeTheCarStaysWhereItDied) {
  // The revive test shows that one fall from a fresh level leaves 4 lives, so with 4 taken away
  // first the same fall ends at 0.
  game::PanelLifeUI::Instance()->UpdateLife(4);
  Fall();
  EXPECT_EQ(game::PanelLifeUI::Instance()->GetMaxLife(), 0);
  // Taken after the death was handled; three seconds is longer than a revive takes, so a late one
  // would show up as movement.
  const eng::Vector3 died = Car()->transform()->position();
  Seconds(3);
  EXPECT_LT(eng::Distance(Car()->transform()->position(), died), 0.01f)
      << "behind the lose popup, not falling through the fog";
  EXPECT_TRUE(Manager()->IsEndGame());
}

TEST_F(CarTest, FireworksFireOnce) {
  auto* blast = eng::FindObjectOfType<game::FinishBlast>();
  ASSERT_TRUE(blast);
  EXPECT_FALSE(blast->MarkerRenderer->enabled()) << "the marker is hidden in play";
  ASSERT_EQ(blast->EffectList.size(), 3u);
  for (auto& fx : blast->EffectList) EXPECT_FALSE(fx->gameObject()->activeSelf());

  Teleport(game::TestTrack::FireworksAt);
  Frames(3);
  for (auto& fx : blast->EffectList) {
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    EXPECT_TRUE(fx->isPlaying());
    // Switched off by hand, so that a second firing would show as an active object again.
    fx->gameObject()->SetActive(false);
  }
  // Moves out of the trigger first, since a car that stays inside gives no new entry to test.
  Teleport(game::TestTrack::FireworksAt - 10);
  Frames(3);
  Teleport(game::TestTrack::FireworksAt);
  Frames(3);
  for (auto& fx : blast->EffectList)
    EXPECT_FALSE(fx->gameObject()->activeSelf()) << "not a second time";
}

TEST_F(CarTest, HittingTheRoadWithTheBodySparks) {
  Teleport(game::TestTrack::SpawnAt, 0, 1.5f);
  // Upside down and 1.5 up, so the body meets the road before the wheels can.
  Car()->transform()->SetRotation(eng::Euler(0, 0, 180));  // on its roof
  Seconds(1.0f);
  EXPECT_GE(Spawned(game::PoolConstants::MetalHit), 1);
}

}  // namespace
}  // namespace test
