/*
 * Computes the decoration rows from their ids.
 */
#include "game/save/decor_models.h"

namespace game {

std::vector<DecorConfig> DecorRows() {
  std::vector<DecorConfig> list;
  // Integer division adds one ad every five ids: id 7 costs 12000 gold or 1 + 7 / 5 = 2 ads.
  for (int id = 0; id < 34; ++id) list.push_back({id, 5000 + 1000 * id, 1 + id / 5});
  return list;
}

}  // namespace game
