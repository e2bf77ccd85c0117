// Rewarded-ad progress toward unlocking one item of a family.
#pragma once

#include "engine/json/json.h"

namespace game {

struct WatchAds {
  int Id = 0;         // the item's id within its family
  int NumberAds = 0;  // rewarded ads watched for it so far
  bool operator==(const WatchAds&) const = default;
};
ENG_REFLECT(WatchAds, Id, NumberAds);

}  // namespace game
