/*
 * Hashes a planned copy twice, once for its warped meshes and once for its spaced items, so that
 * either can be compared on its own.
 */
#include "game/track_mesh/racetrack_template_copy_params.h"

namespace game {

std::int32_t RacetrackTemplateCopyParams::CalcHash(Hasher& hash) const {
  hash.RoundedFloat(ZScale).Bool(RemoveStartFaces).Bool(RemoveEndFaces);
  if (PathSection.Path) PathSection.CalcHash(hash);
  return hash.Hash();
}

std::int32_t RacetrackTemplateCopyParams::CalcSpacingGroupsHash(Hasher& hash) const {
  for (const RacetrackSpacingGroupState& s : SpacingGroupStates) {
    // Inactive slots mix a value too, so the slot a series sits in counts.
    if (s.IsActive)
      hash.Float(s.SpacingBefore)
          .Float(s.SpacingAfter)
          .RoundedFloat(s.ZOffset - PathSection.StartZ);
    else
      hash.Int(0);
  }
  return hash.Hash();
}

}  // namespace game
