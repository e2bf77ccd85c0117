/*
 * Keeps a track's curve list and its road path, and edits the curves. The path is stale while the
 * required id differs from the actual one: InvalidatePath issues a new required id, and the next
 * Path() call builds from Curves() and records it. The curve list has its own flag, dropped
 * whenever a curve object is created. The editing operations read the list first, change the
 * objects and settings, and invalidate the path last.
 */
#include "game/track/racetrack.h"

#include <cstdio>
#include <exception>
#include <random>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/track/racetrack_error.h"
#include "game/track/racetrack_host_services.h"
#include "game/track/racetrack_util.h"

namespace game {

namespace {

eng::Handle<Racetrack>& InstanceHandle() {
  static eng::Handle<Racetrack> h;
  return h;
}

std::string NewGuid() {
  static std::mt19937_64 rng{std::random_device{}()};
  std::uint64_t hi = rng(), lo = rng();
  // Sets the digit that opens the third group to 4; the next line makes the fourth group start
  // with 8, 9, a or b.
  hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
  lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 1
  char buf[37];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                static_cast<unsigned>(lo >> 48),
                static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
  return buf;
}

IRacetrackHostServices& Host() {
  return RacetrackHostServices::Instance();
}

}  // namespace

Racetrack::Racetrack() : pathRequiredID(NewGuid()) {}

Racetrack::Racetrack(const RacetrackSettings& settings)
    : RacetrackSettings(settings), pathRequiredID(NewGuid()) {}

// The curve cache, the path and pathActualID stay at their defaults, since copied handles would
// still name the original's curves.
Racetrack::Racetrack(const Racetrack& o)
    : eng::Behaviour(o),
      RacetrackSettings(o),
      CurveInfos(o.CurveInfos),
      IsUpdateRequired(o.IsUpdateRequired),
      LastUpdateMsg(o.LastUpdateMsg),
      pathRequiredID(NewGuid()) {}

Racetrack* Racetrack::Instance() {
  return InstanceHandle().Get();
}

void Racetrack::Awake() {
  // Set before the calculation, so Instance() already answers during it and keeps answering if it
  // throws.
  InstanceHandle() = this;
  const auto& calculate = RacetrackHostServices::GetRuntimeInfoCalculator();
  if (!calculate) return;
  try {
    calculate(*this);
  } catch (const std::exception& e) {
    // Bad track content must not stop the level from loading; the tracker reports the gap.
    eng::Log::Error("Racetrack (" + name() +
                    "): cannot compute the curve information: " + e.what());
  }
}

void Racetrack::OnDestroy() {
  // When another track has woken in the meantime, the handle names that one and must stay.
  if (InstanceHandle().Get() == this) InstanceHandle().Reset();
}

std::vector<RacetrackCurve*> Racetrack::Curves() const {
  bool editing = RacetrackHostServices::IsEditing();
  if (!curvesCached || editing) {
    cachedCurves.clear();
    for (eng::Transform* child : transform()->children())
      if (auto* c = child->gameObject()->GetComponent<RacetrackCurve>())
        cachedCurves.emplace_back(c);
    // Stays false while editing, so the first read after editing ends goes to the children again.
    curvesCached = !editing;
  }
  std::vector<RacetrackCurve*> out;
  out.reserve(cachedCurves.size());
  // A curve destroyed since the list was cached gives null here and is left out, so the result can
  // be shorter than the cache.
  for (const auto& h : cachedCurves)
    if (RacetrackCurve* c = h.Get()) out.push_back(c);
  return out;
}

std::shared_ptr<const RacetrackPath> Racetrack::Path() {
  if (path && pathRequiredID == pathActualID) return path;
  // The stale path lends the segments of the curves the edit left alone.
  path = std::make_shared<const RacetrackPath>(Curves(), GetRacetrackPathParams(), path.get());
  // Recorded only once the build has succeeded: if it throws, the ids still differ and the next
  // call tries again.
  pathActualID = pathRequiredID;
  return path;
}

void Racetrack::InvalidatePath() {
  Host().ObjectChanging(this);
  pathRequiredID = NewGuid();
}

const std::vector<RacetrackSegmentPtr>& Racetrack::Segments() {
  return Path()->Segments();
}

RacetrackSegmentPtr Racetrack::GetSegment(int i) {
  return Path()->GetSegment(i);
}

void Racetrack::GetSegmentTransform(const RacetrackSegment& seg, eng::Transform& dstTransform) {
  Path()->GetSegmentTransform(seg, dstTransform);
}

// Read when a path is built, so a changed setting or a moved track reaches Path() only after
// InvalidatePath.
RacetrackPathParams Racetrack::GetRacetrackPathParams() const {
  RacetrackPathParams p;
  p.Transform = transform()->localToWorldMatrix();
  p.SegmentLength = SegmentLength;
  p.BankAngleInterpolation = BankAngleInterpolation;
  p.StartCurveAngles = StartCurveAngles;
  p.StartCurveWidening = StartCurveWidening;
  p.Overrun = MeshOverrun;
  p.LoopYOffset = LoopYOffset;
  return p;
}

RacetrackCurve* Racetrack::CreateCurveObject(int index) {
  eng::GameObject* go = gameObject()->CreateChild("Curve");
  Host().ObjectCreated(go);
  auto* curve = go->AddComponent<RacetrackCurve>();
  curve->Index = index;
  curvesCached = false;  // the track's own edit is seen at once, in play too
  return curve;
}

void Racetrack::ConfigureNewCurve(RacetrackCurve* lastCurve, RacetrackCurve& curve) {
  // The first curve of a track has nothing to continue and keeps the default settings.
  if (!lastCurve) return;
  curve.Length = lastCurve->Length;
  curve.Angles = lastCurve->Angles;
  curve.Widening = lastCurve->Widening;
  curve.IsJump = lastCurve->IsJump;
  curve.CanRespawn = lastCurve->CanRespawn;
  if (lastCurve->Type == RacetrackCurveType::Bezier) {
    // A straight 50-unit arc run through a throw-away path leaves its end point behind, which
    // becomes the end of the new Bezier curve.
    curve.Type = RacetrackCurveType::Arc;
    // The new curve is already a child and the cache was dropped, so the Curves() call below
    // includes it and the scratch path writes its EndPosition.
    curve.Angles.y = 0.0f;
    curve.Length = 50.0f;
    RacetrackPath scratch(Curves(), GetRacetrackPathParams());
  }
  curve.Type = lastCurve->Type;
}

RacetrackCurve* Racetrack::AddCurve() {
  // Taken before the new object exists; afterwards back() would be the new curve itself.
  std::vector<RacetrackCurve*> curves = Curves();
  RacetrackCurve* last = curves.empty() ? nullptr : curves.back();
  RacetrackCurve* curve = CreateCurveObject(static_cast<int>(curves.size()));
  ConfigureNewCurve(last, *curve);
  InvalidatePath();
  return curve;
}

RacetrackCurve* Racetrack::InsertCurve(int index) {
  std::vector<RacetrackCurve*> curves = Curves();
  if (index < 0 || index >= static_cast<int>(curves.size()))
    throw std::out_of_range("InsertCurve index " + std::to_string(index) +
                            " is out of range: the track has " + std::to_string(curves.size()) +
                            " curves");
  RacetrackCurve* previous = curves[index];
  RacetrackCurve* curve = CreateCurveObject(index + 1);
  eng::Transform* t = curve->transform();
  Host().SetTransformParent(t, t->parent());
  // Right after the previous curve's object, so children without a curve cannot shift it.
  t->SetSiblingIndex(previous->transform()->GetSiblingIndex() + 1);
  // Must follow the sibling move: for a Bezier the scratch path runs in child order, and the end
  // point is right only with the curve in its final place.
  ConfigureNewCurve(previous, *curve);
  // The list predates the insertion, so old entry k now sits at k + 1: inserting after 0 in a list
  // of three renumbers old 1 and 2 to 2 and 3.
  for (size_t k = index + 1; k < curves.size(); ++k) curves[k]->Index = static_cast<int>(k) + 1;
  InvalidatePath();
  return curve;
}

RacetrackCurve* Racetrack::CreateCircuit() {
  std::vector<RacetrackCurve*> curves = Curves();
  if (curves.empty()) throw RacetrackError("Must have at least 1 curve to create a circuit");
  RacetrackCurve* added = nullptr;
  if (MeshOverrun != RacetrackMeshOverrunOption::Loop) {
    Host().ObjectChanging(this);
    MeshOverrun = RacetrackMeshOverrunOption::Loop;
    added = CreateCurveObject(static_cast<int>(curves.size()));
    // Read again so that back() is the curve just added; a track that already loops reuses its
    // last curve instead.
    curves = Curves();
  }
  RacetrackCurve* first = curves.front();
  RacetrackCurve* last = curves.back();
  last->Type = RacetrackCurveType::Bezier;
  // Curves are direct children of the track, so a local position is already in the track space
  // EndPosition uses.
  last->EndPosition = first->transform()->localPosition();
  // The turns then add up to whole laps: the road ends heading the way it started.
  float sum = 0.0f;
  for (RacetrackCurve* c : curves) sum += c->Angles.y;
  // The sum includes the last curve's own turn, so the difference is minus the turns of the
  // others. If those are 100 and 120, LocalAngle gets -220, the same heading as 140, and 100 + 120
  // + 140 is one full lap.
  last->Angles = eng::Vector3(StartCurveAngles.x, RacetrackUtil::LocalAngle(last->Angles.y - sum),
                              StartCurveAngles.z);
  last->Widening = StartCurveWidening;
  InvalidatePath();
  return added;
}

}  // namespace game
