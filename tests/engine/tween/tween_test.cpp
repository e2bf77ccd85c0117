/*
 * Starts tweens on one fresh object, steps the engine a set number of frames and reads the
 * Transform back. The expected values rest on a step of 1/60 s per frame, so frame counts convert
 * straight into tween time. Completions are counted in locals captured by reference, and the
 * active count shows whether finished, orphaned or reset tweens have left the system.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "tests/support/fresh_test.h"

namespace eng {
namespace {

class TweenTest : public ::test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    Tweens::Install();
    go = GameObject::Create("Panel");
  }
  Transform* t() { return go->transform(); }
  GameObject* go = nullptr;
};

TEST_F(TweenTest, AMoveReachesItsTargetAtTheDurationAndCompletesOnce) {
  int done = 0;
  Tweens::LocalMove(t(), {0, 100, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Engine::RunFrames(15);  // 0.25 s
  EXPECT_NEAR(t()->localPosition().y, 50, 1e-3);
  // 29 frames make about 0.483 s, just short of the 0.5 s duration, so the callback must still be
  // waiting. The 30th frame completes it.
  Engine::RunFrames(14);
  EXPECT_EQ(done, 0);
  Engine::RunFrames(1);  // 0.5 s
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(t()->localPosition().y, 100);
  // Frames past the end would expose a callback that fires twice.
  Engine::RunFrames(10);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, EasesCurvesDelaysAndSingleAxes) {
  // A curve that holds at 0 for the first half: nothing moves until then.
  AnimationCurve step({{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {1, 1, 0, 0}});
  // Non-zero x and z make it visible if a single-axis move overwrites the whole position.
  t()->SetLocalPosition({7, 0, 3});
  Tweens::LocalMoveY(t(), 200, 1).SetEase(step);
  Tweens::ScaleX(t(), 2, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  Engine::RunFrames(30);
  EXPECT_NEAR(t()->localPosition().y, 0, 1e-3);
  EXPECT_FLOAT_EQ(t()->localScale().x, 1);  // still in its delay
  // Frame 45 is 0.75 s: 0.5 s of delay, then half of the 0.5 s tween, so a scale going from 1 to 2
  // stands at 1.5.
  Engine::RunFrames(15);
  EXPECT_NEAR(t()->localScale().x, 1.5f, 1e-3);
  Engine::RunFrames(15);
  EXPECT_FLOAT_EQ(t()->localPosition().y, 200);
  EXPECT_FLOAT_EQ(t()->localScale().x, 2);
  EXPECT_EQ(t()->localPosition().x, 7);  // the other axes are untouched
  EXPECT_EQ(t()->localScale().y, 1);
  // Named eases end where they start and finish.
  for (Ease e :
       {Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::OutElastic, Ease::OutBounce}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5);
  }
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);  // overshoots
}

TEST_F(TweenTest, TweensOfDestroyedObjectsEndQuietly) {
  int done = 0;
  Tweens::Scale(t(), 0, 0.3f).OnComplete([&] { ++done; });
  // A Float tween writes to a callback, not to an object, so the last argument is what ties its
  // life to go.
  Tweens::Float(
      0, 1, 0.3f, [&](float) {}, go)
      .OnComplete([&] { ++done; });
  Engine::RunFrames(5);
  Destroy(go);
  // 0.3 s is 18 frames, so 30 more would reach either completion if the tweens had outlived the
  // object.
  Engine::RunFrames(30);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillStopsOrCompletesAndCallbacksCanChainTweens) {
  Tween a = Tweens::LocalMoveX(t(), 100, 1);
  Engine::RunFrames(6);
  a.Kill();
  float x = t()->localPosition().x;
  Engine::RunFrames(10);
  EXPECT_EQ(t()->localPosition().x, x);
  EXPECT_FALSE(a.IsActive());

  int done = 0;
  Tweens::LocalMoveX(t(), 50, 1).OnComplete([&] { ++done; });
  // Completing on kill jumps to the end value and runs the callback at once, with no frame in
  // between. The count of 1 also shows that the tween killed earlier is gone.
  EXPECT_EQ(Tweens::Kill(t(), /*complete=*/true), 1);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(t()->localPosition().x, 50);

  // In, wait, out: the second tween starts the frame after the first completes.
  std::vector<int> frames;
  Tweens::LocalMoveY(t(), 10, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
    frames.push_back(Time::frameCount());
    Tweens::LocalMoveY(t(), 0, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
      frames.push_back(Time::frameCount());
    });
  });
  Engine::RunFrames(20);
  ASSERT_EQ(frames.size(), 2u);
  // 0.1 s is 6 frames. A chained tween that also advanced in the frame of its creation would
  // finish after 5.
  EXPECT_EQ(frames[1] - frames[0], 6);
  EXPECT_FLOAT_EQ(t()->localPosition().y, 0);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndEngineResetDropsEverything) {
  // The two loops are one trip out and one back, 0.5 s each, so the tween ends at its start value
  // after 1 s.
  Tweens::LocalMoveX(t(), 10, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  Engine::RunFrames(45);  // 0.75 s: half way back
  EXPECT_NEAR(t()->localPosition().x, 5, 1e-3);
  Engine::RunFrames(20);
  EXPECT_NEAR(t()->localPosition().x, 0, 1e-4);
  // No frame runs before the reset, so only the reset can bring the count to zero.
  Tweens::LocalMoveX(t(), 10, 5).SetLoops(-1);
  Engine::Reset();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace eng
