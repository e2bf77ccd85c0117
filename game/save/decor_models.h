// The car-decoration catalogue and the rules that change the decoration part of the save record.
// Every change saves the record before it returns.
#pragma once

#include "game/save/decor_config.h"
#include "game/save/decor_data.h"
#include "game/save/item_catalogue.h"

namespace game {

/// The 34 rows, ids 0..33 in order.
std::vector<DecorConfig> DecorRows();
inline constexpr ItemWords kDecorWords{"DecorModels", "decoration", "EquipDecor"};

class DecorModels : public ItemCatalogue<DecorConfig, DecorData, &VellConfig::DecorData,
                                         &DecorData::CurrentDecorId, kDecorWords, DecorRows> {
 public:
  static const std::vector<DecorConfig>& DecorList() { return List(); }
  /// CurrentDecorId = id; saves. An unknown id is refused with a log line.
  static void EquipDecor(int id) { Equip(id); }
};

}  // namespace game
