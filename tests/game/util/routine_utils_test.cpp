/*
 * Checks delayed callbacks that run as routines on a RoutineUtils component: each fires once after
 * its delay, and not when the object running it is inactive.
 */
#include "game/util/routine_utils.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

using game::RoutineUtils;

class RoutineUtilsTest : public ::testing::Test {
 protected:
  // Reset on both sides of a test, so hosts and pending routines do not reach the next one.
  void SetUp() override { eng::Engine::Reset(); }
  void TearDown() override { eng::Engine::Reset(); }
};

TEST_F(RoutineUtilsTest, CallsBackOnceAfterTheDelay) {
  auto* host = eng::GameObject::Create("Host")->AddComponent<RoutineUtils>();
  int calls = 0, index = -1;
  host->StartRoutine(RoutineUtils::Run(0.5f, [&] { ++calls; }));
  host->StartRoutine(RoutineUtils::Run(0.5f, 4, [&](int i) { index = i; }));
  host->StartRoutine(RoutineUtils::Run(0.1f, std::function<void()>()));  // no callback: fine
  eng::Engine::RunSeconds(0.45f);
  EXPECT_EQ(calls, 0);
  // The two checks sit at 0.45 s and 0.55 s, either side of the 0.5 s delay.
  eng::Engine::RunSeconds(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(index, 4);
  eng::Engine::RunSeconds(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineUtilsTest, EndsWithTheBehaviourThatRunsIt) {
  auto* host = eng::GameObject::Create("Host")->AddComponent<RoutineUtils>();
  int calls = 0;
  host->StartRoutine(RoutineUtils::Run(0.2f, [&] { ++calls; }));
  // Switched off before any time has run.
  host->gameObject()->SetActive(false);
  eng::Engine::RunSeconds(0.5f);
  EXPECT_EQ(calls, 0);
}

}  // namespace
