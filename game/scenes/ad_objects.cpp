/*
 * Builds the ad and attribution objects through one helper that keeps each object inactive until
 * its settings are in place. The launch objects persist across scene loads and are looked up by
 * type first, so a repeated call does not duplicate them. The ads manager has no such check and is
 * created on every call.
 */
#include "game/scenes/ad_objects.h"

#include "engine/core/game_object.h"
#include "game/ads/ad_sdk_settings.h"
#include "game/ads/ads_app_open_ads.h"
#include "game/ads/ads_manager.h"
#include "game/analytics/attribution_manager.h"
#include "game/framework/game_settings.h"

namespace game {

namespace {
/// Adds T to a new object that wakes only once `fill` has set its fields.
template <class T, class Fill>
T* Create(const char* name, bool persistent, Fill fill) {
  eng::GameObject* go = eng::GameObject::Create(name);
  go->SetActive(false);
  T* t = go->AddComponent<T>();
  fill(*t);
  if (persistent) eng::DontDestroyOnLoad(go);
  // The component wakes here, so fields set on the returned pointer come too late for its wake-up.
  go->SetActive(true);
  return t;
}
}  // namespace

void BuildAdsManager() {
  Create<AdsManager>("AdsManager", false, [](AdsManager& m) { AdSdkSettings::Fill(m); });
}

void BuildLaunchAdObjects() {
  if (!eng::FindObjectOfType<AdsAppOpenAds>())
    Create<AdsAppOpenAds>("AdsAppOpenAds", true, [](AdsAppOpenAds& a) { AdSdkSettings::Fill(a); });
  if (!eng::FindObjectOfType<AttributionManager>())
    Create<AttributionManager>("AttributionManager", true, [](AttributionManager& a) {
      a.Key = GameSettings::GetString("attribution.key");
      a.IOSAppID = GameSettings::GetString("attribution.ios_app_id");
    });
}

}  // namespace game
