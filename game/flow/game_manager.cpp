/*
 * Sets up a run and reports how it ends. Awake places the level first and the car second, because
 * the car takes its position from the level's spawn point. The car's handles are shared state:
 * LoadCar replaces them, and the other methods cope with there being no car. Win and Lose log and
 * trace the result before they open a popup, and the click handlers pass on to the popups, the
 * camera, the ads and the scene manager.
 */
#include "game/flow/game_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "game/ads/ads_manager.h"
#include "game/controls/controller_camera.h"
#include "game/framework/constants.h"
#include "game/framework/sound_utils.h"
#include "game/framework/template_utils.h"
#include "game/level/level_manager.h"
#include "game/popups/popup_lose.h"
#include "game/popups/popup_map.h"
#include "game/popups/popup_rate.h"
#include "game/popups/popup_settings.h"
#include "game/popups/popup_win.h"
#include "game/save/car_models.h"
#include "game/save/game_models.h"
#include "game/shops/popup_car.h"
#include "game/shops/popup_steering_wheel.h"

namespace game {

void GameManager::Awake() {
  MonoBase::Awake();
  eng::Time::SetTargetFrameRate(60);
  SoundUtils::MusicMenu();
  LoadMap();
  LoadCar(CarModels::GetCarData().CurrentCarId);
}

namespace {
// The level's spawn point, or null before a level is placed.
eng::Transform* SpawnPoint() {
  LevelManager* level = eng::FindObjectOfType<LevelManager>();
  return level ? level->CarPoint.Get() : nullptr;
}
}  // namespace

void GameManager::LoadMap() {
  const int wanted = GameModels::CurrentLevel;
  int level = wanted;
  // A level whose file cannot be read is passed over for the next one that can, so the
  // player gets a road rather than an empty world.
  if (wanted >= 1 && wanted <= Constants::MaxLevel) {
    bool found = false;
    for (int k = 0; k < Constants::MaxLevel && !found; ++k) {
      // Starts at the wanted level and wraps round: with 5 levels and 4 wanted, it tries 4, 5, 1,
      // 2, 3, each once.
      const int candidate = (wanted - 1 + k) % Constants::MaxLevel + 1;
      eng::GameObject* tpl = eng::Resources::Load("Level_" + std::to_string(candidate));
      // A resource without a LevelManager counts as unreadable too, since it would have no spawn
      // point to offer.
      if (tpl && tpl->GetComponent<LevelManager>()) {
        level = candidate;
        found = true;
      }
    }
    if (!found) {
      eng::Log::Error("GameManager: no level can be played (see the errors above); stopping");
      NothingPlayable = true;
      eng::Engine::Quit();
      return;
    }
    if (level != wanted) {
      eng::Log::Warning("GameManager: level " + std::to_string(wanted) +
                        " cannot be played; playing level " + std::to_string(level) + " instead");
      // Written back so that the results logged by Win and Lose name the level really played.
      GameModels::CurrentLevel = level;
    }
  }
  std::string path = "Level_" + std::to_string(level);
  if (!Tamsel::TemplateUtils::LoadTemplate(path, true, nullptr)) {
    eng::Log::Error("GameManager: no level object '" + path + "' in the resources");
  }
  // Only the level being played stays built: a replay reuses it, and a run through every
  // level does not keep sixty roads in memory.
  for (int other = 1; other <= Constants::MaxLevel; ++other)
    if (other != level) eng::Resources::Unload("Level_" + std::to_string(other));
  if (eng::Transform* point = SpawnPoint()) ControllerCamera::Instance()->SetPosition(point->position());
  AdsManager::Instance()->CheckLoadInters();
}

// Replaces the car in the world by a new copy of the template with this id, placed at the spawn
// point and followed by the camera. The old car goes first, so with an unknown id there is no car
// at all and the handles are empty.
void GameManager::LoadCar(int id) {
  if (Cars* old = Car.Get()) eng::DestroyImmediate(old->gameObject());
  Car.Reset();
  CarPhysics.Reset();
  const Cars* tpl = nullptr;
  for (auto& h : CarList)
    if (h && h->id == id) tpl = h.Get();
  // Not in the list yet, so it is loaded by name. It is accepted only if its own id agrees with
  // the one asked for, then added to the list, where the next request finds it.
  if (!tpl)
    if (Cars* loaded = eng::Resources::Load<Cars>("cars/car_" + std::to_string(id));
        loaded && loaded->id == id) {
      CarList.emplace_back(loaded);
      tpl = loaded;
    }
  if (!tpl) {
    eng::Log::Error("GameManager: no car template with id " + std::to_string(id));
    return;
  }
  // Without a placed level the car stands at the origin, unrotated.
  eng::Vector3 pos(0);
  eng::Quaternion rot = eng::Identity();
  if (eng::Transform* point = SpawnPoint()) {
    pos = point->position();
    rot = point->rotation();
  }
  eng::GameObject* car = eng::Instantiate(tpl->gameObject(), pos, rot);
  Car = car->GetComponent<Cars>();
  CarPhysics = car->GetComponent<eng::CarController>();
  ControllerCamera::Instance()->SetTarget(car->transform());
  eng::Trace::Emit("car_spawned", {{"id", id}});
}

void GameManager::Win() {
  eng::Log::Info("GameManager: level " + std::to_string(GameModels::CurrentLevel) + " won");
  eng::Trace::Emit("level", {{"what", "win"}, {"level", GameModels::CurrentLevel}});
  // The rating request goes first once; closing it opens the win popup.
  if (PopupRate::IsDue())
    PopupRate::Instance()->Show();
  else
    PopupWin::Instance()->Show();
}

void GameManager::Lose() {
  eng::Log::Info("GameManager: level " + std::to_string(GameModels::CurrentLevel) + " lost");
  eng::Trace::Emit("level", {{"what", "lose"}, {"level", GameModels::CurrentLevel}});
  PopupLose::Instance()->Show();
}

// Null while no car is spawned, for instance after LoadCar found no template, so callers have to
// check.
eng::Transform* GameManager::SpawnedCarTransform() const {
  Cars* car = Car.Get();
  return car ? car->transform() : nullptr;
}

void GameManager::SpawnedCarBrakeLight(bool on) {
  if (Cars* car = Car.Get()) car->VisibleBrakeLight(on);
}

void GameManager::OnClickSetting() { PopupSettings::Instance()->Show(); }
void GameManager::OnClickCar() { PopupCar::Instance()->Show(); }
void GameManager::OnClickSteeringWheel() { PopupSteeringWheel::Instance()->Show(); }
void GameManager::OnClickMap() { PopupMap::Instance()->Show(); }
void GameManager::OnClickChangeCamera() { ControllerCamera::Instance()->ChangeCamera(); }
void GameManager::OnClickReload() {
  AdsManager::Instance()->ShowInter();
  eng::SceneManager::LoadScene("MainScene");
}

}  // namespace game
