// An engine with an empty in-memory store, the scene pools and a SoundManager whose clips are
// silent ones of known lengths.
#pragma once

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/store/key_value_store.h"
#include "game/framework/pool_utils.h"
#include "game/framework/sound_manager.h"
#include "tests/support/fresh_test.h"

namespace test {

class SoundFixture : public FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    {
      eng::LogCapture quiet;  // no effect templates here: only the sound pool matters
      Tamsel::PoolUtils::CreateScenePools();
    }
    sm = eng::GameObject::Create("SoundManager")->AddComponent<Tamsel::SoundManager>();
    sm->musics = {eng::AudioClip::Silent("mfx_menu", 32)};
    sm->sounds = {eng::AudioClip::Silent("sfx_coin_pick", 1.2f),
                  eng::AudioClip::Silent("sfx_buy", 0.6f)};
  }
  static void AllOn() {
    Tamsel::SoundManager* s = Tamsel::SoundManager::Instance();
    s->MusicOn();
    s->SoundOn();
    s->VibrationOn();
  }
  static eng::pool::SpawnPool* SoundPool() {
    return eng::pool::PoolManager::TryGet(Tamsel::PoolUtils::POOL_SOUND_KEY);
  }
  static int SoundsOut() { return SoundPool()->CountSpawned("sound_pool"); }

  Tamsel::SoundManager* sm = nullptr;
};

}  // namespace test
