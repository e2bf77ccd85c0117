#include "game/save/decor_models.h"

#include <string>

#include "engine/core/log.h"
#include "game/save/item_ownership.h"
#include "game/save/vell_save.h"

namespace game {

namespace {
std::vector<DecorConfig> BuildDecorList() {
  std::vector<DecorConfig> list;
  for (int id = 0; id < 34; ++id) list.push_back({id, 5000 + 1000 * id, 1 + id / 5});
  return list;
}
}  // namespace

const std::vector<DecorConfig>& DecorModels::DecorList() {
  static const std::vector<DecorConfig> list = BuildDecorList();
  return list;
}

game::DecorData& DecorModels::GetData() {
  if (!VellSave::VellConfig.DecorData) VellSave::InitData();
  return *VellSave::VellConfig.DecorData;
}

const DecorConfig* DecorModels::GetConfig(int id) {
  return item_ownership::FindRow(DecorList(), id);
}

std::optional<game::WatchAds> DecorModels::GetWatchAds(int id) {
  return item_ownership::FindAds(GetData().AdsList, id);
}

void DecorModels::WatchAds(int id) {
  const DecorConfig* row = GetConfig(id);
  if (!row) {
    eng::Log::Error("DecorModels::WatchAds: no decoration " + std::to_string(id) +
                    " in the catalogue; no ad counted");
    return;
  }
  item_ownership::CountAd(GetData().AdsList, id, row->NumberAds, [id] { Buy(id); });
  VellSave::SaveVellConfig();
}

void DecorModels::Buy(int id) {
  if (!GetConfig(id)) {
    eng::Log::Error("DecorModels::Buy: no decoration " + std::to_string(id) + " in the catalogue");
    return;
  }
  if (IsBuy(id)) {
    eng::Log::Warning("DecorModels::Buy: decoration " + std::to_string(id) + " is already owned");
    return;
  }
  GetData().Owners.push_back(id);
  VellSave::SaveVellConfig();
}

bool DecorModels::IsBuy(int id) {
  return item_ownership::Owns(GetData().Owners, id);
}

void DecorModels::EquipDecor(int id) {
  if (!GetConfig(id)) {
    eng::Log::Error("DecorModels::EquipDecor: no decoration " + std::to_string(id) +
                    " in the catalogue");
    return;
  }
  GetData().CurrentDecorId = id;
  VellSave::SaveVellConfig();
}

}  // namespace game
