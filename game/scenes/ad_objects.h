// The ad and attribution objects of the scenes, with their settings filled in before they
// start.
#pragma once

namespace game {

/// "AdsManager" of MainScene (rebuilt with each level).
void BuildAdsManager();
/// "AdsAppOpenAds" and "AttributionManager": made in the splash scene once per run and kept
/// through scene loads, so launches are counted once and coming back works in every scene.
void BuildLaunchAdObjects();

}  // namespace game
