#include "game/controls/hand_tutorial_ui.h"

#include "game/controls/controller_camera.h"
#include "game/controls/controller_gas_brake.h"
#include "game/framework/game_flow.h"
#include "game/save/game_models.h"

namespace game {

namespace {
void Activate(const eng::Handle<eng::GameObject>& h, bool on) {
  if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
}  // namespace

void HandTutorialUI::Start() {
  // By the highest unlocked level, so replaying level 1 from the map shows the hand again.
  const int maxLevel = GameModels::GetGameData().MaxLevel;
  if (maxLevel == 1) {
    Activate(ChangeCameraView, false);
    Show();
  } else if (maxLevel == 2) {
    Activate(Panel, false);
    Activate(ChangeCameraView, true);
  } else {
    Activate(ChangeCameraView, false);
    Activate(Panel, false);
  }
}

void HandTutorialUI::Show() {
  Activate(Panel, true);
  Activate(HandToDrive, true);
}

void HandTutorialUI::OnClickDown() {
  _isHeld = true;
  Activate(HandToDrive, false);
  if (HudFlow* hud = HudFlow::Find()) hud->ShowGamePlay();
  ControllerGasBrake::Instance()->Move(true);
  StartRoutine(CreepRoutine());
}

void HandTutorialUI::OnClickUp() {
  _isHeld = false;
  Activate(Panel, false);
  Activate(ReleaseToBrake, false);
  ControllerGasBrake::Instance()->Move(false);
}

void HandTutorialUI::OnClickChangeCamera() {
  Activate(ChangeCameraView, false);
  ControllerCamera::Instance()->ChangeCamera();
}

void HandTutorialUI::OnWheelDown() {
  eng::GameObject* panel = Panel.Get();
  if (panel && panel->activeInHierarchy()) OnClickDown();
}

void HandTutorialUI::OnWheelUp() {
  if (_isHeld) OnClickUp();
}

eng::Routine HandTutorialUI::CreepRoutine() {
  co_await eng::Wait(CreepDelay);
  // Released early, the step still comes (on a braked car), but it must not slow down a car
  // the player is now driving with the wheel.
  ControllerGasBrake* gas = ControllerGasBrake::Instance();
  if (_isHeld || !gas->IsMove) gas->SetInputValue(CreepThrottle);
  Activate(ReleaseToBrake, true);
}

}  // namespace game
