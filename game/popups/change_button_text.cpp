/*
 * Steps a label through AnimationNames, with ValuetoGet holding the index to show next.
 */
#include "game/popups/change_button_text.h"

#include "engine/core/log.h"
#include "engine/ui/graphic.h"

namespace game {

void ChangeButtonText::Start() {
  if (!AnimationNames.empty()) AnimationSelected = AnimationNames[0];
}

void ChangeButtonText::ChangeText() {
  if (AnimationNames.empty()) {
    eng::Log::Warning("ChangeButtonText on '" + gameObject()->name + "': no names to show");
    return;
  }
  // The index is a public field and the list can change, so an index out of range starts over at
  // 0.
  if (ValuetoGet < 0 || ValuetoGet >= static_cast<int>(AnimationNames.size())) ValuetoGet = 0;
  if (auto* label = GetComponentInChildren<eng::ui::Text>(true))
    label->text = AnimationNames[static_cast<size_t>(ValuetoGet)];
  // With three names, 2 is followed by 0.
  ValuetoGet = (ValuetoGet + 1) % static_cast<int>(AnimationNames.size());
}

}  // namespace game
