#include "game/analytics/game_analytic.h"

#include "engine/core/trace.h"
#include "game/save/game_models.h"

namespace game {

void GameAnalytic::PlayLevel() { LogEvent("play_" + std::to_string(GameModels::GetGameData().MaxLevel)); }
void GameAnalytic::PlayLevel(int level) { LogEvent("play_level", {{"level", level}}); }

void GameAnalytic::LogEvent(const std::string& name, const nlohmann::json& params) {
  eng::Trace::Emit("analytics", {{"name", name}, {"params", params}});
}

}  // namespace game
