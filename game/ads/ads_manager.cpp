/*
 * Traces ad requests and records the pending reward. With both availability checks fixed at false,
 * a rewarded request ends in ShowInterReward, which stores its id and callback without starting an
 * ad.
 */
#include "game/ads/ads_manager.h"

#include "engine/core/trace.h"

namespace game {

void AdsManager::CheckLoadInters() { eng::Trace::Emit("ad", {{"format", "interstitial"}, {"what", "load"}}); }

void AdsManager::ShowInter() {
  // Id 0 stands for no reward; the ids in AdsRewardID start at 1.
  _id = 0;
  _isInterReward = false;
  eng::Trace::Emit("ad", {{"format", "interstitial"}, {"what", "request"}});
  if (!IsInterAvailable()) CheckLoadInters();
}

void AdsManager::ShowRewardVideo(int id, RewardFn success) {
  eng::Trace::Emit("ad", {{"format", "rewarded"}, {"what", "request"}, {"reward_id", id}});
  if (!IsVideoAvailable()) {
    ShowInterReward(id, std::move(success));
    return;
  }
  _id = id;
  RewardCallback = std::move(success);
}

void AdsManager::ShowInterReward(int id, RewardFn success) {
  _id = id;
  _isInterReward = true;
  RewardCallback = std::move(success);
  // With no interstitial ready either, the player gets nothing and no callback.
}

}  // namespace game
