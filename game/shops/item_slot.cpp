#include "game/shops/item_slot.h"

#include "game/framework/sound_utils.h"
#include "game/popups/handles.h"

namespace game {

void ItemSlot::Active(bool status) { Activate(ActivePanel, status); }
void ItemSlot::Equip(bool status) { Activate(EquipPanel, status); }

void ItemSlot::OnPointerClick(eng::ui::PointerEventData&) {
  SoundUtils::Click();
  Selected();
}

void ItemSlot::ShowItem(const std::string& sprite, bool locked, bool equipped) {
  Activate(EquipPanel, false);
  Activate(LockPanel, false);
  if (eng::ui::Image* icon = Icon.Get()) {
    // An atlas without the sprite still names it, so the renderer can find its picture.
    eng::ui::Sprite s = Atlas.GetSprite(sprite).value_or(eng::ui::Sprite{sprite});
    icon->sprite = s;
  }
  Activate(LockPanel, locked);
  Activate(EquipPanel, equipped);
}

}  // namespace game
