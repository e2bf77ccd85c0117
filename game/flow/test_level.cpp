/*
 * Moves the saved MaxLevel on by one and loads a scene to continue from there.
 */
#include "game/flow/test_level.h"

#include "engine/core/scene_manager.h"
#include "game/framework/constants.h"
#include "game/save/game_models.h"
#include "game/save/vell_save.h"

namespace game {

void TestLevel::OnClickNext() {
  GameData& data = GameModels::GetGameData();
  // 59 becomes 60; 60 would become 61, above the cap, so it becomes 1.
  data.MaxLevel = data.MaxLevel + 1 > Constants::MaxLevel ? 1 : data.MaxLevel + 1;
  VellSave::SaveVellConfig();
  eng::SceneManager::LoadScene(1);
}

}  // namespace game
