// LevelSlot: one level of the map. An unlocked level shows its number (with the current
// level's image for the level being played) and starts on a tap; a locked one shows a lock
// and ignores taps.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/sprite.h"
#include "game/framework/mono_base.h"

namespace game {

class LevelSlot : public Tamsel::MonoBase, public eng::ui::IPointerClickHandler {
  ENG_COMPONENT(LevelSlot)
 public:
  eng::Handle<eng::ui::Text> TxtLevel;  // the level number
  eng::Handle<eng::GameObject> LockIcon;
  eng::ui::Sprite NoPassSprite;   // a locked level
  eng::ui::Sprite PassSprite;     // an unlocked level
  eng::ui::Sprite CurrentSprite;  // the level being played

  /// Shows level `level` as the save record has it.
  void Config(int level);
  /// Unlocked: an interstitial, then the level starts. Locked: nothing.
  void OnPointerClick(eng::ui::PointerEventData& data) override;

  int Level() const { return _level; }
  bool IsLock() const { return _isLock; }

 private:
  bool _isLock = true;
  int _level = 0;
};

}  // namespace game
