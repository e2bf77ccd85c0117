/*
 * Steps through choices that a subclass defines; Show only previews, while Choose also applies.
 */
#include "game/popups/setting_chooser_slot.h"

namespace game {

void SettingChooserSlot::Show() {
  _index = Current();
  if (_index < 0 || _index >= Count()) _index = 0;
  Preview();
}

void SettingChooserSlot::Choose(int index) {
  _index = index;
  Preview();
  Apply(_index);
}

void SettingChooserSlot::OnClickNext() {
  Choose((_index + 1) % Count());
}

void SettingChooserSlot::OnClickPrev() {
  // Adding Count() first keeps the sum from going negative: from 0 of 3, (0 + 3 - 1) % 3 is 2.
  Choose((_index + Count() - 1) % Count());
}

}  // namespace game
