/*
 * Prepares the saved state and chooses the scene that follows. Awake takes CurrentLevel from the
 * record, and Start may then overrule it with StartLevel. With no shortcut set, LoadingRoutine
 * calls Step until the bar is full and then opens MainScene.
 */
#include "game/flow/splash_manager.h"

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/framework/sound_manager.h"
#include "game/save/car_models.h"
#include "game/save/game_models.h"
#include "game/save/steering_models.h"
#include "game/save/vell_save.h"

namespace game {

void SplashManager::Awake() {
  VellSave::LoadVellConfig();
  if (!VellSave::VellConfig.IsFirst) {
    Tamsel::SoundManager* sound = Tamsel::SoundManager::Instance();
    if (sound) {
      sound->SoundOn();
      sound->MusicOn();
      sound->VibrationOn();
    }
    CarModels::Buy(0);
    GameModels::SetGold(0);
    SteeringModels::Buy(0);
    GameModels::SetMaxLevel();
    VellSave::SetFirst();
  }
  eng::Time::SetTargetFrameRate(60);
  GameModels::CurrentLevel = GameModels::GetGameData().MaxLevel;
}

void SplashManager::Start() {
  // A start scene wins over a start level when both are set.
  if (!StartScene.empty()) {
    eng::SceneManager::LoadScene(StartScene);
    return;
  }
  if (StartLevel > 0) {
    GameModels::CurrentLevel = StartLevel;
    eng::SceneManager::LoadScene("MainScene");
    return;
  }
  StartRoutine(LoadingRoutine());
}

bool SplashManager::Step() {
  // Progress counts calls, not elapsed time: about 220 steps of 0.01 reach 2.2. A slow frame
  // delays the bar but does not make it jump.
  _timeRun += 0.01f;
  float ratio = _timeRun / _totalTimeLoading;
  if (eng::Transform* bar = Bar.Get()) bar->SetLocalScale({ratio, 1, 1});
  return ratio >= 1.0f;
}

eng::Routine SplashManager::LoadingRoutine() {
  co_await eng::Wait(0.01f);
  while (!Step()) co_await eng::Wait(0.01f);
  eng::SceneManager::LoadScene("MainScene");
}

}  // namespace game
