// PopupMap: the level map. Every level in a vertical scroll view, locked beyond the highest
// unlocked one, which is centred 0.1 s after opening; tapping an unlocked level plays it.
#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/scroll_rect.h"
#include "game/framework/singleton_game.h"
#include "game/popups/level_slot.h"
#include "game/popups/popup_base.h"

namespace game {

class PopupMap : public Tamsel::SingletonGame<PopupMap> {
  ENG_COMPONENT(PopupMap)
 public:
  static constexpr float ScrollDelay = 0.1f;  // seconds before the list centres

  eng::Handle<game::PopupBase> PopupBase;
  eng::Handle<eng::Transform> Parent;  // the level slots lie under it
  eng::Handle<eng::ui::ScrollRect> Scroll;
  std::vector<eng::Handle<LevelSlot>> Slots;  // slot i is level i + 1; from Parent when empty
  std::vector<eng::Handle<eng::GameObject>> HideList;  // hidden while open

  void Show();
  /// Shows every slot as the record has it and centres the highest unlocked level.
  void Init();
  void Hide();

 private:
  eng::Routine ScrollRoutine();
};

}  // namespace game
