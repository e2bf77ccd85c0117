/*
 * Covers the visible parts of the car that react to driving: brake lights, exhaust smoke and wheel
 * rims. The brake tests build a bare object with two materials, while the exhaust and rim tests
 * load a level and use its car. The exhaust checks the road at intervals, so those steps run time
 * on past one interval before looking.
 */
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/car/car_brake.h"
#include "game/car/car_exhaust.h"
#include "game/car/car_rim_manager.h"
#include "tests/game/controls/driving_fixture.h"

namespace test {
namespace {

using game::CarBrake;

class CarAppearanceTest : public DrivingTest {
 protected:
  /// A renderer with a body material and one named `second`, and a CarBrake looking for
  /// "CarBrakeLight" on it, after its first frame.
  static CarBrake* BrakeOn(const std::string& second, eng::Color own) {
    eng::GameObject* go = eng::GameObject::Create("Car");
    auto* r = go->AddComponent<eng::MeshRenderer>();
    auto light = std::make_shared<eng::Material>(second);
    light->SetColor(own);
    r->sharedMaterials = {std::make_shared<eng::Material>("Paint"), light};
    auto* brake = go->AddComponent<CarBrake>();
    // Both fields are filled before the frame below, so the component already has them in its
    // first frame.
    brake->CarRenderer = r;
    brake->BrakeMaterialName = "CarBrakeLight";
    Frames(1);
    return brake;
  }
  eng::GameObject* Smoke() {
    // Looked up on each call; null when the car has no exhaust, which the test asserts before it
    // uses the result.
    auto* exhaust = Car()->GetComponentInChildren<game::CarExhaust>(true);
    return exhaust ? exhaust->Exhaust.Get() : nullptr;
  }
};

TEST_F(CarAppearanceTest, BrakeLightsTurnRedAndGetTheirExactColourBack) {
  // Uneven components and an alpha below 1, so a restored default or a forced opaque alpha would
  // differ.
  const eng::Color own(0.123f, 0.456f, 0.789f, 0.9f);
  // The wanted name is only part of this one: "Body_CarBrakeLight_3" matches "CarBrakeLight", and
  // "Taillight" further down does not.
  CarBrake* brake = BrakeOn("Body_CarBrakeLight_3", own);
  ASSERT_TRUE(brake->BrakeMaterial());
  brake->Brake(true);
  EXPECT_EQ(brake->BrakeMaterial()->color(), CarBrake::BrakeColor);
  brake->Brake(false);
  EXPECT_EQ(brake->BrakeMaterial()->color(), own);

  CarBrake* none = BrakeOn("Taillight", own);
  EXPECT_FALSE(none->BrakeMaterial());
  none->Brake(true);  // no material to light: nothing happens
  // The cast holds because BrakeOn puts an eng::MeshRenderer in this field.
  auto* r = static_cast<eng::MeshRenderer*>(none->CarRenderer.Get());
  for (const auto& m : r->materials()) EXPECT_NE(m->color(), CarBrake::BrakeColor) << m->name;
}

TEST_F(CarAppearanceTest, TheExhaustFollowsTheRoadWithinAFifthOfASecond) {
  LoadLevel();
  ASSERT_TRUE(Smoke()) << "the car template has an exhaust";
  // The extra 0.02 s carries time just past one interval, so at least one check falls inside each
  // wait.
  Seconds(game::CarExhaust::CheckInterval + 0.02f);
  EXPECT_TRUE(Smoke()->activeSelf()) << "over the road";
  Teleport(20, 0, 6);  // in the air, well above the road
  Seconds(game::CarExhaust::CheckInterval + 0.02f);
  EXPECT_FALSE(Smoke()->activeSelf()) << "off the road";
  Teleport(20);
  Seconds(game::CarExhaust::CheckInterval + 0.02f);
  EXPECT_TRUE(Smoke()->activeSelf()) << "back on it";
}

TEST_F(CarAppearanceTest, TheRimsShowAndHideTogether) {
  LoadLevel();
  auto* rims = Car()->GetComponent<game::CarRimManager>();
  ASSERT_TRUE(rims);
  ASSERT_EQ(rims->RimList.size(), 4u);
  rims->RimVisible(false);
  for (auto& rim : rims->RimList) EXPECT_FALSE(rim->activeSelf());
  rims->RimVisible(true);
  for (auto& rim : rims->RimList) EXPECT_TRUE(rim->activeSelf());
}

}  // namespace
}  // namespace test
