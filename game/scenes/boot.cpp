#include "game/scenes/boot.h"

#include "engine/core/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "game/core/game_settings.h"
#include "game/core/splash_manager.h"
#include "game/save/json_utils.h"
#include "game/scenes/scenes.h"

namespace game {

void RegisterScenes() {
  eng::SceneManager::Register(SplashSceneName, 0, BuildSplashScene);
  eng::SceneManager::Register(MainSceneName, 1, BuildMainScene);
}

bool Boot(const BootOptions& options, std::string& error) {
  if (!GameSettings::Load(options.settingsFile, error)) return false;
  // A store that cannot be opened is reported and the game goes on in memory.
  eng::KeyValueStore::OpenMain(options.dataDir);
  JsonUtils::SetTextRoot(ContentDir());
  RegisterTemplates();
  RegisterScenes();
  SplashManager::StartLevel = options.level;
  eng::SceneManager::LoadScene(0);
  return true;
}

void Shutdown() {}

}  // namespace game
