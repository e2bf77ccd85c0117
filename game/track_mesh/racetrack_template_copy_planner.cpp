// The copy planner (racetrack_template_copy_planner.h), one curve and one copy at a time.
//
// clang-format off
// Index of this file:
// [SECTION] state
// [SECTION] templates
// [SECTION] copies
// clang-format on
#include "game/track_mesh/racetrack_template_copy_planner.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/track/racetrack_curve.h"
#include "game/track_mesh/detail/series.h"
#include "game/track_mesh/racetrack_builder.h"
#include "game/track_mesh/racetrack_mesh_template.h"

namespace game {

namespace {

std::string Describe(const RacetrackMeshTemplate* t) {
  return t ? "'" + t->gameObject()->name + "'" : "(none)";
}

}  // namespace

// [SECTION] state

RacetrackTemplateCopyPlanner::RacetrackTemplateCopyPlanner(
    std::vector<RacetrackCurve*> curvesIn, std::shared_ptr<const RacetrackPath> pathIn,
    RacetrackMeshInfoCache& cache, bool removeFaces)
    : curves(std::move(curvesIn)),
      path(std::move(pathIn)),
      meshCache(cache),
      removeInternalFaces(removeFaces),
      segmentLength(path ? path->Params().SegmentLength : 0.0f) {
  templates.reserve(curves.size());
  for (RacetrackCurve* c : curves)
    templates.push_back(c ? RacetrackBuilder::TemplateOf(*c) : nullptr);
  if (!path) finished = true;
  for (RacetrackCurve* c : curves)
    if (!c) finished = true;
}

void RacetrackTemplateCopyPlanner::Reset() {
  curveIndex = 0;
  currentTemplate = nullptr;
  templateInfo.reset();
  templateUsable = false;
  spacingGroups = {};
  meshZOffset = D = 0.0f;
  inRun = inCurve = pending = false;
  copies = 0;
  // Repeats the constructor's test, since finished is set again here and begin() goes through this
  // method: with a null path or curve the plan must stay empty.
  bool broken = !path;
  for (RacetrackCurve* c : curves) broken = broken || !c;
  finished = broken;
  stopped = false;
}

std::vector<RacetrackTemplateCopyParams> RacetrackTemplateCopyPlanner::ToList() {
  std::vector<RacetrackTemplateCopyParams> out;
  // Iterating calls begin(), which resets the planner. Iterators keep no position of their own, so
  // this also restarts an enumeration already under way.
  for (const RacetrackTemplateCopyParams& p : *this) out.push_back(p);
  return out;
}

void RacetrackTemplateCopyPlanner::Stop(const std::string& why) {
  eng::Log::Error("Racetrack template copies: " + why + " Planning stopped.");
  finished = true;
  stopped = true;
}

// [SECTION] templates

std::shared_ptr<const RacetrackMeshInfoCache::TemplateInfo> RacetrackTemplateCopyPlanner::InfoOf(
    const RacetrackMeshTemplate* t) {
  auto info = meshCache.GetTemplateInfo(t);
  // The insert comes last, so only unusable templates enter the set. Reset() leaves the set alone,
  // so each is logged once per planner, however often the plan is enumerated.
  if (t && (!info || !info->CanBeLaid()) && reported.insert(t).second) {
    std::string problem = info && !info->Problem.empty()
                              ? info->Problem
                              : "RacetrackMeshTemplate " + Describe(t) + " has zero length.";
    eng::Log::Error(problem + " Its curves get no copies.");
  }
  return info;
}

bool RacetrackTemplateCopyPlanner::NamesUnusableTemplate(int index,
                                                         const RacetrackMeshTemplate* current) {
  const RacetrackMeshTemplate* t = templates[index];
  if (!t || t == current) return false;
  auto info = InfoOf(t);
  return !info || !info->CanBeLaid();
}

void RacetrackTemplateCopyPlanner::SwitchTemplate(int index) {
  RacetrackMeshTemplate* t = templates[index];
  // No name means keep the current template, and naming it again leaves its series running instead
  // of activating them afresh.
  if (!t || t == currentTemplate) return;
  currentTemplate = t;
  templateInfo = InfoOf(t);
  templateUsable = templateInfo && templateInfo->CanBeLaid();
  // A template that cannot be laid uses no series either.
  RacetrackBuilder::ActivateTemplateSpacingGroups(templateUsable ? t : nullptr, spacingGroups,
                                                  meshZOffset, segmentLength);
}

// Walks the coming run without laying anything, to find endCurveIndex, one past its last curve,
// and the scale its copies share. It must come before EnterCurve(), while D is still the run's
// start. Next() has already ruled out a jump or an unusable template on the first curve.
bool RacetrackTemplateCopyPlanner::MeasureRun() {
  const int n = static_cast<int>(curves.size());
  const RacetrackMeshTemplate* t = currentTemplate;
  auto ti = templateInfo;
  float z = meshZOffset;
  float e = D;
  long long steps = 0;
  endCurveIndex = curveIndex;
  for (;;) {
    const RacetrackCurve& c = *curves[endCurveIndex];
    if (templates[endCurveIndex] && templates[endCurveIndex] != t) {
      t = templates[endCurveIndex];
      ti = InfoOf(t);  // usable: the run stops before a curve naming an unusable one
    }
    e += c.Length;
    while (z < e) {
      float next = z + ti->Length;
      // Also catches NaN and a length lost to rounding: at 16777216 a float plus 1 is still
      // 16777216, and the walk would stand still.
      if (!(next > z)) {
        Stop("template " + Describe(t) + " of length " + std::to_string(ti->Length) +
             " is too short to advance at path distance " + std::to_string(z) + ".");
        return false;
      }
      if (++steps > kMaxCopies) {
        Stop("more than " + std::to_string(kMaxCopies) + " copies of template " + Describe(t) +
             " would be needed to reach path distance " + std::to_string(e) + ".");
        return false;
      }
      z = next;
    }
    ++endCurveIndex;
    // The test against n comes first, as later ones read curves[endCurveIndex]. An aligned curve
    // closes the run after itself; a jump or an unusable template closes it before that curve.
    if (endCurveIndex == n || curves[endCurveIndex - 1]->AlignMeshesToEnd ||
        curves[endCurveIndex]->IsJump || NamesUnusableTemplate(endCurveIndex, t))
      break;
  }
  isAligned = curves[endCurveIndex - 1]->AlignMeshesToEnd;
  // With a template of length 10 on an aligned run of 25 from 0, z steps to 30, so the scale is 25
  // / 30 = 0.833 and the three copies end at 8.33, 16.67 and 25.
  zScale = isAligned ? (e - D) / (z - meshZOffset) : 1.0f;
  startMeshZOffset = meshZOffset;
  return true;
}

// [SECTION] copies

void RacetrackTemplateCopyPlanner::EnterCurve() {
  const int n = static_cast<int>(curves.size());
  const RacetrackCurve& curve = *curves[curveIndex];
  // The neighbours by list position, which is the curve's Index once the curves are positioned.
  curveStartFaceVis = curveIndex == 0 || templates[curveIndex] || curves[curveIndex - 1]->IsJump;
  // A curve that names a template, even the one in use, shows the faces at its start, and the
  // curve before it shows those at its end.
  curveEndFaceVis =
      curveIndex == n - 1 || templates[curveIndex + 1] || curves[curveIndex + 1]->IsJump;
  SwitchTemplate(curveIndex);
  D += curve.Length;
  nextCurveZOffset = D;
  inCurve = true;
  firstCopyOnCurve = true;
}

std::optional<RacetrackTemplateCopyParams> RacetrackTemplateCopyPlanner::PlanCopy() {
  const RacetrackCurve& curve = *curves[curveIndex];
  if (copies >= kMaxCopies) {
    Stop("more than " + std::to_string(kMaxCopies) + " copies would be needed.");
    return std::nullopt;
  }
  // Layout runs in unscaled distance; only the record is scaled, about the run's start. In a run
  // of 25 scaled by 0.833, the second copy spans 10 to 20 in layout and 8.33 to 16.67 on the path.
  float endZ = meshZOffset + templateInfo->Length;
  float scaledEndZ = startMeshZOffset + (endZ - startMeshZOffset) * zScale;
  float startZ = startMeshZOffset + (meshZOffset - startMeshZOffset) * zScale;
  double span = (static_cast<double>(scaledEndZ) - startZ) / segmentLength;
  // Written so that NaN fails too: a zero segmentLength gives infinity or NaN and is refused here.
  if (!(span <= kMaxSegmentsPerCopy)) {
    Stop("one copy of template " + Describe(currentTemplate) + " would cover " +
         std::to_string(span) + " path segments (at most " +
         std::to_string(static_cast<long long>(kMaxSegmentsPerCopy)) + ").");
    return std::nullopt;
  }

  // Only the first copy on a curve looks at the curve's boundary; later ones follow a copy on the
  // same curve, so the track's setting decides alone.
  bool autoStart =
      firstCopyOnCurve && removeInternalFaces ? !curveStartFaceVis : removeInternalFaces;
  bool autoEnd =
      removeInternalFaces && endZ >= nextCurveZOffset ? !curveEndFaceVis : removeInternalFaces;

  RacetrackTemplateCopyParams p;
  p.Curve = curves[curveIndex];
  p.Template = currentTemplate;
  p.TemplateInfo = templateInfo;
  p.PathSection.Path = path;
  p.PathSection.StartZ = startZ;
  p.PathSection.EndZ = scaledEndZ;
  p.ZScale = zScale;
  p.SpacingGroupStates = spacingGroups;
  p.RemoveStartFaces = curve.RemoveStartInternalFaces == RemoveInternalFacesOption::Auto
                           ? autoStart
                           : curve.RemoveStartInternalFaces == RemoveInternalFacesOption::Yes;
  p.RemoveEndFaces = curve.RemoveEndInternalFaces == RemoveInternalFacesOption::Auto
                         ? autoEnd
                         : curve.RemoveEndInternalFaces == RemoveInternalFacesOption::Yes;

  firstCopyOnCurve = false;
  pending = true;
  pendingScaledEndZ = scaledEndZ;
  ++copies;
  return p;
}

void RacetrackTemplateCopyPlanner::AdvanceAfterCopy() {
  float next = meshZOffset + templateInfo->Length;
  if (!(next > meshZOffset)) {
    Stop("template " + Describe(currentTemplate) + " is too short to advance at path distance " +
         std::to_string(meshZOffset) + ".");
    return;
  }
  meshZOffset = next;
  // The series move past this copy, so the next copy continues them without repeating an item.
  for (RacetrackSpacingGroupState& s : spacingGroups)
    if (s.IsActive)
      detail::AdvanceSeries(s.ZOffset, s.SpacingBefore, s.Spacing(), pendingScaledEndZ);
}

// Works as a resumable loop: inRun and inCurve remember where the last call left off. Outside a
// run it skips a curve or measures a run; inside a run it enters the curves in turn; inside a
// curve it returns one copy per call until the layout reaches the curve's end.
std::optional<RacetrackTemplateCopyParams> RacetrackTemplateCopyPlanner::Next() {
  if (finished) return std::nullopt;
  if (pending) {
    pending = false;
    // Must run before another curve is entered, because it steps by templateInfo, which
    // EnterCurve() may replace.
    AdvanceAfterCopy();
    if (finished) return std::nullopt;
  }
  const int n = static_cast<int>(curves.size());
  for (;;) {
    if (inCurve) {
      // Compares unscaled distances, as MeasureRun() did, so rounding in the scale cannot add a
      // copy. A curve already covered by the previous copy's overshoot gets none.
      if (meshZOffset < nextCurveZOffset) return PlanCopy();
      inCurve = false;
      ++curveIndex;
    }
    if (inRun) {
      if (curveIndex < endCurveIndex) {
        EnterCurve();
        continue;
      }
      inRun = false;
      // The unscaled layout has gone past the run's end, say to 30 for a run of 25, while the
      // scaled copies end at D.
      if (isAligned) meshZOffset = D;
    }
    if (curveIndex >= n) {
      finished = true;
      return std::nullopt;
    }
    const RacetrackCurve& curve = *curves[curveIndex];
    SwitchTemplate(curveIndex);
    if (curve.IsJump || !templateUsable) {
      // No road here; everything after starts afresh at the curve's end.
      D += curve.Length;
      // Drops any overshoot: when a run laid up to 30 meets a jump from 25 to 40, the next road
      // starts at 40.
      meshZOffset = D;
      for (RacetrackSpacingGroupState& s : spacingGroups)
        if (s.IsActive) s.ZOffset = D;
      ++curveIndex;
      continue;
    }
    if (!MeasureRun()) return std::nullopt;
    inRun = true;
  }
}

}  // namespace game
