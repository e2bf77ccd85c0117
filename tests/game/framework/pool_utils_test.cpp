/*
 * Checks that effects are taken from a pool, go back by themselves after their time and come out
 * again as the same instance. The fixture registers the effect templates and then creates the
 * pools, and the tests run frames of a sixtieth of a second to step past each deadline. Plain
 * timed copies, the list of temporary spawns and the sound pool are covered too.
 */
#include "game/framework/pool_utils.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "game/framework/pool_constants.h"
#include "game/level/explosion.h"
#include "tests/support/fresh_test.h"

namespace test {
namespace {

using Tamsel::PoolUtils;

class PoolUtilsTest : public ::test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    // The templates must be registered before CreateScenePools, which needs them to build the
    // effect pools.
    for (const char* name : {game::PoolConstants::MetalHit, game::PoolConstants::CarExplosion})
      eng::Resources::Register(name, [](eng::GameObject& root) {
        root.AddComponent<game::Explosion>()->TimeDestroy = 1.0f;
      });
    PoolUtils::CreateScenePools();
  }
  static game::Explosion* Hit() {
    return PoolUtils::Spawn<game::Explosion>(game::PoolConstants::MetalHit, {1, 0, 0},
                                             eng::Identity());
  }
};

TEST_F(PoolUtilsTest, AnExplosionReturnsAfterTimeDestroyAndAReturnTwiceDoesNothing) {
  game::Explosion* e = Hit();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->trans, e->transform());
  // 59 frames are 0.983 s, just short of the one second set in SetUp. Two more make 1.017 s, just
  // past it.
  eng::Engine::RunFrames(59);
  EXPECT_TRUE(e->gameObject()->activeSelf());
  eng::Engine::RunFrames(2);
  EXPECT_FALSE(e->gameObject()->activeSelf());
  PoolUtils::Despawn(e->transform());  // already back: nothing
  EXPECT_FALSE(e->gameObject()->activeSelf());
  EXPECT_EQ(Hit(), e);  // the same instance comes out again
}

TEST_F(PoolUtilsTest, AnExplosionReturnedEarlyAndRespawnedStaysAFullTimeDestroy) {
  game::Explosion* e = Hit();
  eng::Engine::RunFrames(30);
  PoolUtils::Despawn(e->transform());
  EXPECT_EQ(Hit(), e);
  // 75 frames, or 1.25 s, after the first spawn but just 0.75 s after the second. A timer left
  // from the first spawn would have hidden the effect at about frame 60.
  eng::Engine::RunFrames(45);  // the first spawn's second has passed
  EXPECT_TRUE(e->gameObject()->activeSelf());
  eng::Engine::RunFrames(16);  // a full second after the respawn
  EXPECT_FALSE(e->gameObject()->activeSelf());
}

TEST_F(PoolUtilsTest, PlainCopiesAndTheTemporaryList) {
  eng::GameObject* templ = eng::Resources::Load(game::PoolConstants::MetalHit);
  eng::Transform* keep =
      PoolUtils::SpawnInstantiate(templ->transform(), {0, 5, 0}, eng::Identity());
  eng::Transform* brief =
      PoolUtils::SpawnInstantiate(templ->transform(), {0, 5, 0}, eng::Identity(), 0.5f);
  // The second copy is destroyed after 0.5 s and 40 frames are 0.667 s, so handles are needed to
  // ask which copy still exists.
  eng::Handle<eng::Transform> keepH = keep, briefH = brief;
  EXPECT_EQ(keep->position(), eng::Vector3(0, 5, 0));
  eng::Engine::RunFrames(40);
  EXPECT_TRUE(keepH);
  EXPECT_FALSE(briefH);

  game::Explosion* a = Hit();
  game::Explosion* b = Hit();
  PoolUtils::AddTemp(a->transform());
  PoolUtils::AddTemp(b->transform());
  // This one goes back while still on the temporary list, so ClearTemp also has to cope with an
  // entry that has already been returned.
  PoolUtils::Despawn(b->transform());
  PoolUtils::ClearTemp();
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_TRUE(PoolUtils::PoolSpawnTempList.empty());
  // The sound pool has its one-shot player.
  EXPECT_TRUE(PoolUtils::SpawnSound<eng::AudioSource>("sound_pool", {0, 0, 0}, eng::Identity()));
}

}  // namespace
}  // namespace test
