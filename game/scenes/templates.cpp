#include <string>

#include "engine/core/paths.h"
#include "engine/core/resources.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_effects.h"
#include "game/framework/constants.h"
#include "game/framework/pool_constants.h"
#include "game/level/explosion.h"
#include "game/scenes/car_recovery_template.h"
#include "game/scenes/car_template.h"
#include "game/level/level_builder.h"
#include "game/track_mesh/racetrack_template_file.h"
#include "game/scenes/scenes.h"
#include "game/scenes/shop_builder.h"

namespace game {

namespace {
// Seconds a pooled effect stays out before it returns to its pool.
constexpr float kMetalHitSeconds = 0.8f;
constexpr float kCarExplosionSeconds = 2.5f;

void BuildMetalHit(eng::GameObject& root) {
  eng::render::effects::MetalHit(root);
  root.AddComponent<Explosion>()->TimeDestroy = kMetalHitSeconds;
}

void BuildCarExplosion(eng::GameObject& root) {
  eng::render::effects::CarExplosion(root);
  root.AddComponent<Explosion>()->TimeDestroy = kCarExplosionSeconds;
}
}  // namespace

void RegisterTemplates() {
  // Road templates first: a level's road is built from them when the level is imported.
  RacetrackTemplateFile::RegisterAll(eng::ContentPath("templates"));
  LevelBuilder::RegisterLevels(eng::ContentDir());
  for (int id = 0; id < CarCount; ++id)
    eng::Resources::Register("cars/car_" + std::to_string(id),
                             [id](eng::GameObject& root) { BuildCarTemplate(root, id); });
  RegisterDecorTemplates();
  eng::Resources::Register(PoolConstants::MetalHit, BuildMetalHit);
  eng::Resources::Register(PoolConstants::CarExplosion, BuildCarExplosion);
  SetUpCarSensorLayer();
}

}  // namespace game
