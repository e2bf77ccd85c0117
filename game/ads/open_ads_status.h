// What an app-open ad did, as told to AdsAppOpenAds::OpenAdsShowCallback.
#pragma once

#include <cstdint>

namespace game {

enum class OpenAdsStatus : std::int32_t { Show = 0, Close = 1, Failed = 2 };

}  // namespace game
