// [Planning] of RacetrackBuilder: which template copies go where (the planner does the walk).
#include "engine/core/game_object.h"
#include "game/track/racetrack_curve.h"
#include "game/track_mesh/detail/hierarchy.h"
#include "game/track_mesh/racetrack_builder.h"
#include "game/track_mesh/racetrack_mesh_template.h"
#include "game/track_mesh/racetrack_spacing_group.h"

namespace game {

RacetrackTemplateCopyPlanner RacetrackBuilder::GetTemplateCopyParams(
    const std::vector<RacetrackCurve*>& curves, const std::shared_ptr<const RacetrackPath>& path,
    RacetrackMeshInfoCache& meshCache, bool removeInternalFaces) {
  return RacetrackTemplateCopyPlanner(curves, path, meshCache, removeInternalFaces);
}

// Recomputes which spacing groups are active: every flag is cleared, then set again for the groups
// found under the template's object. With a null template all groups end up inactive, but their
// spacings and ZOffset keep the old values.
void RacetrackBuilder::ActivateTemplateSpacingGroups(const RacetrackMeshTemplate* meshTemplate,
                                                     RacetrackSpacingGroupStates& spacingGroups,
                                                     float meshZOffset, float segmentLength) {
  std::array<bool, MaxSpacingGroups> wasActive{};
  for (int i = 0; i < MaxSpacingGroups; ++i) {
    wasActive[i] = spacingGroups[i].IsActive;
    spacingGroups[i].IsActive = false;
  }
  if (!meshTemplate) return;
  for (const RacetrackSpacingGroup* g :
       detail::CollectActive<RacetrackSpacingGroup>(meshTemplate->gameObject())) {
    // Index is tested first because it is used as a subscript below. A group whose Spacing() is
    // less than segmentLength stays inactive.
    if (g->Index < 0 || g->Index >= MaxSpacingGroups || g->Spacing() < segmentLength) continue;
    RacetrackSpacingGroupState& s = spacingGroups[g->Index];
    s.IsActive = true;
    s.SpacingBefore = g->SpacingBefore;
    s.SpacingAfter = g->SpacingAfter;
    // Only a group that was inactive before this call starts at meshZOffset. One that was already
    // active keeps its ZOffset, so its spacing carries on across a change of template.
    if (!wasActive[g->Index]) s.ZOffset = meshZOffset;
  }
}

RacetrackMeshTemplate* RacetrackBuilder::TemplateOf(const RacetrackCurve& curve) {
  eng::GameObject* go = curve.ResolveTemplate();
  return go ? go->GetComponent<RacetrackMeshTemplate>() : nullptr;
}

}  // namespace game
