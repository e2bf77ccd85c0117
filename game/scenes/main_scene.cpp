#include <string>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "game/ads/ads_manager.h"
#include "game/controls/controller_camera.h"
#include "game/controls/controller_gas_brake.h"
#include "game/core/game_manager.h"
#include "game/core/hud_manager.h"
#include "game/core/hud_ui.h"
#include "game/core/panel_level_ui.h"
#include "game/core/panel_life_ui.h"
#include "game/core/sound_manager.h"
#include "game/scenes/scenes.h"

namespace game {

namespace {
eng::GameObject* Panel(eng::GameObject* parent, const char* name) { return parent->CreateChild(name); }
}  // namespace

void BuildMainScene() {
  eng::GameObject::Create("SoundManager")->AddComponent<Tamsel::SoundManager>();
  eng::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
  eng::GameObject::Create("CameraRig")->AddComponent<ControllerCamera>();

  // The interface: menu-state buttons, driving-state panels and the controls.
  eng::GameObject* canvas = eng::GameObject::Create("Canvas");
  auto* hud = canvas->AddComponent<HudManager>();
  canvas->AddComponent<HudUI>();
  for (const char* name : {"ButtonCar", "ButtonSteeringWheel", "ButtonMap", "ButtonSetting", "PanelLevelMenu"})
    hud->MenuList.emplace_back(Panel(canvas, name));
  eng::GameObject* life = Panel(canvas, "PanelLife");
  life->AddComponent<PanelLifeUI>();
  eng::GameObject* level = Panel(canvas, "PanelLevel");
  level->AddComponent<PanelLevelUI>();
  for (eng::GameObject* go : {life, Panel(canvas, "PanelGold"), level, Panel(canvas, "ButtonCamera")})
    hud->GameList.emplace_back(go);
  eng::GameObject* controller = Panel(canvas, "Controller");
  controller->AddComponent<ControllerGasBrake>();
  hud->Controller = controller;

  auto* gm = eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
  for (int i = 0; i < CarCount; ++i)
    if (Cars* car = eng::Resources::Load<Cars>("cars/car_" + std::to_string(i))) gm->CarList.emplace_back(car);
}

}  // namespace game
