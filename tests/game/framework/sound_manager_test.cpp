#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "game/framework/sound_utils.h"
#include "sound_fixture.h"

namespace test {
namespace {

using Tamsel::SoundManager;

TEST_F(SoundFixture, AnEmptyStoreMeansEverythingIsOffAndNothingIsHeardOrFelt) {
  EXPECT_FALSE(sm->IsMusicOn());
  EXPECT_FALSE(sm->IsSoundOn());
  EXPECT_FALSE(sm->IsVibrationOn());
  eng::TraceCapture trace;
  game::SoundUtils::MusicMenu();
  game::SoundUtils::CoinPick();
  sm->PlaySoundDelay("sfx_buy", 0.2f);
  sm->PlaySoundAtPosition("sfx_buy", {1, 2, 3}, 1);
  sm->PlayVibration();
  EXPECT_TRUE(sm->musicList.empty());
  EXPECT_EQ(SoundsOut(), 0);
  EXPECT_EQ(trace.Count("vibrate"), 0);
}

TEST_F(SoundFixture, DroppedRequestsAreLoggedOnlyWithDebugLevel) {
  eng::LogCapture logs;
  sm->PlayMusic("mfx_menu");
  sm->PlaySound("sfx_buy");
  EXPECT_TRUE(logs.Lines().empty());
  sm->debugLevel = true;
  sm->PlayMusic("mfx_menu");
  sm->PlaySound("sfx_buy");
  sm->PlaySoundDelay("sfx_coin_pick", 1);
  sm->PlaySoundAtPosition("sfx_buy", {0, 0, 0}, 1);  // silent by design
  ASSERT_EQ(logs.Lines().size(), 3u);
  EXPECT_EQ(logs.Lines()[0].msg, "[SoundManager.class] - Is Music Off : mfx_menu");
  EXPECT_EQ(logs.Lines()[1].msg, "[SoundManager.class] - Is Sound Off : sfx_buy");
  EXPECT_EQ(logs.Lines()[2].msg, "[SoundManager.class] - Is Sound Off : sfx_coin_pick");
}

TEST_F(SoundFixture, OneMusicSourceForRepeatedRequestsAndMusicOffStopsItAll) {
  AllOn();
  game::SoundUtils::MusicMenu();
  game::SoundUtils::MusicMenu();
  ASSERT_EQ(sm->musicList.size(), 1u);
  eng::AudioSource* src = sm->musicList[0].Get();
  EXPECT_EQ(src->gameObject()->name, "mfx_menu");
  EXPECT_EQ(src->transform()->parent(), sm->transform());
  EXPECT_TRUE(src->loop);
  EXPECT_TRUE(sm->IsMusicPlay("mfx_menu"));

  sm->MusicOff();
  EXPECT_FALSE(sm->IsMusicPlay("mfx_menu"));
  EXPECT_FALSE(sm->IsMusicOn());
  sm->MusicOn();  // plays nothing by itself
  eng::Engine::RunFrames(2);
  EXPECT_FALSE(sm->IsMusicPlay("mfx_menu"));
  game::SoundUtils::MusicMenu();  // the same source starts again
  EXPECT_TRUE(sm->IsMusicPlay("mfx_menu"));
  EXPECT_EQ(sm->musicList.size(), 1u);

  // Replay only restarts a stopped source, and only with music on.
  sm->StopMusic("mfx_menu");
  sm->ReplayMusic("mfx_menu");
  EXPECT_TRUE(sm->IsMusicPlay("mfx_menu"));
  eng::LogCapture logs;
  sm->PlayMusic("no_such_track");  // nothing to play: what plays keeps playing
  EXPECT_TRUE(sm->IsMusicPlay("mfx_menu"));
}

TEST_F(SoundFixture, AnEffectHoldsItsPooledPlayerForItsLengthPlusAMargin) {
  AllOn();
  sm->volume = 0.4f;
  game::SoundUtils::CoinPick();  // 1.2 s: out for 1.35 s
  ASSERT_EQ(SoundsOut(), 1);
  eng::Transform* item = nullptr;
  for (eng::Transform* c : SoundPool()->transform()->children())
    if (c->gameObject()->activeSelf()) item = c;
  ASSERT_TRUE(item);
  auto* src = item->gameObject()->GetComponent<eng::AudioSource>();
  EXPECT_FLOAT_EQ(src->volume(), 0.4f);
  EXPECT_EQ(src->clip->name, "sfx_coin_pick");
  EXPECT_TRUE(src->isPlaying());
  eng::Engine::RunFrames(80);  // 1.333 s
  EXPECT_EQ(SoundsOut(), 1);
  EXPECT_FALSE(src->isPlaying());
  eng::Engine::RunFrames(2);  // 1.367 s
  EXPECT_EQ(SoundsOut(), 0);

  // Simultaneous effects use separate players; the delayed one keeps the last volume.
  sm->PlaySound("sfx_buy", 0.9f);
  sm->PlaySoundDelay("sfx_buy", 0.5f);
  EXPECT_EQ(SoundsOut(), 2);
  eng::Engine::RunFrames(46);  // 0.767 s: the first (0.75 s) is back
  EXPECT_EQ(SoundsOut(), 1);
  eng::Engine::RunFrames(30);  // 1.267 s: the delayed one (1.25 s) too
  EXPECT_EQ(SoundsOut(), 0);
  sm->PlaySound("sfx_unknown");  // no such clip: nothing, silently
  EXPECT_EQ(SoundsOut(), 0);
}

TEST_F(SoundFixture, TheFirstClipOfANameWinsAndVibrationFollowsItsSetting) {
  AllOn();
  sm->sounds.insert(sm->sounds.begin(), eng::AudioClip::Silent("sfx_buy", 2));
  EXPECT_FLOAT_EQ(sm->GetAudioClipByName("sfx_buy")->length, 2);
  EXPECT_EQ(sm->GetAudioClipByName("SFX_BUY"), nullptr);
  eng::TraceCapture trace;
  sm->PlayVibration();
  sm->VibrationOff();
  sm->PlayVibration();
  EXPECT_EQ(trace.Count("vibrate"), 1);
}

TEST_F(SoundFixture, InstanceFindsTheSceneManagerAgainAfterItWasDestroyed) {
  EXPECT_EQ(SoundManager::Instance(), sm);
  eng::DestroyImmediate(sm->gameObject());
  EXPECT_EQ(SoundManager::Instance(), nullptr);  // never creates one
  game::SoundUtils::Click();                     // and callers are safe without one
  auto* again = eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  EXPECT_EQ(SoundManager::Instance(), again);
  // With no clips set, the game's generated clips are loaded.
  EXPECT_EQ(again->musics.size(), 1u);
  EXPECT_EQ(again->sounds.size(), game::SoundUtils::EffectNames().size());
}

}  // namespace
}  // namespace test
