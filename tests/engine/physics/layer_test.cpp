/*
 * Checks layer names, masks and the table of layer pairs that ignore each other. The table decides
 * whether a ball lands on the floor or falls through, so most tests read just its height: about
 * 0.5, its radius, when it rests and below -1 when it fell. Changes to the table or to an object's
 * layer must take effect in a running scene.
 */
#include "engine/core/log.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::testing {
namespace {

using LayerTest = PhysicsTest;

TEST_F(LayerTest, NamesAndMasks) {
  EXPECT_EQ(Physics::LayerToName(0), "Default");
  EXPECT_EQ(Physics::NameToLayer("Default"), 0);
  EXPECT_EQ(Physics::NameToLayer("Car"), -1);
  EXPECT_EQ(Physics::LayerToName(40), "");
  EXPECT_TRUE(Physics::SetLayerName(9, "Car"));
  EXPECT_EQ(Physics::NameToLayer("Car"), 9);
  // Bit n stands for layer n, giving 1 + 512 = 513.
  EXPECT_EQ(Physics::GetMask({"Default", "Car"}), (1u << 0) | (1u << 9));

  LogCapture log;
  // Refused are layer 0, numbers outside 0 to 31, an empty name and a name that layer 9 already
  // has.
  struct Row {
    int layer;
    const char* name;
  } refused[] = {{0, "Ground"}, {32, "Ground"}, {-1, "Ground"}, {3, ""}, {4, "Car"}};
  for (const Row& row : refused)
    EXPECT_FALSE(Physics::SetLayerName(row.layer, row.name)) << row.layer;
  EXPECT_EQ(log.Count(LogLevel::Error, "SetLayerName"), 5);
  EXPECT_EQ(Physics::GetMask({"Nothing"}), 0u);
  EXPECT_TRUE(log.Contains("no layer is named \"Nothing\""));
}

TEST_F(LayerTest, IgnoredLayerPairsPassThroughEachOther) {
  ASSERT_TRUE(Physics::SetLayerName(9, "Car"));
  Floor();
  GameObject* ball = Ball({0, 2, 0});
  ball->SetLayer(9);
  Physics::IgnoreLayerCollision(0, 9);
  // Asked in the other order on purpose: the setting is symmetric.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
  EXPECT_EQ(Physics::CollisionMask(9) & 1u, 0u);
  Simulate(1);
  EXPECT_LT(ball->transform()->position().y, -1);
  // Collisions resume when the pair is allowed again.
  Physics::IgnoreLayerCollision(0, 9, false);
  // The ball is below the floor by now and must be lifted to land again.
  ball->transform()->SetPosition({0, 2, 0});
  Simulate(2);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(LayerTest, ChangingAnObjectsLayerTakesEffect) {
  ASSERT_TRUE(Physics::SetLayerName(9, "Car"));
  Physics::IgnoreLayerCollision(0, 9);
  GameObject* floor = Floor();
  GameObject* ball = Ball({0, 1, 0});
  Simulate(1);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
  // The ball is already resting here, so an existing contact must be dropped too.
  floor->SetLayer(9);
  Simulate(1);
  EXPECT_LT(ball->transform()->position().y, -1);
}

TEST_F(LayerTest, LayerOutsideTheRangeActsAsDefault) {
  LogCapture log;
  Floor();
  GameObject* ball = Ball({0, 1, 0});
  ball->SetLayer(40);
  Simulate(1);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
  // Logged once, not on every step.
  EXPECT_EQ(log.Count(LogLevel::Warning, "layer 40"), 1);
}

}  // namespace
}  // namespace eng::testing
