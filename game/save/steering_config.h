// One row of the steering-wheel catalogue.
#pragma once

namespace game {

struct SteeringConfig {
  int Id = 0;         // position in SteeringModels::SteeringList()
  int Gold = 0;       // price in gold
  int NumberAds = 0;  // rewarded ads that unlock it
  bool operator==(const SteeringConfig&) const = default;
};

}  // namespace game
