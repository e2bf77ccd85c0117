#include "game/scenes/boot.h"

#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_manager.h"
#include "engine/core/url_opener.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics.h"
#include "engine/store/key_value_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/net/web_request.h"
#include "engine/sdk/cloud_service.h"
#include "game/ads/http_client_main.h"
#include "game/analytics/cloud_service_config.h"
#include "game/ads/ad_sdk_settings.h"
#include "game/controls/autopilot.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_pause.h"
#include "game/flow/splash_manager.h"
#include "game/framework/constants.h"
#include "game/framework/game_settings.h"
#include "game/level/level_file.h"
#include "game/framework/pool_utils.h"
#include "game/save/json_utils.h"
#include "game/scenes/scenes.h"

namespace game {

void RegisterScenes() {
  // Every scene brings its effect and sound pools.
  eng::SceneManager::Register(SplashSceneName, 0, [] {
    Tamsel::PoolUtils::CreateScenePools();
    BuildSplashScene();
  });
  eng::SceneManager::Register(MainSceneName, 1, [] {
    Tamsel::PoolUtils::CreateScenePools();
    BuildMainScene();
  });
}

namespace {
// Without a single level file there is nothing to play: the run stops rather than showing an
// empty world. Broken files are passed over later, level by level.
bool AnyLevelFile(std::string& error) {
  for (int level = 1; level <= Constants::MaxLevel; ++level) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(LevelFile::PathOf(eng::ContentDir(), level), ec))
      return true;
  }
  error = eng::ContentPath("levels") + ": no level files (level_01.json to level_" +
          std::to_string(Constants::MaxLevel) + ".json); nothing can be played";
  return false;
}
}  // namespace

bool Boot(const BootOptions& options, std::string& error) {
  if (!AnyLevelFile(error)) return false;
  if (!GameSettings::Load(options.settingsFile, error)) return false;
  // A store that cannot be opened is reported and the game goes on in memory.
  eng::KeyValueStore::OpenMain(options.dataDir);
  VellGame::HTTPClientMain::ApplySettings();
  ConfigureCloudService(options.dataDir);
  AdSdkSettings::Configure();

  // The platform systems, in frame-loop order: input and interface, physics, tweens, audio.
  eng::ui::Install(options.headless);
  eng::UrlOpener::Install(options.headless);
  eng::Physics::Install();
  eng::Tweens::Install();
  eng::Audio::Install(options.headless);
  if (!options.inputFile.empty() && !eng::input::LoadScript(options.inputFile, error)) return false;
  Autopilot::Engaged = options.autopilot;
  Autopilot::ViaPad = options.autopilotPad;
  if (!options.headless) GamePause::Create();

  RegisterTemplates();
  RegisterScenes();
  SplashManager::StartLevel = options.level;
  SplashManager::StartScene = options.startScene;
  eng::SceneManager::LoadScene(0);
  return true;
}

bool NothingToPlay() {
  return GameManager::NothingPlayable;
}

void Shutdown() {
  // Events not yet uploaded stay queued in the data directory for the next run.
  eng::sdk::CloudService::Shutdown();
  eng::net::CancelAll();
}

}  // namespace game
