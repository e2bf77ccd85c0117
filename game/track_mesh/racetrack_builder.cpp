// [Lifecycle] of RacetrackBuilder: the entry points that build and update a track's copies,
// place the curves and compute the per-curve run-time information.
//
// clang-format off
// Index of this file:
// [SECTION] planning and input checks
// [SECTION] build
// [SECTION] update
// [SECTION] templates, curves and run-time information
// clang-format on
#include "game/track_mesh/racetrack_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/track/racetrack_curve.h"
#include "game/track/racetrack_host_services.h"
#include "game/track/racetrack_surface.h"
#include "game/track_mesh/detail/hierarchy.h"
#include "game/track_mesh/detail/host_scope.h"
#include "game/track_mesh/racetrack_mesh_template.h"
#include "game/track_mesh/racetrack_template_copy.h"

namespace game {

// [SECTION] planning and input checks

namespace {

using detail::RuntimeHostScope;

// Looked up afresh on each call, so inside a RuntimeHostScope it gives the run-time services and
// afterwards the caller's again.
IRacetrackHostServices& Host() {
  return RacetrackHostServices::Instance();
}

// The Index read here is the one PositionCurves writes, so Update runs that before it asks for
// curve ranges. A null segment, or one without a curve, gives the fallback.
int IndexOf(const RacetrackSegmentPtr& seg, int fallback) {
  const RacetrackCurve* c = seg ? seg->Curve.Get() : nullptr;
  return c ? c->Index : fallback;
}

// Converting a double outside the int range is undefined, and clamp does not catch NaN, so NaN
// becomes 0 first. For example, 3e9 gives 2147483647.
int Saturate(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

/// The plan, or nothing when planning stopped (the reason is logged).
std::optional<std::vector<RacetrackTemplateCopyParams>> Plan(
    const std::vector<RacetrackCurve*>& curves, const std::shared_ptr<const RacetrackPath>& path,
    RacetrackMeshInfoCache& meshCache, bool removeInternalFaces) {
  RacetrackTemplateCopyPlanner planner =
      RacetrackBuilder::GetTemplateCopyParams(curves, path, meshCache, removeInternalFaces);
  std::vector<RacetrackTemplateCopyParams> records = planner.ToList();
  // Asked only after ToList has drawn the records: the list of a stopped planner is dropped, so
  // callers get a full plan or none.
  if (planner.Stopped()) return std::nullopt;
  return records;
}

// The gate shared by Build and Update, run before either changes the scene. Null curves are
// refused here because CheckTemplates merely skips them, while the later steps dereference every
// curve.
bool CheckInputs(const char* what, const std::vector<RacetrackCurve*>& curves,
                 const std::shared_ptr<const RacetrackPath>& path,
                 RacetrackMeshInfoCache& meshCache) {
  if (!path) {
    eng::Log::Error(std::string("RacetrackBuilder::") + what +
                    ": no path was given; nothing was changed.");
    return false;
  }
  for (RacetrackCurve* c : curves)
    if (!c) {
      eng::Log::Error(std::string("RacetrackBuilder::") + what +
                      ": the curve list holds a missing curve; nothing was changed.");
      return false;
    }
  if (!RacetrackBuilder::CheckTemplates(curves, meshCache)) {
    eng::Log::Error(std::string("RacetrackBuilder::") + what +
                    ": the road was not built; nothing was changed.");
    return false;
  }
  return true;
}

}  // namespace

// [SECTION] build

bool RacetrackBuilder::Build(Racetrack& track, bool generateSecondaryUVs) {
  return Build(track.Curves(), track.Path(), track.transform()->localToWorldMatrix(),
               track.RemoveInternalFaces, generateSecondaryUVs, RacetrackMeshInfoCache::Instance());
}

bool RacetrackBuilder::Build(const std::vector<RacetrackCurve*>& curves,
                             const std::shared_ptr<const RacetrackPath>& path,
                             const eng::Matrix4x4& worldFromTrack, bool removeInternalFaces,
                             bool generateSecondaryUVs, RacetrackMeshInfoCache& meshCache) {
  RuntimeHostScope host;
  if (!CheckInputs("Build", curves, path, meshCache)) return false;
  // Every record is planned before anything is deleted.
  auto records = Plan(curves, path, meshCache, removeInternalFaces);
  if (!records) {
    eng::Log::Error("RacetrackBuilder::Build: the road was not built; nothing was changed.");
    return false;
  }
  PositionCurves(curves, *path);
  // Unlike Update, a build reuses nothing: the old copies go and each record gets a new one.
  DeleteTemplateCopies(curves);
  for (const RacetrackTemplateCopyParams& p : *records)
    CreateMeshTemplateCopy(p, meshCache, generateSecondaryUVs, worldFromTrack);
  return true;
}

// [SECTION] update

bool RacetrackBuilder::Update(Racetrack& track) {
  RacetrackHostServices::SetInstance(&RuntimeRacetrackHostServices::Instance());
  std::string msg;
  bool ok = Update(track.Curves(), track.Path(), track.transform()->localToWorldMatrix(),
                   track.RemoveInternalFaces, RacetrackMeshInfoCache::Instance(), msg);
  // A failed update leaves the message of the last successful one in place.
  if (ok) track.LastUpdateMsg = msg;
  return ok;
}

// Matches each planned record with a copy that already stands, so that warped meshes are kept
// where possible. A copy with both hashes equal is only moved; one that differs in spacing is
// moved and gets new spaced items; a record without a match gets a new copy. Matched copies leave
// the list, so those remaining at the end belong to no record and are destroyed.
bool RacetrackBuilder::Update(const std::vector<RacetrackCurve*>& curves,
                              const std::shared_ptr<const RacetrackPath>& path,
                              const eng::Matrix4x4& worldFromTrack, bool removeInternalFaces,
                              RacetrackMeshInfoCache& meshCache, std::string& msg) {
  RuntimeHostScope host;
  if (!CheckInputs("Update", curves, path, meshCache)) return false;
  auto records = Plan(curves, path, meshCache, removeInternalFaces);
  if (!records) {
    eng::Log::Error("RacetrackBuilder::Update: the road was not updated; nothing was changed.");
    return false;
  }
  // Curves move before the copies are placed: a copy hangs below its curve, so moving the curve
  // later would drag the copy off its segment.
  PositionCurves(curves, *path);

  std::vector<RacetrackTemplateCopy*> existing;
  // Inactive copies and those already queued for destruction are not collected, so they are
  // neither reused nor destroyed below.
  for (RacetrackCurve* c : curves) detail::CollectActive(c->gameObject(), existing);

  int created = 0, kept = 0, spacedOnly = 0;
  for (const RacetrackTemplateCopyParams& p : *records) {
    Hasher h1, h2;
    const std::int32_t hash = p.CalcHash(h1);
    const std::int32_t spacingGroupsHash = p.CalcSpacingGroupsHash(h2);

    // An exact match ends the search at once. The first copy that differs only in its spaced items
    // is remembered and used if no exact one turns up, so an exact copy later in the list still
    // wins.
    auto match = existing.end();
    bool exact = false;
    for (auto it = existing.begin(); it != existing.end(); ++it) {
      RacetrackTemplateCopy* c = *it;
      if (c->Template.Get() != p.Template || c->ParamHash != hash) continue;
      if (c->SpacingGroupsHash == spacingGroupsHash) {
        match = it;
        exact = true;
        break;
      }
      if (match == existing.end()) match = it;
    }

    if (match == existing.end()) {
      // An update asks for no secondary texture coordinates, whereas Build passes on its caller's
      // choice.
      CreateMeshTemplateCopy(p, meshCache, false, worldFromTrack, hash, spacingGroupsHash);
      ++created;
      continue;
    }

    // Equal ParamHash: the warped meshes fit as they are, the copy only moves.
    RacetrackTemplateCopy* c = *match;
    eng::GameObject* go = c->gameObject();
    Host().ObjectChanging(go);
    go->transform()->SetParent(p.Curve->transform(), false);
    const RacetrackPath& section = *p.PathSection.Path;
    // Placed after the reparenting, so the world pose is worked out under the new parent. The
    // temporary segment pointer lives to the end of the statement, which keeps a segment newly
    // made past the path's end alive during the call.
    section.GetSegmentTransform(*section.GetSegmentAtZ(p.PathSection.StartZ), *go->transform());
    CurveRange range = GetCurveRange(p.PathSection);
    // Needed even for an exact match: a curve inserted further up shifts the numbers, so unchanged
    // meshes covering curves 3 to 4 must now say 4 to 5. The progress tracker compares these with
    // its current curve.
    for (RacetrackSurface* s : go->GetComponentsInChildren<RacetrackSurface>(true)) {
      s->StartCurveIndex = range.StartIndex;
      s->EndCurveIndex = range.EndIndex;
    }
    if (exact) {
      ++kept;
    } else {
      // Only the spaced items are replaced, the warped meshes stay. Items already queued for
      // destruction can still be found here and are passed over.
      for (RacetrackSpacedCopy* item : go->GetComponentsInChildren<RacetrackSpacedCopy>(true))
        if (!item->gameObject()->isDestroyQueued()) Host().DestroyObject(item->gameObject());
      CreateMeshTemplateCopySpacedItems(*go, p, worldFromTrack);
      // Without this the next update would compare with the old spacing and make the same items
      // again.
      c->SpacingGroupsHash = spacingGroupsHash;
      ++spacedOnly;
    }
    // One copy serves one record: two identical straights have equal hashes but need two copies.
    existing.erase(match);
  }
  for (RacetrackTemplateCopy* c : existing) Host().DestroyObject(c->gameObject());

  msg = std::to_string(created) + " template copies created, " + std::to_string(kept) +
        " unmodified, " + std::to_string(spacedOnly) + " spaced items only";
  return true;
}

// [SECTION] templates, curves and run-time information

bool RacetrackBuilder::CheckTemplates(const std::vector<RacetrackCurve*>& curves,
                                      RacetrackMeshInfoCache& meshCache) {
  // Failures are gathered instead of returning at the first, so one run logs every curve that
  // cannot be laid.
  bool ok = true;
  for (size_t i = 0; i < curves.size(); ++i) {
    const RacetrackCurve* c = curves[i];
    // A curve that names no template is valid and has nothing to check.
    if (!c || c->Template.empty()) continue;
    RacetrackMeshTemplate* t = TemplateOf(*c);
    if (!t) {
      eng::Log::Error("Curve '" + c->gameObject()->name + "' (" + std::to_string(i) +
                      ") names the template '" + c->Template +
                      "', which does not exist or has no RacetrackMeshTemplate on its root.");
      ok = false;
      continue;
    }
    auto info = meshCache.GetTemplateInfo(t);
    if (!info || !info->CanBeLaid()) {
      std::string problem =
          info && !info->Problem.empty()
              ? info->Problem
              : "RacetrackMeshTemplate '" + t->gameObject()->name + "' has zero length.";
      eng::Log::Error(problem + " Curve '" + c->gameObject()->name + "' (" + std::to_string(i) +
                      ") cannot be laid with it.");
      ok = false;
    }
  }
  return ok;
}

// Walks the curves with the running distance s, the summed Length of those before, and puts each
// at the start of the segment containing s. With segments of 0.25 and curves of 10 and 5, the
// second curve goes to segment 40 and a third to segment 60. The path must come from these same
// curves, since building it writes the Bezier lengths added up here.
void RacetrackBuilder::PositionCurves(const std::vector<RacetrackCurve*>& curves,
                                      const RacetrackPath& path) {
  IRacetrackHostServices& host = Host();
  float s = 0.0f;
  for (size_t i = 0; i < curves.size(); ++i) {
    RacetrackCurve* curve = curves[i];
    RacetrackSegmentPtr seg = path.GetSegment(path.SegmentIndexAtZ(s));
    host.ObjectChanging(curve->transform());
    path.GetSegmentTransform(*seg, *curve->transform());
    host.ObjectChanging(curve);
    curve->Index = static_cast<int>(i);
    s += curve->Length;
  }
}

void RacetrackBuilder::CalculateRuntimeInfo(Racetrack& track) {
  Host().ObjectChanging(&track);
  track.CurveInfos = CalculateRuntimeInfo(track.Curves(), *track.Path(), track.RespawnZOffset,
                                          track.RespawnHeight);
}

// Gives one entry per curve in list order, which the progress tracker relies on when it indexes
// them by curve number. Positions, normals and rotations are in track space; the tracker applies
// the track's transform itself.
std::vector<CurveRuntimeInfo> RacetrackBuilder::CalculateRuntimeInfo(
    const std::vector<RacetrackCurve*>& curves, const RacetrackPath& path, float respawnZOffset,
    float respawnHeight) {
  const float L = path.Params().SegmentLength;
  std::vector<CurveRuntimeInfo> out;
  out.reserve(curves.size());
  float s = 0.0f;
  for (const RacetrackCurve* curve : curves) {
    // Held as long long because the indices may be saturated at the int limits, where first + last
    // would overflow an int.
    const long long first = path.SegmentIndexAtZ(s);
    const long long last = path.SegmentIndexAtZ(s + curve->Length);
    const int mid = Saturate(static_cast<double>((first + last) / 2));
    // The respawn segment lies the offset past the curve's start, rounded up, but no further than
    // the middle. With segments of 0.25, a curve from 10 to 20 has first 40, last 80 and mid 60:
    // an offset of 3 gives segment 52, while 10 would give 80 and is held at 60.
    const int r = std::min(
        Saturate(static_cast<double>(first) + std::ceil(static_cast<double>(respawnZOffset / L))),
        mid);

    CurveRuntimeInfo info;
    info.IsJump = curve->IsJump;
    info.CanRespawn = curve->CanRespawn;
    info.zOffset = s;
    // The road's up at the middle stands for the whole curve; the tracker casts its ray against
    // this direction.
    info.Normal = eng::MultiplyVector(path.GetSegment(mid)->GetSegmentToTrack(0.0f), eng::vec3::up);
    const eng::Matrix4x4 m = path.GetSegment(r)->GetSegmentToTrack(0.0f);
    // The height is measured along the segment's own up, so on a banked road the point is lifted
    // square to the surface, not straight up.
    info.RespawnPosition = eng::MultiplyPoint3x4(m, eng::Vector3(0.0f, respawnHeight, 0.0f));
    info.RespawnRotation =
        eng::LookRotation(eng::Normalized(eng::MultiplyVector(m, eng::vec3::forward)),
                          eng::Normalized(eng::MultiplyVector(m, eng::vec3::up)));
    out.push_back(info);
    s += curve->Length;
  }
  return out;
}

// Both ends are inclusive, as RacetrackSurface expects. An end segment without a curve repeats the
// start index, so the range then covers a single curve; a missing path gives the default range.
RacetrackBuilder::CurveRange RacetrackBuilder::GetCurveRange(const RacetrackPathSection& p) {
  CurveRange range;
  if (!p.Path) return range;
  range.StartIndex = IndexOf(p.Path->GetSegmentAtZ(p.StartZ), 0);
  range.EndIndex = IndexOf(p.Path->GetSegmentAtZ(p.EndZ), range.StartIndex);
  return range;
}

// Registers the calculation with the host services, through which it can be run without calling
// the builder directly. The lambda captures nothing, so it depends on no builder object staying
// alive.
void RacetrackBuilder::InstallRuntimeInfoCalculator() {
  RacetrackHostServices::SetRuntimeInfoCalculator(
      [](Racetrack& track) { CalculateRuntimeInfo(track); });
}

}  // namespace game
