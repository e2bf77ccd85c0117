#include "game/ads/ads_manager.h"

#include "engine/core/trace.h"

namespace game {

void AdsManager::CheckLoadInters() { eng::Trace::Emit("ad", {{"format", "interstitial"}, {"what", "load"}}); }
void AdsManager::ShowInter() { eng::Trace::Emit("ad", {{"format", "interstitial"}, {"what", "request"}}); }

}  // namespace game
