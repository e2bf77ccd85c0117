/*
 * Coroutines and timed calls are started on a small Behaviour, then the engine is stepped by hand
 * to check when they resume, stop or are refused. The routines leave marks in `frames` and `step`,
 * which the tests compare between steps. Each routine test makes its own Runner; the last test
 * checks the fixed-step count instead and works without the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/support/fresh_test.h"

using namespace eng;

namespace {
class Runner : public Behaviour {
  ENG_COMPONENT(Runner)
 public:
  std::vector<int> frames;  // frame numbers at which steps ran
  int step = 0;

  // One entry before the wait and one after it: a size of 1 means still waiting, and the
  // difference of the two entries is the number of frames waited.
  Routine WaitOnce(float s) {
    frames.push_back(Time::frameCount());
    co_await Wait(s);
    frames.push_back(Time::frameCount());
  }
  // It has no end of its own, so when `step` stands still something outside has stopped it.
  Routine Forever() {
    for (;;) {
      ++step;
      co_await NextFrame();
    }
  }
  Routine Child() {
    co_await Wait(0.1f);
    frames.push_back(100);
  }
  Routine Parent() {
    co_await Child();
    frames.push_back(200);
  }
  Routine Unscaled(float s) {
    co_await WaitUnscaled(s);
    frames.push_back(Time::frameCount());
  }
  // `step` ends at 1 if the deactivation stopped the routine; a 2 would mean it was resumed
  // afterwards.
  Routine SelfDisabling() {
    ++step;
    gameObject()->SetActive(false);  // stops this very routine
    co_await NextFrame();
    ++step;
  }
};

class RoutineTest : public ::test::FreshTest {
 protected:
  Runner* Make() { return GameObject::Create("R")->AddComponent<Runner>(); }
};
}  // namespace

TEST_F(RoutineTest, ShortWaitLastsExactlyOneFrameAt60Fps) {
  Runner* r = Make();
  r->StartRoutine(r->WaitOnce(0.01f));
  ASSERT_EQ(r->frames.size(), 1u) << "runs at once up to the first wait";
  // One frame is about 0.0167 s, already longer than the 0.01 s wait, so the first tick is enough.
  Engine::Tick(1 / 60.f);
  ASSERT_EQ(r->frames.size(), 2u);
  EXPECT_EQ(r->frames[1] - r->frames[0], 1);
}

TEST_F(RoutineTest, ZeroWaitStillTakesAFrame) {
  Runner* r = Make();
  r->StartRoutine(r->WaitOnce(0));
  EXPECT_EQ(r->frames.size(), 1u);
  Engine::Tick(1 / 60.f);
  EXPECT_EQ(r->frames.size(), 2u);
}

TEST_F(RoutineTest, OneSecondWaitAt60FpsResumesOnTheSixtiethFrame) {
  Runner* r = Make();
  Engine::Tick(1 / 60.f);
  r->StartRoutine(r->WaitOnce(1.0f));
  // 59 frames make about 0.983 s, just short of the wait. Two more give 1.017 s, which leaves room
  // for rounding in the summed frame times; hence the tolerance of one frame below.
  Engine::RunFrames(59);
  EXPECT_EQ(r->frames.size(), 1u);
  Engine::RunFrames(2);
  ASSERT_EQ(r->frames.size(), 2u);
  EXPECT_NEAR(r->frames[1] - r->frames[0], 60, 1);
}

TEST_F(RoutineTest, StopsWhenDisabledDeactivatedOrDestroyed) {
  Runner* a = Make();
  Runner* b = Make();
  Runner* c = Make();
  for (Runner* r : {a, b, c}) r->StartRoutine(r->Forever());
  Engine::RunFrames(3);
  a->SetEnabled(false);
  b->gameObject()->SetActive(false);
  Destroy(c->gameObject());
  int sa = a->step, sb = b->step;
  Engine::RunFrames(3);
  EXPECT_EQ(a->step, sa);
  EXPECT_EQ(b->step, sb);
  // The count also covers `c`, whose `step` cannot be read once its object is destroyed.
  EXPECT_EQ(Scheduler::Count(), 0);
  a->SetEnabled(true);
  EXPECT_EQ(a->step, sa) << "re-enabling does not restart routines";
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsObjectEndsCleanly) {
  Runner* r = Make();
  r->StartRoutine(r->SelfDisabling());
  Engine::RunFrames(3);
  EXPECT_EQ(r->step, 1);
  EXPECT_EQ(Scheduler::Count(), 0);
}

TEST_F(RoutineTest, AwaitingAChildRoutineWaitsForIt) {
  Runner* r = Make();
  r->StartRoutine(r->Parent());
  // 0.05 s is inside the child's 0.1 s wait; the next 0.1 s passes it. The 100 ahead of the 200
  // shows that the parent went on after the child.
  Engine::RunSeconds(0.05f);
  EXPECT_TRUE(r->frames.empty());
  Engine::RunSeconds(0.1f);
  EXPECT_EQ(r->frames, (std::vector<int>{100, 200}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotUnscaledOnes) {
  Runner* r = Make();
  r->StartRoutine(r->WaitOnce(0.1f));
  r->StartRoutine(r->Unscaled(0.1f));
  // Set after both routines have started, so WaitOnce has already made its first entry. Twelve
  // frames are 0.2 s of real time, enough for the unscaled 0.1 s but none at all for the scaled
  // wait.
  Time::SetTimeScale(0);
  Engine::RunFrames(12);
  EXPECT_EQ(r->frames.size(), 2u) << "the first entry of WaitOnce and the unscaled resume";
  Time::SetTimeScale(1);
  Engine::RunFrames(12);
  EXPECT_EQ(r->frames.size(), 3u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
  Runner* r = Make();
  r->gameObject()->SetActive(false);
  LogCapture log;
  RoutineHandle h = r->StartRoutine(r->Forever());
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(log.Count(LogLevel::Error, "inactive"), 1);
  // A started routine runs at once up to its first wait, so a step of 0 shows that not even that
  // part ran.
  EXPECT_EQ(r->step, 0);
}

TEST_F(RoutineTest, InvokeRepeatingAndCancel) {
  Runner* r = Make();
  int calls = 0;
  r->InvokeRepeating("tick", [&] { ++calls; }, 0.5f, 1.0f);
  EXPECT_TRUE(r->IsInvoking("tick"));
  Engine::RunSeconds(2.6f);  // at 0.5, 1.5, 2.5
  EXPECT_EQ(calls, 3);
  r->CancelInvoke("tick");
  // This runs to 4.6 s, past the calls that would have come at 3.5 and 4.5.
  Engine::RunSeconds(2.0f);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(r->IsInvoking("tick"));
}

TEST(TimeTest, FixedStepsFollowTheAccumulatorWithACap) {
  // A plain TEST has no fixture to reset the engine, so it does so itself, before and after.
  Engine::Reset();
  struct Counter : Behaviour {
    ENG_COMPONENT(Counter)
   public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  auto* c = GameObject::Create("C")->AddComponent<Counter>();
  Engine::RunFrames(60);  // one second at 60 fps: 50 steps of 0.02
  EXPECT_NEAR(c->fixed, 50, 1);
  c->fixed = 0;
  // Without a limit, 5 s would mean 250 steps of 0.02 s.
  Engine::Tick(5.0f);  // a huge frame is clamped and capped
  EXPECT_LE(c->fixed, Engine::kMaxFixedStepsPerFrame);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
  Engine::Reset();
}
