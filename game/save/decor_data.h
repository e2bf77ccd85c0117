// Car-decoration ownership of the save record.
#pragma once

#include <vector>

#include "engine/json/json.h"
#include "game/save/watch_ads.h"

namespace game {

struct DecorData {
  int CurrentDecorId = 0;
  std::vector<int> Owners;        // owned decoration ids, in order of acquisition
  std::vector<WatchAds> AdsList;  // at most one entry per decoration id
  bool operator==(const DecorData&) const = default;
};
ENG_REFLECT(DecorData, CurrentDecorId, Owners, AdsList);

}  // namespace game
