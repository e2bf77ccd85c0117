#include <string>

#include "engine/core/resources.h"
#include "game/core/cars.h"
#include "game/core/constants.h"
#include "game/core/level_manager.h"
#include "game/core/tags.h"
#include "game/scenes/scenes.h"

namespace game {

namespace {
void BuildLevel(eng::GameObject& root, int level) {
  auto* lm = root.AddComponent<LevelManager>();
  lm->Gold = 100 + 10 * level;
  eng::GameObject* point = root.CreateChild("CarPoint");
  point->transform()->SetLocalPosition({0, 0.6f, 0});
  lm->CarPoint = point->transform();
}

void BuildCar(eng::GameObject& root, int id) {
  root.tag = Tags::Vehicle;
  root.AddComponent<Cars>()->id = id;
}
}  // namespace

void RegisterTemplates() {
  for (int level = 1; level <= Constants::MaxLevel; ++level)
    eng::Resources::Register("Level_" + std::to_string(level),
                             [level](eng::GameObject& root) { BuildLevel(root, level); });
  for (int id = 0; id < CarCount; ++id)
    eng::Resources::Register("cars/car_" + std::to_string(id), [id](eng::GameObject& root) { BuildCar(root, id); });
}

}  // namespace game
