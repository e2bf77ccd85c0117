/*
 * Fills the level map and scrolls it to the player's progress. Init gathers the slots, numbers
 * them and starts a delayed scroll; Show and Hide also switch the HideList objects off and back
 * on.
 */
#include "game/popups/popup_map.h"

#include <algorithm>

#include "game/popups/popup_parts.h"
#include "game/save/game_models.h"

namespace game {

void PopupMap::Show() {
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  Init();
  popup_parts::SetActive(HideList, false);
}

void PopupMap::Init() {
  // Dead handles go first, so the loop below can dereference every slot, and a list left empty is
  // gathered again from Parent.
  std::erase_if(Slots, [](const eng::Handle<LevelSlot>& s) { return !s; });
  if (Slots.empty())
    if (eng::Transform* parent = Parent.Get())
      for (LevelSlot* slot : parent->gameObject()->GetComponentsInChildren<LevelSlot>(true))
        Slots.emplace_back(slot);
  for (std::size_t i = 0; i < Slots.size(); ++i) Slots[i]->Config(static_cast<int>(i) + 1);
  StopAllRoutines();
  StartRoutine(ScrollRoutine());
}

eng::Routine PopupMap::ScrollRoutine() {
  co_await eng::Wait(ScrollDelay);
  eng::ui::ScrollRect* scroll = Scroll.Get();
  if (!scroll || Slots.empty()) co_return;
  const int last = static_cast<int>(Slots.size()) - 1;
  // Levels count from 1 and slots from 0: MaxLevel 7 gives index 6. The clamp keeps 0, or a level
  // beyond the last slot, inside the list.
  const int index = std::clamp(GameModels::GetGameData().MaxLevel - 1, 0, last);
  auto* rect = Slots[index]->GetComponent<eng::ui::RectTransform>();
  if (!rect) co_return;
  scroll->StopMovement();
  scroll->SetVerticalNormalizedPosition(scroll->NormalizedPositionToCenter(rect, 1));
}

void PopupMap::Hide() {
  popup_parts::SetActive(HideList, true);
  if (game::PopupBase* base = PopupBase.Get()) base->Hide();
}

}  // namespace game
