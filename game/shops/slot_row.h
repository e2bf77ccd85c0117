// The slot rows of the shops: find a slot by item id, clear every highlight or equipped
// mark, and move the equipped mark. One set of helpers for the three shops' rows.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace game::slot_row {

template <class Slot>
Slot* SlotOf(const std::vector<eng::Handle<Slot>>& slots, int id) {
  for (const auto& h : slots)
    if (Slot* s = h.Get(); s && s->ItemId() == id) return s;
  return nullptr;
}

template <class Slot>
void HideAllActive(const std::vector<eng::Handle<Slot>>& slots) {
  for (const auto& h : slots)
    if (Slot* s = h.Get()) s->Active(false);
}

template <class Slot>
void UnEquipAll(const std::vector<eng::Handle<Slot>>& slots) {
  for (const auto& h : slots)
    if (Slot* s = h.Get()) s->Equip(false);
}

/// The highlight on the slot of `id` only.
template <class Slot>
void Select(const std::vector<eng::Handle<Slot>>& slots, int id) {
  HideAllActive(slots);
  if (Slot* s = SlotOf(slots, id)) s->Active(true);
}

/// The equipped mark on the slot of `id` only.
template <class Slot>
void MarkEquipped(const std::vector<eng::Handle<Slot>>& slots, int id) {
  UnEquipAll(slots);
  if (Slot* s = SlotOf(slots, id)) s->Equip(true);
}

}  // namespace game::slot_row
