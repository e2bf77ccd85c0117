#include "game/save/steering_models.h"

#include <string>

#include "engine/core/log.h"
#include "game/save/item_ownership.h"
#include "game/save/vell_save.h"

namespace game {

namespace {
std::vector<SteeringConfig> BuildSteeringList() {
  return {{0, 0, 0}, {1, 10000, 1}, {2, 20000, 1}, {3, 30000, 1}, {4, 40000, 1}};
}
}  // namespace

const std::vector<SteeringConfig>& SteeringModels::SteeringList() {
  static const std::vector<SteeringConfig> list = BuildSteeringList();
  return list;
}

game::SteeringData& SteeringModels::GetData() {
  if (!VellSave::VellConfig.SteeringData) VellSave::InitData();
  return *VellSave::VellConfig.SteeringData;
}

const SteeringConfig* SteeringModels::GetConfig(int id) {
  return item_ownership::FindRow(SteeringList(), id);
}

std::optional<game::WatchAds> SteeringModels::GetWatchAds(int id) {
  return item_ownership::FindAds(GetData().AdsList, id);
}

void SteeringModels::WatchAds(int id) {
  const SteeringConfig* row = GetConfig(id);
  if (!row) {
    eng::Log::Error("SteeringModels::WatchAds: no steering wheel " + std::to_string(id) +
                    " in the catalogue; no ad counted");
    return;
  }
  item_ownership::CountAd(GetData().AdsList, id, row->NumberAds, [id] { Buy(id); });
  VellSave::SaveVellConfig();
}

void SteeringModels::Buy(int id) {
  if (!GetConfig(id)) {
    eng::Log::Error("SteeringModels::Buy: no steering wheel " + std::to_string(id) +
                    " in the catalogue");
    return;
  }
  if (IsBuy(id)) {
    eng::Log::Warning("SteeringModels::Buy: steering wheel " + std::to_string(id) +
                      " is already owned");
    return;
  }
  GetData().Owners.push_back(id);
  VellSave::SaveVellConfig();
}

bool SteeringModels::IsBuy(int id) {
  return item_ownership::Owns(GetData().Owners, id);
}

void SteeringModels::EquipSteering(int id) {
  if (!GetConfig(id)) {
    eng::Log::Error("SteeringModels::EquipSteering: no steering wheel " + std::to_string(id) +
                    " in the catalogue");
    return;
  }
  GetData().CurrentSteeringId = id;
  VellSave::SaveVellConfig();
}

}  // namespace game
