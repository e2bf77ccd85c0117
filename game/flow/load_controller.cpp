#include "game/flow/load_controller.h"

#include "engine/core/scene_manager.h"

namespace game {

eng::Routine LoadController::LoadRoutine() {
  co_await eng::Wait(3.0f);
  auto op = eng::SceneManager::LoadSceneAsync(SceneName);
  if (!op) co_return;  // the scene is not part of this build; the load was logged
  op->allowSceneActivation = false;
  while (!op->isDone()) {
    if (op->progress() == 0.9f) op->allowSceneActivation = true;
    co_await eng::NextFrame();
  }
}

}  // namespace game
