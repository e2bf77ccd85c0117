/*
 * Config compares a level with the save record to choose the slot's look and stores the lock
 * state, which the click handler then obeys. Config must run first, as a new slot is locked.
 */
#include "game/popups/level_slot.h"

#include <string>

#include "engine/core/scene_manager.h"
#include "engine/core/trace.h"
#include "game/ads/ads_manager.h"
#include "game/save/game_models.h"

namespace game {

void LevelSlot::Config(int level) {
  _level = level;
  if (eng::GameObject* lock = LockIcon.Get()) lock->SetActive(false);
  eng::ui::Text* label = TxtLevel.Get();
  if (label) label->text = std::to_string(level);
  auto* image = GetComponent<eng::ui::Image>();
  // The highest level reached is itself open: with MaxLevel 5, slot 5 is unlocked and slot 6
  // locked.
  _isLock = level > GameModels::GetGameData().MaxLevel;
  if (_isLock) {
    if (image) image->sprite = NoPassSprite;
    if (label) label->gameObject()->SetActive(false);
    if (eng::GameObject* lock = LockIcon.Get()) lock->SetActive(true);
    return;
  }
  // Undoes the hiding left by an earlier call that found this slot locked.
  if (label) label->gameObject()->SetActive(true);
  if (image) image->sprite = level == GameModels::CurrentLevel ? CurrentSprite : PassSprite;
}

void LevelSlot::OnPointerClick(eng::ui::PointerEventData&) {
  if (_isLock) return;
  eng::Trace::Emit("level_chosen", {{"level", _level}});
  AdsManager::Instance()->ShowInter();
  GameModels::CurrentLevel = _level;
  eng::SceneManager::LoadScene("MainScene");
}

}  // namespace game
