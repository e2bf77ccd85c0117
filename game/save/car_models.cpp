/*
 * Builds the car catalogue and adds the car-only rules to the shared item rules: which unowned car
 * to offer, a shuffled list of unowned cars, and the free-car counter. Lookups combine the fixed
 * rows with the owners in the save record, while the counter and the claim flag change that record
 * and save it.
 */
#include "game/save/car_models.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>

namespace game {

namespace {

// The defaulted comparison orders by High first and by Low only on a tie.
struct Key128 {
  std::uint64_t High = 0;
  std::uint64_t Low = 0;
  auto operator<=>(const Key128&) const = default;
};

Key128 RandomKey() {
  // Seeded once, on the first call; later calls continue the same sequence.
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(),
                       device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  return {generator(), generator()};
}

}  // namespace

std::vector<CarConfig> CarRows() {
  // {Gold, NumberAds, LevelRequire}; the id is the row's position.
  const int rows[][3] = {
      {10000, -1, 0},  {20000, 1, 3},   {30000, 1, 6},   {40000, 1, 9},   {50000, 1, 12},
      {60000, 1, 15},  {70000, 1, 18},  {80000, 1, 21},  {90000, 1, 24},  {100000, 1, 27},
      {110000, 1, 30}, {120000, 1, 33}, {130000, 1, 38}, {140000, 1, 41}, {150000, 1, 44},
      {160000, 1, 47}, {170000, 1, -1}, {180000, 1, -1}, {190000, 1, -1}, {200000, 1, -1},
      {250000, 1, -1}, {300000, 1, -1}, {400000, 1, -1}, {500000, 1, -1}, {600000, 1, -1},
  };
  std::vector<CarConfig> list;
  // The size is read before the row is added, so the first row gets id 0 and the next id 1.
  for (const auto& r : rows) list.push_back({static_cast<int>(list.size()), r[0], r[1], r[2]});
  return list;
}

const CarConfig* CarModels::GetCarConfigRequire(int level) {
  if (level == -1) return nullptr;  // -1 marks the cars that no popup offers
  for (const CarConfig& car : CarList())
    if (car.LevelRequire == level && !IsBuy(car.Id)) return &car;
  return nullptr;
}

const CarConfig* CarModels::GetNextFreeCar() {
  for (const CarConfig& car : CarList())
    if (car.LevelRequire != -1 && !IsBuy(car.Id)) return &car;
  return nullptr;
}

// Comparing sizes is enough because buying refuses unknown ids and ids already owned.
bool CarModels::IsFullCar() {
  return GetCarData().Owners.size() == CarList().size();
}

void CarModels::AddNumberLevel() {
  game::CarData& data = GetCarData();
  // Capping at 3 first means the sum is at most 4, the one value that enters the branch below.
  data.NumberLevel = std::min(data.NumberLevel, 3) + 1;  // a damaged record cannot overflow
  if (data.NumberLevel > 3) {
    // From 3, a claimed cycle goes 4 then 0 and clears the flag for the next cycle; an unclaimed
    // one returns to 3.
    if (data.IsClaim) {
      data.NumberLevel = 0;
      data.IsClaim = false;
    } else {
      data.NumberLevel = 3;  // the full bar waits for a claim
    }
  }
  VellSave::SaveVellConfig();
}

void CarModels::Claim() {
  GetCarData().IsClaim = true;
  VellSave::SaveVellConfig();
}

std::vector<CarConfig> CarModels::GetRandomCar() {
  std::vector<std::pair<Key128, CarConfig>> keyed;
  for (const CarConfig& car : CarList())
    if (!IsBuy(car.Id)) keyed.emplace_back(RandomKey(), car);
  // Each car keeps the key drawn for it, so comparisons stay consistent during the sort; the
  // configs themselves are not compared.
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CarConfig> cars;
  for (auto& [key, car] : keyed) cars.push_back(car);
  return cars;
}

}  // namespace game
