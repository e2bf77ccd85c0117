// ItemSlot: one entry of a shop's slot row: the item's icon, a lock mark while it is not
// owned, an equipped mark and a selection highlight. A tap selects it (the family's slot type
// says what selecting means); a drag scrolls the row instead.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/sprite.h"
#include "game/framework/mono_base.h"

namespace game {

class ItemSlot : public Tamsel::MonoBase, public eng::ui::IPointerClickHandler {
 public:
  eng::Handle<eng::ui::Image> Icon;
  eng::Handle<eng::GameObject> LockPanel;    // lock mark
  eng::Handle<eng::GameObject> EquipPanel;   // equipped mark; may be empty
  eng::Handle<eng::GameObject> ActivePanel;  // selection highlight; may be empty
  eng::ui::SpriteAtlas Atlas;                // holds the family's icons

  /// The id of the item shown; -1 before the slot is configured.
  virtual int ItemId() const = 0;
  /// Shows or hides the selection highlight.
  void Active(bool status);
  /// Shows or hides the equipped mark.
  void Equip(bool status);

  /// Click sound, then Selected().
  void OnPointerClick(eng::ui::PointerEventData& data) override;

 protected:
  ItemSlot() = default;
  ItemSlot(const ItemSlot&) = default;
  /// Icon `sprite`, the lock mark when `locked`, the equipped mark when `equipped`.
  void ShowItem(const std::string& sprite, bool locked, bool equipped);
  virtual void Selected() = 0;
};

}  // namespace game
