#include "game/scenes/boot.h"

#include "engine/core/scene_manager.h"

namespace game {

bool Boot(const BootOptions& options, std::string& error) {
  eng::SceneManager::Register("SplashScene", 0, [] {});
  eng::SceneManager::LoadScene(0);
  return true;
}

void Shutdown() {}

}  // namespace game
