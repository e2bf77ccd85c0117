// One row of the car-decoration catalogue.
#pragma once

namespace game {

struct DecorConfig {
  int Id = 0;         // position in DecorModels::DecorList()
  int Gold = 0;       // price in gold
  int NumberAds = 0;  // rewarded ads that unlock it
  bool operator==(const DecorConfig&) const = default;
};

}  // namespace game
