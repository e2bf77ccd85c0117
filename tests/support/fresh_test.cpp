/*
 * Undoes what a test may have left in process-wide state, so the next one does not depend on the
 * order of the run. ResetGlobals is a flat list of calls and assignments: the engine side first,
 * then the save record and the game's static flags with the network and service options, and last
 * the track services. Nothing is found automatically, so a new global that tests can change needs
 * its own line here.
 */
#include "tests/support/fresh_test.h"

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/physics.h"
#include "engine/render/render_settings.h"
#include "engine/net/web_request.h"
#include "engine/sdk/cloud_service.h"
#include "engine/store/key_value_store.h"
#include "game/ads/vell_execute.h"
#include "game/analytics/cloud_execute.h"
#include "game/ads/ads_app_open_ads.h"
#include "game/ads/ads_manager.h"
#include "game/controls/autopilot.h"
#include "game/controls/car_steering_wheel.h"
#include "game/flow/splash_manager.h"
#include "game/framework/game_settings.h"
#include "game/framework/pool_utils.h"
#include "game/save/vell_save.h"
#include "game/track/racetrack_host_services.h"
#include "game/track_mesh/racetrack_mesh_info_cache.h"

namespace test {

void ResetGlobals() {
  eng::Engine::Reset();  // objects, routines, resource cache, scene manager, time, systems
  eng::Resources::Reset();
  eng::Physics::ResetSettings();
  eng::RenderSettings::Reset();
  eng::Screen::Reset();
  eng::Input::ClearAccelerationOverride();
  eng::Trace::Close();
  eng::KeyValueStore::Main().OpenInMemory();

  game::VellSave::ResetForTests();  // the record and GameModels::CurrentLevel
  game::GameSettings::Reset();
  game::SplashManager::StartLevel = 0;
  game::SplashManager::StartScene.clear();
  game::CarSteeringWheel::axis = 0;
  game::Autopilot::Engaged = false;
  Tamsel::PoolUtils::PoolSpawnTempList.clear();
  eng::net::CancelAll();
  eng::net::SetOptions({});
  eng::sdk::CloudService::Configure({});
  game::CloudExecute::ResetForTests();
  VellGame::VellExecute::IsInit = false;
  // A callback kept past its test could still refer to that test's locals, so both are emptied.
  game::AdsManager::AdsShowCallback = {};
  game::AdsManager::AdsInterShowCallback = {};
  // The clock is a replaceable function; this puts real time back after a test that set its own.
  game::AdsAppOpenAds::UtcNow = [] { return game::AdsAppOpenAds::Clock::now(); };

  game::RacetrackHostServices::SetInstance(nullptr);
  game::RacetrackHostServices::SetEditing(false);
  game::RacetrackHostServices::SetRuntimeInfoCalculator(nullptr);
  game::RacetrackMeshInfoCache::Instance().Clear();
}

}  // namespace test
