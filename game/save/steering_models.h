// The steering-wheel catalogue and the rules that change the steering wheel part of the save
// record. Every change saves the record before it returns.
#pragma once

#include "game/save/item_catalogue.h"
#include "game/save/steering_config.h"
#include "game/save/steering_data.h"

namespace game {

/// The 5 rows, ids 0..4 in order.
std::vector<SteeringConfig> SteeringRows();
inline constexpr ItemWords kSteeringWords{"SteeringModels", "steering wheel", "EquipSteering"};

class SteeringModels
    : public ItemCatalogue<SteeringConfig, SteeringData, &VellConfig::SteeringData,
                           &SteeringData::CurrentSteeringId, kSteeringWords, SteeringRows> {
 public:
  static const std::vector<SteeringConfig>& SteeringList() { return List(); }
  /// CurrentSteeringId = id; saves. An unknown id is refused with a log line.
  static void EquipSteering(int id) { Equip(id); }
};

}  // namespace game
