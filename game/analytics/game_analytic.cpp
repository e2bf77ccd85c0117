/*
 * Sends analytics events through three small helpers: Guarded turns a standard exception into a
 * log line, Event sends a bare name under that guard, and Gated does the same only while the
 * analytics-ready flag is up. A gated event asked for before that is dropped, not queued.
 */
#include "game/analytics/game_analytic.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/sdk/cloud_service.h"
#include "game/analytics/cloud_execute.h"
#include "game/save/game_models.h"

namespace game {

namespace {
namespace cloud = eng::sdk::CloudService;

// Logging never interrupts the caller.
template <class Fn>
void Guarded(Fn&& log) {
  try {
    log();
  } catch (const std::exception& e) {
    eng::Log::Info(e.what());
  }
}

void Event(const char* name) {
  Guarded([&] { cloud::LogEvent(name); });
}
void Gated(const char* name) {
  if (CloudExecute::isCloudInitialized) Event(name);
}
}  // namespace

void GameAnalytic::PlayLevel() {
  // The name is built inside the guard, so an exception while reading the game data is caught as
  // well.
  Guarded([] { cloud::LogEvent("play_" + std::to_string(GameModels::GetGameData().MaxLevel)); });
}
void GameAnalytic::PlayLevel(int level) {
  Guarded([&] { cloud::LogEvent("play_level", "level", level); });
}
void GameAnalytic::WatchAds(int id) {
  Guarded([&] { cloud::LogEvent("i_reward_success", "AdsSuccess", id); });
}

void GameAnalytic::InterAds() { Gated("i_inter"); }
void GameAnalytic::RewardAds() { Gated("i_reward"); }
void GameAnalytic::InterRewardAds() { Gated("i_inter_reward"); }
void GameAnalytic::OpenAds() { Gated("i_open_ads"); }
void GameAnalytic::InterShowError() { Gated("i_inter_error"); }
void GameAnalytic::InterLoadError() { Gated("i_inter_load_error"); }

void GameAnalytic::AdsBackFillInter() {
  // Event does not look at the flag; without this test i_back_fill would go out alone before
  // start-up has finished.
  if (!CloudExecute::isCloudInitialized) return;
  // Each event has its own guard, so a failed i_inter does not hold back i_back_fill.
  InterAds();
  Event("i_back_fill");
}
void GameAnalytic::AdsBackFillInter_Medium() { Gated("i_back_fill_m"); }
void GameAnalytic::AdsBackFillInter_AllPrice() { Gated("i_back_fill_ap"); }

void GameAnalytic::RewardBackFillAds(int level) {
  switch (level) {
    case 0: Gated("i_reward_bf"); break;
    case 1: Gated("i_reward_bf_m"); break;
    case 2: Gated("i_reward_bf_ap"); break;
    default: break;
  }
}

void GameAnalytic::Rate5() { Event("rate_5"); }
void GameAnalytic::RateSmall() { Event("rate_small"); }

}  // namespace game
