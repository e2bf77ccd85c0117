// The progress tracker: which curve a car is over, laps, and putting the car back on the road.
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/track/racetrack_progress_tracker.h"
#include "game/track/racetrack_routine_util.h"
#include "game/track/racetrack_surface.h"
#include "tests/game/track/track_fixture.h"

namespace test {
namespace {

using game::CurveRuntimeInfo;
using game::RacetrackProgressTracker;

class ProgressTest : public TrackTest {
 protected:
  /// A track of `n` curves 10 long along +Z with run-time information made by hand, and a
  /// ground slab under each curve marked with that curve.
  game::Racetrack* Road(int n) {
    for (int i = 0; i < n; ++i) Arc(10);
    game::Racetrack* track = Track();
    std::vector<CurveRuntimeInfo> infos(n);
    for (int i = 0; i < n; ++i) {
      infos[i].RespawnPosition = {0, 0.75f, 10.0f * i + 2};
      infos[i].RespawnRotation = eng::Euler(0, 0, 0);
      infos[i].zOffset = 10.0f * i;
      Slab(i, i, 10.0f * i, 10.0f);
    }
    track->CurveInfos = infos;
    return track;
  }
  /// A slab of road 8 wide just below y = 0 from `z` for `length`, covering curves [first, last].
  eng::GameObject* Slab(int first, int last, float z, float length) {
    eng::GameObject* go = eng::GameObject::Create("Slab");
    go->transform()->SetParent(Root()->transform(), false);
    go->transform()->SetLocalPosition({0, -0.5f, z + length / 2});
    go->AddComponent<eng::BoxCollider>()->SetSize({8, 1, length});
    auto* s = go->AddComponent<game::RacetrackSurface>();
    s->StartCurveIndex = first;
    s->EndCurveIndex = last;
    return go;
  }
  RacetrackProgressTracker* Car(eng::Vector3 at) {
    eng::GameObject* car = eng::GameObject::Create("Car");
    car->transform()->SetPosition(at);
    auto* body = car->AddComponent<eng::Rigidbody>();
    body->SetUseGravity(false);
    auto* tracker = car->AddComponent<RacetrackProgressTracker>();
    eng::Engine::RunFrames(1);  // its first frame takes the body
    return tracker;
  }
  static void Step(RacetrackProgressTracker* t, int steps = 1) {
    for (int i = 0; i < steps; ++i) t->FixedUpdate();
  }
};

TEST_F(ProgressTest, FindsTheCurveBelowAndSkipsJumps) {
  game::Racetrack* track = Road(3);
  (*track->CurveInfos)[1].IsJump = true;
  auto* t = Car({0, 1, 25});  // above curve 2
  EXPECT_EQ(t->carBody.Get(), t->GetComponent<eng::Rigidbody>());
  Step(t);
  EXPECT_EQ(t->currentCurve, 2);  // searched 0, then 2
  EXPECT_TRUE(t->isAboveRoad);
  EXPECT_EQ(t->offRoadTimer, 0.0f);

  // Without the jump the same search tests 0 and 1 and misses.
  (*track->CurveInfos)[1].IsJump = false;
  t->currentCurve = 0;
  Step(t);
  EXPECT_EQ(t->currentCurve, 0);
  EXPECT_FALSE(t->isAboveRoad);
  EXPECT_FLOAT_EQ(t->offRoadTimer, eng::Time::fixedDeltaTime());

  // Searching nothing counts as off the road.
  t->CurveSearchAhead = 0;
  t->transform()->SetPosition({0, 1, 5});
  Step(t);
  EXPECT_FALSE(t->isAboveRoad);
}

TEST_F(ProgressTest, CountsALapWhenTheSearchWraps) {
  Road(5);
  auto* t = Car({0, 1, 5});  // above curve 0
  t->currentCurve = 4;
  t->CurrentLapTime = 42.0f;
  Step(t);
  EXPECT_EQ(t->currentCurve, 0);
  EXPECT_EQ(t->lapCount, 1);
  EXPECT_FLOAT_EQ(t->LastLapTime, 42.0f);
  EXPECT_FLOAT_EQ(t->BestLapTime, 42.0f);
  EXPECT_FLOAT_EQ(t->CurrentLapTime, eng::Time::fixedDeltaTime());
  // A slower lap keeps the best time; a faster one takes it.
  for (float lap : {50.0f, 30.0f}) {
    t->currentCurve = 4;
    t->CurrentLapTime = lap;
    Step(t);
  }
  EXPECT_EQ(t->lapCount, 3);
  EXPECT_FLOAT_EQ(t->LastLapTime, 30.0f);
  EXPECT_FLOAT_EQ(t->BestLapTime, 30.0f);
}

TEST_F(ProgressTest, ACurrentCurvePastTheListCountsNoLap) {
  // Left over from a longer track: the car is over the last curve, which it never passed.
  Road(5);
  auto* t = Car({0, 1, 45});  // above curve 4
  t->currentCurve = 7;
  Step(t);
  EXPECT_EQ(t->currentCurve, 4);
  EXPECT_TRUE(t->isAboveRoad);
  EXPECT_EQ(t->lapCount, 0);
  EXPECT_FLOAT_EQ(t->BestLapTime, 0.0f);
}

TEST_F(ProgressTest, AWideSurfaceLetsTheCurveAdvanceBySearchAheadLessOne) {
  for (int i = 0; i < 11; ++i) Arc(10);
  game::Racetrack* track = Track();
  track->CurveInfos = std::vector<CurveRuntimeInfo>(11);
  Slab(0, 10, 0, 110);
  auto* t = Car({0, 1, 50});
  Step(t);
  EXPECT_EQ(t->currentCurve, 1);
  t->CurveSearchAhead = 3;
  Step(t);
  EXPECT_EQ(t->currentCurve, 3);
}

TEST_F(ProgressTest, RaysFollowTheTracksOrientation) {
  // An upside-down track: its road is above the car, and "down" is up.
  game::Racetrack* track = Road(2);
  Root()->transform()->SetRotation(eng::Euler(0, 0, 180));
  auto* t = Car({0, -1, 5});
  Step(t);
  EXPECT_TRUE(t->isAboveRoad);
  (void)track;
}

TEST_F(ProgressTest, PutCarOnRoadUsesTheNearestEarlierRespawnPoint) {
  game::Racetrack* track = Road(5);
  (*track->CurveInfos)[4].CanRespawn = false;
  (*track->CurveInfos)[0].CanRespawn = false;
  Root()->transform()->SetPosition({100, 0, 0});
  auto* t = Car({3, 20, 3});
  t->carBody->SetVelocity({5, 5, 5});
  t->carBody->SetAngularVelocity({1, 0, 0});
  t->currentCurve = 7;  // past the end: clamped to 4, which cannot respawn
  t->offRoadTimer = 3;
  t->PutCarOnRoad();
  EXPECT_EQ(t->currentCurve, 3);
  EXPECT_TRUE(Near(t->transform()->position(), {100, 0.75f, 32}));
  EXPECT_TRUE(Near(t->carBody->velocity(), {0, 0, 0}));
  EXPECT_TRUE(Near(t->carBody->angularVelocity(), {0, 0, 0}));
  EXPECT_EQ(t->offRoadTimer, 0.0f);
  // Curve 0 is used even when it cannot respawn.
  t->currentCurve = -3;
  t->PutCarOnRoad();
  EXPECT_EQ(t->currentCurve, 0);
}

TEST_F(ProgressTest, PlacementProblemsAreLoggedAndNothingMoves) {
  auto* t = Car({1, 2, 3});
  eng::LogCapture log;
  t->PutCarOnRoad();
  EXPECT_EQ(
      log.Count(eng::LogLevel::Error, "Racetrack instance not found. Cannot place car on track."),
      1);
  game::Racetrack* track = Track();  // found in the scene from now on
  track->CurveInfos.reset();
  t->PutCarOnRoad();
  EXPECT_EQ(log.Count(eng::LogLevel::Error,
                      "Racetrack curves have not been generated. Cannot place car on track."),
            1);
  track->CurveInfos.emplace();
  t->PutCarOnRoad();
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "Racetrack has no curves. Cannot place car on track."),
            1);
  EXPECT_TRUE(Near(t->transform()->position(), {1, 2, 3}));
  // Without curve information the step does nothing, the lap clock included.
  Step(t, 10);
  EXPECT_EQ(t->CurrentLapTime, 0.0f);
  EXPECT_EQ(t->offRoadTimer, 0.0f);
}

TEST_F(ProgressTest, OffTheRoadTooLongPutsTheCarBack) {
  Road(3);
  auto* t = Car({50, 1, 15});  // beside the road
  t->currentCurve = 1;
  int steps = 0;
  while (Near(t->transform()->position(), {50, 1, 15}) && steps < 1000) {
    Step(t);
    ++steps;
  }
  // 10 s of 0.02 s steps: the first total above 10 (float sums land on 500 or 501).
  EXPECT_GE(steps, 500);
  EXPECT_LE(steps, 501);
  EXPECT_TRUE(Near(t->transform()->position(), {0, 0.75f, 12}));
  EXPECT_EQ(t->offRoadTimer, 0.0f);

  // With AutoReset off the timer stays 0 and the car stays where it is.
  t->AutoReset = false;
  t->transform()->SetPosition({50, 1, 15});
  Step(t, 600);
  EXPECT_EQ(t->offRoadTimer, 0.0f);
  EXPECT_TRUE(Near(t->transform()->position(), {50, 1, 15}));
}

// A tracker whose placement takes a while, as a fade would.
class SlowTracker : public RacetrackProgressTracker {
  ENG_COMPONENT(SlowTracker)
 public:
  SlowTracker() = default;
  SlowTracker(const SlowTracker&) = default;
  int started = 0;
  eng::Routine PutCarOnRoadRoutine() override {
    ++started;
    return game::RacetrackRoutineUtil::Then(Wait(), [this] { PutCarOnRoad(); });
  }
  static eng::Routine Wait() { co_await eng::Wait(0.5f); }
};

TEST_F(ProgressTest, ALongPlacementIsNotStartedAgainWhileItRuns) {
  Road(2);
  eng::GameObject* car = eng::GameObject::Create("Car");
  car->transform()->SetPosition({50, 1, 5});
  auto* t = car->AddComponent<SlowTracker>();
  t->OffRoadTimeout = 0.1f;
  eng::Engine::RunFrames(120);  // two seconds: the placement routine is started once per timeout
  EXPECT_GE(t->started, 1);
  EXPECT_LE(t->started, 3);
  EXPECT_TRUE(Near(t->transform()->position(), {0, 0.75f, 2}));
}

}  // namespace
}  // namespace test
