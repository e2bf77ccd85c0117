// Particle systems: bursts, continuous emission, simulate-then-play, stop, pooled replay.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_effects.h"
#include "tests/support/fresh_test.h"

namespace eng {
namespace {

using RenderParticles = ::test::FreshTest;

// Both bursts share a fixed lifetime of 0.4 s, which makes the counts exact: 10 from the first
// burst, then 10 + 5 = 15 while the two overlap between 0.25 s and 0.4 s.
TEST_F(RenderParticles, BurstsEmitOnceAndTheSystemEndsWhenTheyDie) {
  auto go = GameObject::Create("Fx");
  auto* p = go->AddComponent<ParticleSystem>();
  p->duration = 0.5f;
  p->bursts = {{0.0f, 10}, {0.25f, 5}};
  p->startLifetime = {0.4f, 0.4f};
  p->Play();
  Engine::RunFrames(1);
  EXPECT_EQ(p->particleCount(), 10);
  Engine::RunFrames(15);  // 0.27 s: the second burst is out, the first still alive
  EXPECT_EQ(p->particleCount(), 15);
  EXPECT_TRUE(p->isPlaying());
  // 76 frames in total, about 1.27 s. The 0.5 s duration is over and the last particles, born at
  // 0.25 s, died at about 0.65 s.
  Engine::RunFrames(60);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(RenderParticles, RateLoopAndStopLetParticlesLiveOut) {
  auto go = GameObject::Create("Smoke");
  auto* p = go->AddComponent<ParticleSystem>();
  p->loop = true;
  p->duration = 1;
  p->rateOverTime = 30;
  p->startLifetime = {0.5f, 0.5f};
  p->Play();
  Engine::RunFrames(120);  // two cycles
  EXPECT_NEAR(p->particleCount(), 15, 2) << "30 per second living 0.5 s";
  p->Stop();
  EXPECT_FALSE(p->isEmitting());
  int left = p->particleCount();
  EXPECT_GT(left, 0) << "stopping keeps what is in the air";
  // 40 frames are about 0.67 s, longer than the 0.5 s lifetime, so even a particle born just
  // before the stop has died.
  Engine::RunFrames(40);
  EXPECT_EQ(p->particleCount(), 0);
  p->Play();
  p->Stop(true, true);
  EXPECT_EQ(p->particleCount(), 0) << "stop with clear";
}

TEST_F(RenderParticles, SimulateWithChildrenThenPlayContinues) {
  // The gold burst of the coin pick-up: simulated 0.15 s ahead, then played.
  auto go = GameObject::Create("Gold");
  ParticleSystem* root = render::effects::GoldBurst(*go);
  auto* child = go->CreateChild("Extra")->AddComponent<ParticleSystem>();
  // 0.1 s lies inside the 0.15 s simulated below, and a lifetime of 2 s outlasts the test, so the
  // child's count stays at 7 once its burst is out.
  child->bursts = {{0.1f, 7}};
  child->startLifetime = {2, 2};
  root->Simulate(0.15f, true, true);
  EXPECT_TRUE(root->isPaused());
  EXPECT_EQ(root->particleCount(), 40);
  EXPECT_EQ(child->particleCount(), 7);
  // If the pause did not hold, these three frames would bring the clock from 0.15 s to 0.2 s,
  // where the second burst is due.
  Engine::RunFrames(3);
  EXPECT_EQ(root->particleCount(), 40) << "paused after Simulate";
  root->Play(true);
  EXPECT_TRUE(child->isPlaying());
  // 0.15 s plus 4 frames is about 0.217 s, so playing has to go on from the simulated time; a
  // restart at zero would not reach the second burst.
  Engine::RunFrames(4);  // past 0.2 s: the second burst of 20
  EXPECT_EQ(root->particleCount(), 60);
  EXPECT_EQ(child->particleCount(), 7) << "the child's burst is not repeated";
}

TEST_F(RenderParticles, PooledEffectReplaysEachTimeItIsActivated) {
  auto go = GameObject::Create("CarExplosion");
  ParticleSystem* fire = render::effects::CarExplosion(*go);
  Engine::RunFrames(1);
  EXPECT_GT(fire->particleCount(), 0) << "plays on activation";
  // About 3.3 s, which has to outlast the particles of the root and of its children, since
  // IsAlive(true) is asked next.
  Engine::RunFrames(200);
  EXPECT_FALSE(fire->IsAlive(true));
  go->SetActive(false);
  go->SetActive(true);
  Engine::RunFrames(1);
  EXPECT_GT(fire->particleCount(), 0) << "and again when the pool hands it out once more";
  GameObject* copy = Instantiate(go);
  auto* cp = copy->GetComponent<ParticleSystem>();
  EXPECT_EQ(cp->bursts.size(), fire->bursts.size());
  EXPECT_EQ(copy->transform()->childCount(), go->transform()->childCount());
}

TEST_F(RenderParticles, EveryGameEffectMakesParticles) {
  struct Case {
    const char* name;
    // A plain function pointer, so the effects fit one table; the captureless lambda gives
    // Fireworks the same one-argument shape.
    ParticleSystem* (*make)(GameObject&);
  } cases[] = {{"CarExplosion", render::effects::CarExplosion},
               {"MetalHit", render::effects::MetalHit},
               {"ExhaustSmoke", render::effects::ExhaustSmoke},
               {"GoldBurst", render::effects::GoldBurst},
               {"Fireworks", [](GameObject& g) { return render::effects::Fireworks(g); }}};
  for (const Case& c : cases) {
    auto go = GameObject::Create(c.name);
    ParticleSystem* p = c.make(*go);
    p->Play(true);
    // The peak over 90 frames (1.5 s) is compared, not the last count, because a short effect may
    // be over by then.
    int most = 0;
    for (int f = 0; f < 90; ++f) {
      Engine::RunFrames(1);
      int total = 0;
      for (ParticleSystem* s : go->GetComponentsInChildren<ParticleSystem>())
        total += s->particleCount();
      most = std::max(most, total);
    }
    EXPECT_GT(most, 5) << c.name;
  }
}

}  // namespace
}  // namespace eng
