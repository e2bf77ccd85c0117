/*
 * Swaps two lists of interface objects and starts the level when driving begins. ShowMenu clears
 * the driving flag; ShowGamePlay sets it and starts on the saved MaxLevel. ShowController and
 * HideController touch only the driving controls, and hiding also resets the car's input.
 */
#include "game/flow/hud_manager.h"

#include "engine/core/trace.h"
#include "engine/vehicle/car_controller.h"
#include "game/analytics/game_analytic.h"
#include "game/controls/car_steering_wheel.h"
#include "game/controls/controller_gas_brake.h"
#include "game/flow/game_context.h"
#include "game/hud/panel_level_ui.h"
#include "game/hud/panel_life_ui.h"
#include "game/framework/game_flow.h"
#include "game/save/game_models.h"

namespace game {

namespace {
void SetAll(const std::vector<eng::Handle<eng::GameObject>>& list, bool active) {
  // Handles whose object is gone are skipped, so a destroyed entry may stay in the list.
  for (auto& h : list)
    if (eng::GameObject* go = h.Get()) go->SetActive(active);
}
}  // namespace

void HudManager::ShowMenu() {
  _isShowGamePlay = false;
  // Hiding comes before showing, so an object in both lists ends up visible.
  SetAll(GameList, false);
  SetAll(MenuList, true);
  PanelLevelUI::Instance()->ShowMenu();
}

void HudManager::ShowGamePlay() {
  // Without this guard a second call would trace the level start and send the PlayLevel analytics
  // again. ShowMenu rearms it.
  if (_isShowGamePlay) return;
  _isShowGamePlay = true;
  SetAll(MenuList, false);
  SetAll(GameList, true);
  int maxLevel = GameModels::GetGameData().MaxLevel;
  GameContext::SetCurrentLevel(maxLevel);
  PanelLifeUI::Instance()->Show();
  PanelLevelUI::Instance()->ShowGame();
  eng::Trace::Emit("level", {{"what", "start"}, {"level", GameModels::CurrentLevel}});
  GameAnalytic::PlayLevel();
  GameAnalytic::PlayLevel(maxLevel);
}

void HudManager::ShowController() {
  if (eng::GameObject* c = Controller.Get()) c->SetActive(true);
}

void HudManager::HideController() {
  ControllerGasBrake::Instance()->Move(false);
  if (eng::GameObject* c = Controller.Get()) c->SetActive(false);
  // The steering copies stop with their object: centre the wheels, or the car keeps turning.
  CarSteeringWheel::axis = 0;
  if (eng::CarController* car = SpawnedCarPhysics()) car->Steer = 0;
}

}  // namespace game
