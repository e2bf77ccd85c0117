// The small routines of the track behaviours.
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "game/track/racetrack_routine_util.h"
#include "tests/game/track/track_fixture.h"

namespace test {
namespace {

using game::RacetrackRoutineUtil;

// Does nothing itself; it is only an owner on which routines can be started.
class Runner : public eng::Behaviour {
  ENG_COMPONENT(Runner)
 public:
  Runner() = default;
  Runner(const Runner&) = default;
};

class ProgressRoutinesTest : public TrackTest {
 protected:
  Runner* runner = nullptr;
  void SetUp() override {
    TrackTest::SetUp();
    runner = eng::GameObject::Create("Runner")->AddComponent<Runner>();
  }
  std::vector<std::string> log;
};

TEST_F(ProgressRoutinesTest, ThenRunsInOrderAndDoWaitsOneFrame) {
  // Takes and captures the string by value, because the action may run frames after this call has
  // returned.
  auto step = [this](std::string s) {
    return RacetrackRoutineUtil::Do([this, s] { log.push_back(s); });
  };
  // The inner Then chains two routines and the outer one ends in a plain callback. Each Do holds
  // its frame after acting, so "b" cannot appear in the call that starts the chain.
  eng::RoutineHandle h = runner->StartRoutine(RacetrackRoutineUtil::Then(
      RacetrackRoutineUtil::Then(step("a"), step("b")), [this] { log.push_back("c"); }));
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));  // at once
  eng::Engine::RunFrames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(h.IsRunning());

  // Do acts at once and ends a frame later; the empty routine ends at once.
  eng::RoutineHandle once = runner->StartRoutine(step("d"));
  EXPECT_EQ(log.back(), "d");
  EXPECT_TRUE(once.IsRunning());
  eng::Engine::RunFrames(1);
  EXPECT_FALSE(once.IsRunning());
  EXPECT_FALSE(runner->StartRoutine(RacetrackRoutineUtil::EmptyRoutine()).IsRunning());
}

TEST_F(ProgressRoutinesTest, LerpUnscaledRunsOnRealTimeAndEndsOnOne) {
  std::vector<float> values;
  eng::Time::SetTimeScale(0.0f);  // paused game: still runs
  runner->StartRoutine(
      RacetrackRoutineUtil::LerpUnscaled(0.05f, [&](float t) { values.push_back(t); }));
  // Three frames make 0.06 s, which is past 0.05 s, so the last value has to be cut from 1.2 to
  // exactly 1.
  eng::Engine::RunFrames(10, 0.02f);
  ASSERT_GE(values.size(), 3u);
  ASSERT_LE(values.size(), 4u);  // 0.05 s in frames of 0.02 s (and one call when it starts)
  for (size_t i = 1; i < values.size(); ++i) EXPECT_LT(values[i - 1], values[i]);
  EXPECT_EQ(values.back(), 1.0f);
  // The first routine has ended by now, so only the next two could add values.
  values.clear();
  runner->StartRoutine(
      RacetrackRoutineUtil::LerpUnscaled(0.0f, [&](float t) { values.push_back(t); }));
  runner->StartRoutine(
      RacetrackRoutineUtil::LerpUnscaled(-1.0f, [&](float t) { values.push_back(t); }));
  eng::Engine::RunFrames(3);
  // A zero or negative duration never calls back, not even with 1, so callers cannot count on a
  // final call.
  EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace test
