// [Production] of RacetrackBuilder: turning a planned record into a copy under its curve, with
// warped render and collision meshes and the spaced items of its series.
//
// clang-format off
// Index of this file:
// [SECTION] mesh warping
// [SECTION] spaced items
// [SECTION] copies
// [SECTION] deletion
// clang-format on
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "game/track/racetrack_curve.h"
#include "game/track/racetrack_host_services.h"
#include "game/track/racetrack_surface.h"
#include "game/track/racetrack_util.h"
#include "game/track_mesh/detail/hierarchy.h"
#include "game/track_mesh/detail/host_scope.h"
#include "game/track_mesh/detail/series.h"
#include "game/track_mesh/racetrack_builder.h"
#include "game/track_mesh/racetrack_continuous.h"
#include "game/track_mesh/racetrack_mesh_template.h"
#include "game/track_mesh/racetrack_spaced.h"
#include "game/track_mesh/racetrack_spacing_group.h"
#include "game/track_mesh/racetrack_template_copy.h"
#include "game/track_mesh/racetrack_uv_generator.h"

namespace game {

// [SECTION] mesh warping

namespace {

IRacetrackHostServices& Host() {
  return RacetrackHostServices::Instance();
}

// A null segment, or one whose curve reference is empty, yields the fallback, so the callers need
// no null check of their own.
int CurveIndexOf(const RacetrackSegmentPtr& seg, int fallback) {
  const RacetrackCurve* c = seg ? seg->Curve.Get() : nullptr;
  return c ? c->Index : fallback;
}

/// Template space from the space of a mesh-holding object inside a subtree clone. Render and
/// collision meshes of one object go through this same matrix, so a vertex on a copy's end
/// seam lands on the same side of it in both.
eng::Matrix4x4 TemplateFromMesh(const eng::Matrix4x4& templateFromSubtree,
                                const eng::GameObject& clone, const eng::GameObject& meshObject) {
  // Read right to left: from the mesh object up to the clone's root, then from the subtree to
  // template space. The second matrix was measured on the template's own subtree and fits the
  // clone because both roots stand for the same space.
  return templateFromSubtree * RacetrackUtil::GetAncestorFromDescendentMatrix(clone, meshObject);
}

/// Warps the render meshes of one continuous subtree clone; the first gets the surface marker.
void WarpRenderMeshes(const RacetrackTemplateCopyParams& p, RacetrackMeshInfoCache& meshCache,
                      bool generateSecondaryUVs, const eng::Matrix4x4& worldFromTrack,
                      const RacetrackContinuous& subtree, eng::GameObject& clone,
                      const eng::Matrix4x4& templateFromSubtree,
                      const RacetrackBuilder::Ranges& subtreeRanges,
                      const RacetrackSegmentPtr& startSeg) {
  const RacetrackPath& path = *p.PathSection.Path;
  bool first = true;
  for (eng::MeshFilter* filter : detail::CollectActive<eng::MeshFilter>(&clone)) {
    std::shared_ptr<eng::Mesh> source = filter->sharedMesh;  // still the template's mesh
    if (!source) continue;
    // Looked up by the template's mesh, before the filter is given its clone. The warp reads
    // vertex data from here, so keying on the clone would give each copy an entry of its own.
    auto vertexInfo = meshCache.GetMeshVertexInfo(source);
    // The template and its other copies still share the source mesh, so bending it in place would
    // deform them all.
    std::shared_ptr<eng::Mesh> mesh = RacetrackBuilder::CloneMesh(*source);
    filter->sharedMesh = mesh;
    std::vector<RacetrackUVGenerator*> generators = filter->GetComponents<RacetrackUVGenerator>();
    // The filter's worldToLocalMatrix is read at this moment, and the bent vertices are stored
    // relative to it. The clone must therefore be parented and placed before this call; moving it
    // afterwards moves the road with it.
    RacetrackBuilder::WarpMeshToCurves(
        *mesh, *p.TemplateInfo, *vertexInfo, p.PathSection, p.ZScale,
        TemplateFromMesh(templateFromSubtree, clone, *filter->gameObject()),
        filter->transform()->worldToLocalMatrix(), worldFromTrack,
        RacetrackBuilder::GetWidenRangeForMesh(*p.Template, subtree, clone, *filter,
                                               &subtreeRanges),
        false,
        generators, p.RemoveStartFaces, p.RemoveEndFaces, subtree.InternalFaceZThreshold);
    // Comes after the warp so that the UV set is generated from the bent geometry, not from the
    // template's straight shape.
    if (generateSecondaryUVs) detail::RuntimeHostScope::Caller().GenerateSecondaryUVSet(mesh.get());
    // Cleared only once a filter with a mesh has been handled, so a filter skipped for lack of a
    // mesh does not use up the surface marker.
    if (first) {
      auto* surface = filter->gameObject()->AddComponent<RacetrackSurface>();
      surface->StartCurveIndex = CurveIndexOf(startSeg, p.Curve->Index);
      // Looked up just short of the end, since EndZ itself may be where the next curve begins: a
      // section ending at 50 is looked up at about 49.99999. With no curve there, the surface is
      // taken to end on the curve it starts on.
      surface->EndCurveIndex =
          CurveIndexOf(path.GetSegmentAtZ(p.PathSection.EndZ - 0.00001f), surface->StartCurveIndex);
      first = false;
    }
  }
}

/// Warps the collision meshes of one continuous subtree clone and marks them as road.
void WarpCollisionMeshes(const RacetrackTemplateCopyParams& p, const eng::Matrix4x4& worldFromTrack,
                         const RacetrackContinuous& subtree, eng::GameObject& clone,
                         const eng::Matrix4x4& templateFromSubtree,
                         const RacetrackBuilder::Ranges& subtreeRanges) {
  for (eng::MeshCollider* collider : detail::CollectActive<eng::MeshCollider>(&clone)) {
    // Vertices and triangles are both read from the collider's present mesh before SetMesh
    // replaces it. The triangle list is passed on unchanged, so the warped vertices must keep the
    // count and order of the source.
    const eng::CollisionMesh* source = collider->mesh();
    if (!source) continue;  // no mesh: left alone
    // Collider arrays are read in place, so their template data needs no cache entry, and the
    // warped vertices go straight to the collider.
    collider->SetMesh(
        RacetrackBuilder::WarpCollisionVertices(
            source->vertices, *p.TemplateInfo, p.PathSection, p.ZScale,
            TemplateFromMesh(templateFromSubtree, clone, *collider->gameObject()),
            collider->transform()->worldToLocalMatrix(), worldFromTrack,
            RacetrackBuilder::GetWidenRangeForMesh(*p.Template, subtree, clone, *collider,
                                                   &subtreeRanges),
            clone.name + " collision"),
        source->triangles);
    // Untagged pieces are the road; a piece tagged in the template ("PlatformFast",
    // "AreaDeath") keeps its tag.
    std::string& tag = collider->gameObject()->tag;
    if (tag.empty() || tag == "Untagged") tag = RacetrackBuilder::kRoadTag;
  }
}

// [SECTION] spaced items

void PlaceSpacedItem(eng::GameObject& templateCopy, const RacetrackTemplateCopyParams& p,
                     const eng::Matrix4x4& worldFromTrack, const RacetrackSpaced& s,
                     const RacetrackBuilder::Ranges& widen, int index,
                     const RacetrackSegment& segment, float segZ) {
  eng::GameObject* item = eng::Instantiate(s.gameObject(), templateCopy.transform(), false);
  if (!item) return;
  item->name = s.gameObject()->name + " Spacing group " + std::to_string(index);
  item->AddComponent<RacetrackSpacedCopy>()->SpacingGroupIndex = index;

  eng::Matrix4x4 m = p.Template->GetTemplateFromSubtreeMatrix(s);
  if (s.ApplyWidening) {
    // Column 3 holds the item's position in template space. Widening moves only that position and
    // never stretches the item, unlike the warped meshes. With x = 4 widened to 6, the translation
    // adds 2 along template X; being multiplied on the left, it ignores the item's own rotation.
    float x = m[3].x;
    float widened = widen.Apply(x, segment.GetWidening(segZ));
    if (widened != x)
      m = glm::translate(eng::Matrix4x4(1.0f), eng::Vector3(widened - x, 0.0f, 0.0f)) * m;
  }
  // Must follow the widening, which works in template space; from here on the matrix maps the item
  // into track space.
  m = segment.GetSegmentToTrack(segZ) * m;
  // Stands the item upright but keeps its heading and scale. The Y axis becomes track up, X is
  // rebuilt as up cross Z, and Z as X cross up, each given back its old length. An unscaled item
  // pitched so that Z is (0, -0.5, 0.87) ends with X (1, 0, 0) and Z (0, 0, 1). The position
  // column is untouched. Up is the track's, because worldFromTrack is applied later.
  if (s.IsVertical) {
    eng::Vector3 x(m[0]), y(m[1]), z(m[2]);
    eng::Vector3 y2 = eng::vec3::up * eng::Magnitude(y);
    eng::Vector3 x2 = eng::Normalized(eng::Cross(y2, z)) * eng::Magnitude(x);
    eng::Vector3 z2 = eng::Normalized(eng::Cross(x2, y2)) * eng::Magnitude(z);
    m[0] = eng::Vector4(x2, 0.0f);
    m[1] = eng::Vector4(y2, 0.0f);
    m[2] = eng::Vector4(z2, 0.0f);
  }
  // Read right to left: item to track, track to world, world to the copy root. The result is
  // relative to the root because the root is the item's parent.
  eng::Matrix4x4 local = templateCopy.transform()->worldToLocalMatrix() * worldFromTrack * m;
  eng::Transform* t = item->transform();
  t->SetLocalPositionAndRotation(eng::GetPosition(local), eng::GetRotation(local));
  t->SetLocalScale(eng::GetLossyScale(local));
}

}  // namespace

// [SECTION] copies

eng::GameObject* RacetrackBuilder::CreateMeshTemplateCopy(const RacetrackTemplateCopyParams& p,
                                                          RacetrackMeshInfoCache& meshCache,
                                                          bool generateSecondaryUVs,
                                                          const eng::Matrix4x4& worldFromTrack) {
  // Each hash gets its own hasher, so neither takes in what was fed to the other.
  Hasher h1, h2;
  std::int32_t hash = p.CalcHash(h1);
  std::int32_t spacingGroupsHash = p.CalcSpacingGroupsHash(h2);
  return CreateMeshTemplateCopy(p, meshCache, generateSecondaryUVs, worldFromTrack, hash,
                                spacingGroupsHash);
}

// Creates and places the root, then clones, places and warps each continuous subtree, and adds the
// spaced items last. The two hashes are stored as given and not checked against the record, so a
// caller must pass the values that CalcHash and CalcSpacingGroupsHash give for this same record;
// otherwise a later comparison would misjudge whether the copy is up to date.
eng::GameObject* RacetrackBuilder::CreateMeshTemplateCopy(const RacetrackTemplateCopyParams& p,
                                                          RacetrackMeshInfoCache& meshCache,
                                                          bool generateSecondaryUVs,
                                                          const eng::Matrix4x4& worldFromTrack,
                                                          std::int32_t hash,
                                                          std::int32_t spacingGroupsHash) {
  // Checked before any object exists, so a refused record leaves nothing to clean up. The warping
  // helpers dereference these pointers without testing them and rely on this check.
  if (!p.Curve || !p.Template || !p.TemplateInfo || !p.PathSection.Path) {
    eng::Log::Error(
        "RacetrackBuilder::CreateMeshTemplateCopy: the record lacks its curve, template or path; "
        "no copy made");
    return nullptr;
  }
  const RacetrackPath& path = *p.PathSection.Path;
  RacetrackSegmentPtr startSeg = path.GetSegmentAtZ(p.PathSection.StartZ);

  eng::GameObject* root = p.Curve->gameObject()->CreateChild(p.Curve->gameObject()->name + " > " +
                                                             p.Template->gameObject()->name);
  Host().ObjectCreated(root);
  path.GetSegmentTransform(*startSeg, *root->transform());
  // This component is also what DeleteTemplateCopies searches for; a root without it would not be
  // found and removed.
  auto* copy = root->AddComponent<RacetrackTemplateCopy>();
  copy->Template = p.Template;
  copy->ParamHash = hash;
  copy->SpacingGroupsHash = spacingGroupsHash;

  for (RacetrackContinuous* subtree : p.Template->FindSubtrees<RacetrackContinuous>()) {
    eng::GameObject* clone = eng::Instantiate(subtree->gameObject(), root->transform(), false);
    if (!clone) continue;
    clone->name = subtree->gameObject()->name + " Continuous";
    // Has to happen before the two warp calls, which read the transforms of the objects inside the
    // clone.
    path.GetSegmentTransform(*startSeg, *clone->transform());
    // Taken once per subtree and shared by the render and collision warps, so that both place
    // their vertices by the same matrix.
    const eng::Matrix4x4 templateFromSubtree = p.Template->GetTemplateFromSubtreeMatrix(*subtree);
    const Ranges subtreeRanges = GetWidenRangeForSubtree(*p.Template, *subtree);
    WarpRenderMeshes(p, meshCache, generateSecondaryUVs, worldFromTrack, *subtree, *clone,
                     templateFromSubtree, subtreeRanges, startSeg);
    WarpCollisionMeshes(p, worldFromTrack, *subtree, *clone, templateFromSubtree, subtreeRanges);
  }
  CreateMeshTemplateCopySpacedItems(*root, p, worldFromTrack);
  return root;
}

// Only adds items: those already under the root stay, so a caller replacing them must remove them
// first. A spaced component with an unusable group is logged and skipped, and the others are still
// placed.
void RacetrackBuilder::CreateMeshTemplateCopySpacedItems(eng::GameObject& templateCopy,
                                                         const RacetrackTemplateCopyParams& p,
                                                         const eng::Matrix4x4& worldFromTrack) {
  if (!p.Template || !p.PathSection.Path) return;
  const RacetrackPath& path = *p.PathSection.Path;
  const std::string& templateName = p.Template->gameObject()->name;
  for (RacetrackSpaced* s : p.Template->FindSubtrees<RacetrackSpaced>()) {
    const std::string& itemName = s->gameObject()->name;
    auto* group = s->gameObject()->GetComponentInParent<RacetrackSpacingGroup>();
    if (!group) {
      eng::Log::Error("Cannot find spacing group for spaced template component: " + itemName);
      continue;
    }
    const int index = group->Index;
    // Must come before the index is used to read SpacingGroupStates below.
    if (index < 0 || index >= MaxSpacingGroups) {
      eng::Log::Error("Invalid spacing group " + std::to_string(index) +
                      " found in template: " + templateName);
      continue;
    }
    // A spacing equal to the segment length is accepted. With segments of 1, a spacing of 0.5 is
    // refused.
    if (group->Spacing() < path.Params().SegmentLength) {
      eng::Log::Error("Spacing too small in spacing group, in template: " + templateName);
      continue;
    }
    const RacetrackSpacingGroupState& state = p.SpacingGroupStates[index];
    if (!state.IsActive) {
      // Its group was not seen when the series were set up (an inactive object, typically),
      // so there is no interval to place it by.
      eng::Log::Warning("Spaced item '" + itemName + "' in template '" + templateName +
                        "': spacing group " + std::to_string(index) +
                        " is not active in this copy (is its object inactive?); "
                        "the item is not placed.");
      continue;
    }
    const float spacing = state.Spacing();
    // The same for every item of the series.
    const Ranges widen = s->ApplyWidening ? GetWidenRangeForSubtree(*p.Template, *s) : Ranges::zero;
    // Here a marks the start of one interval, and the item stands SpacingBefore further on. If a
    // is 20 after the advance, with SpacingBefore 2, spacing 10 and endZ 50, items are tried at
    // 22, 32 and 42; 52 ends the loop.
    float a = state.ZOffset;
    detail::AdvanceSeries(a, state.SpacingBefore, spacing, p.PathSection.StartZ);
    float endZ = p.PathSection.EndZ;
    // On a looping path the stretch beyond the total length is the start of the track again, so
    // items stop at the seam. With a length of 100, a section from 95 to 105 places items only
    // below 100. Other overrun options keep the full section.
    if (endZ > path.TotalLength() && path.Params().Overrun == RacetrackMeshOverrunOption::Loop)
      endZ = path.TotalLength();
    int placed = 0;
    // The end is exclusive: an item falling exactly on endZ is not placed by this copy.
    for (float b = a + state.SpacingBefore; b < endZ; b = a + state.SpacingBefore) {
      // Counts positions tried, including those the angle test rejects. The 10001st raises the
      // error and ends this item's series only; the next spaced component starts from zero.
      if (++placed > kMaxSpacedItemsPerCopy) {
        eng::Log::Error("Spaced item '" + itemName + "' in template '" + templateName +
                        "': more than " + std::to_string(kMaxSpacedItemsPerCopy) +
                        " items in one copy; the rest are not placed.");
        break;
      }
      float segZ = 0.0f;
      RacetrackSegmentPtr segment = path.GetSegmentAndOffset(b, segZ);
      // The limits apply to the size of the angle, so a MaxXAngle of 20 admits -20 to 20. A
      // rejected position is left empty and the series still advances, so later items keep their
      // places.
      if (std::fabs(RacetrackUtil::LocalAngle(segment->Direction.x)) <= s->MaxXAngle &&
          std::fabs(RacetrackUtil::LocalAngle(segment->Direction.z)) <= s->MaxZAngle)
        PlaceSpacedItem(templateCopy, p, worldFromTrack, *s, widen, index, *segment, segZ);
      // Stops the loop when adding the spacing no longer moves a forward. That happens with a zero
      // spacing, or when a is so large that the sum rounds back: 16777216 + 1 is still 16777216 in
      // a float. Written as a negated test so that NaN also stops it.
      float next = a + spacing;
      if (!(next > a)) break;
      a = next;
    }
  }
}

// [SECTION] deletion

void RacetrackBuilder::DeleteTemplateCopies(const std::vector<RacetrackCurve*>& curves) {
  for (RacetrackCurve* curve : curves) {
    if (!curve) continue;
    // Only objects carrying the copy component are destroyed, so other children of the curve
    // remain. The host that was told of each root's creation also carries out its removal.
    for (RacetrackTemplateCopy* copy :
         detail::CollectActive<RacetrackTemplateCopy>(curve->gameObject()))
      Host().DestroyObject(copy->gameObject());
  }
}

}  // namespace game
