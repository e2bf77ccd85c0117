/*
 * Checks a loaded record value by value and corrects it in place, gathering one "field old -> new"
 * entry for each correction in a single string passed through the helpers. Levels are clamped,
 * while equipped ids are looked up in a catalogue and an owner list. The caller saves when the
 * returned string is not empty, so an untouched value must add nothing to it.
 */
#include "game/save/vell_config_repair.h"

#include <algorithm>
#include <vector>

#include "game/save/car_models.h"
#include "game/save/decor_models.h"
#include "game/save/game_models.h"
#include "game/save/steering_models.h"

namespace game {

namespace {

constexpr int kDefaultItem = 0;  // the one every seeded record owns (no decoration for decor)

void Note(std::string& changes, const char* field, int from, int to) {
  if (!changes.empty()) changes += ", ";
  changes += std::string(field) + " " + std::to_string(from) + " -> " + std::to_string(to);
}

void ClampLevel(std::string& changes, const char* field, int& level) {
  int sound = std::clamp(level, 1, GameModels::LevelCount);
  if (sound == level) return;
  // Noted before the assignment, while `level` still holds the old value: a MaxLevel of 0 gives
  // "MaxLevel 0 -> 1".
  Note(changes, field, level, sound);
  level = sound;
}

template <class Models>
void CheckItem(std::string& changes, const char* field, int& id, const std::vector<int>& owners) {
  bool owned = std::find(owners.begin(), owners.end(), id) != owners.end();
  // The default needs no entry in `owners`; another id must be in both places, so an owned item
  // that has left the catalogue is unequipped too.
  if (Models::GetConfig(id) && (id == kDefaultItem || owned)) return;
  Note(changes, field, id, kDefaultItem);
  id = kDefaultItem;
}

}  // namespace

std::string RepairVellConfig(VellConfig& config) {
  std::string changes;
  if (config.IsFirst && config.GameData) ClampLevel(changes, "MaxLevel", config.GameData->MaxLevel);
  // CurrentLevel is static state outside the record, so it is checked even before seeding. Its 0
  // means unset and must not be raised to 1.
  if (GameModels::CurrentLevel != 0) ClampLevel(changes, "CurrentLevel", GameModels::CurrentLevel);
  if (!config.IsFirst) return changes;  // the first-run seeding is still to come
  if (config.CarData)
    CheckItem<CarModels>(changes, "CurrentCarId", config.CarData->CurrentCarId,
                         config.CarData->Owners);
  if (config.DecorData)
    CheckItem<DecorModels>(changes, "CurrentDecorId", config.DecorData->CurrentDecorId,
                           config.DecorData->Owners);
  if (config.SteeringData)
    CheckItem<SteeringModels>(changes, "CurrentSteeringId",
                              config.SteeringData->CurrentSteeringId,
                              config.SteeringData->Owners);
  return changes;
}

}  // namespace game
