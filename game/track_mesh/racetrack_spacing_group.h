// Sets the interval of the spaced items at or below its object. Groups with the same Index in
// consecutive templates continue one series of items.
#pragma once

#include <memory>

#include "engine/core/component.h"

namespace game {

class RacetrackSpacingGroup : public eng::Behaviour {
  ENG_COMPONENT(RacetrackSpacingGroup)
 public:
  RacetrackSpacingGroup() = default;
  RacetrackSpacingGroup(const RacetrackSpacingGroup&) = default;

  int Index = 0;             // slot, valid 0 to 15
  float SpacingBefore = 10;  // from the start of an interval to its item (path distance)
  float SpacingAfter = 10;   // from the item to the end of the interval

  /// The period of the series.
  float Spacing() const { return SpacingBefore + SpacingAfter; }
  /// A new, unattached group with the same three values.
  std::unique_ptr<RacetrackSpacingGroup> Clone() const {
    auto c = std::make_unique<RacetrackSpacingGroup>();
    c->Index = Index;
    c->SpacingBefore = SpacingBefore;
    c->SpacingAfter = SpacingAfter;
    return c;
  }
};

}  // namespace game
