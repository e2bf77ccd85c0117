// DecorSlot: a decoration of the catalogue in the decor showroom.
#pragma once

#include "game/save/decor_config.h"
#include "game/shops/item_slot.h"

namespace game {

class DecorSlot : public ItemSlot {
  ENG_COMPONENT(DecorSlot)
 public:
  DecorSlot() = default;
  DecorSlot(const DecorSlot&) = default;

  /// Shows decoration `c`: icon "cs_" + id, the lock unless owned, the mark when worn.
  void Config(const game::DecorConfig& c);
  /// Config(DecorConfig()) again.
  void Reset() { Config(_c); }
  const game::DecorConfig& DecorConfig() const { return _c; }
  int ItemId() const override { return _configured ? _c.Id : -1; }

 protected:
  void Selected() override;

 private:
  game::DecorConfig _c;
  bool _configured = false;
};

}  // namespace game
