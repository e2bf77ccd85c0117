// Lays templates along a track's curves: how many copies of which template go where. Copies
// are laid end to end; a run of copies can be scaled to end exactly at a curve's end; jump
// curves stay empty; the faces where two copies of a run meet can be dropped. Up to 16
// spacing-group series are carried from copy to copy and from template to template.
//
// A lazy sequence: each record is planned when it is asked for, and every enumeration
// (begin) starts afresh. Planning never runs away: a template that cannot be laid (see
// TemplateInfo::CanBeLaid) leaves its curves empty, and a plan that would need more than
// kMaxCopies copies, or cannot advance, stops with a logged error.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "game/track_mesh/racetrack_template_copy_params.h"

namespace game {

class RacetrackCurve;
class RacetrackMeshInfoCache;
class RacetrackMeshTemplate;

class RacetrackTemplateCopyPlanner {
 public:
  static constexpr int kMaxCopies = 100000;
  /// Longest stretch of path, in segments, one copy may cover.
  static constexpr double kMaxSegmentsPerCopy = 1.0e6;

  /// `curves` in track order with Index set; `removeInternalFaces` is the track's setting.
  RacetrackTemplateCopyPlanner(std::vector<RacetrackCurve*> curves,
                               std::shared_ptr<const RacetrackPath> path,
                               RacetrackMeshInfoCache& meshCache, bool removeInternalFaces);

  /// The next record, or nothing at the end of the plan.
  std::optional<RacetrackTemplateCopyParams> Next();
  /// Starts the plan again from the first curve.
  void Reset();
  /// The whole plan, from the start.
  std::vector<RacetrackTemplateCopyParams> ToList();
  /// True when the plan was cut short by an error (logged).
  bool Stopped() const { return stopped; }

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = RacetrackTemplateCopyParams;
    using difference_type = std::ptrdiff_t;
    using pointer = const RacetrackTemplateCopyParams*;
    using reference = const RacetrackTemplateCopyParams&;
    Iterator() = default;
    explicit Iterator(RacetrackTemplateCopyPlanner* planner) : planner(planner) { ++*this; }
    reference operator*() const { return *current; }
    pointer operator->() const { return &*current; }
    Iterator& operator++() {
      current = planner->Next();
      if (!current) planner = nullptr;
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(const Iterator& o) const { return planner == o.planner; }

   private:
    RacetrackTemplateCopyPlanner* planner = nullptr;
    std::optional<RacetrackTemplateCopyParams> current;
  };
  Iterator begin() {
    Reset();
    return Iterator(this);
  }
  Iterator end() { return Iterator(); }

 private:
  void SwitchTemplate(int index);
  bool MeasureRun();
  void EnterCurve();
  std::optional<RacetrackTemplateCopyParams> PlanCopy();
  void AdvanceAfterCopy();
  bool NamesUnusableTemplate(int index, const RacetrackMeshTemplate* current);
  std::shared_ptr<const RacetrackMeshInfoCache::TemplateInfo> InfoOf(
      const RacetrackMeshTemplate* t);
  void Stop(const std::string& why);

  std::vector<RacetrackCurve*> curves;
  std::vector<RacetrackMeshTemplate*> templates;  // what each curve names, resolved once
  std::shared_ptr<const RacetrackPath> path;
  RacetrackMeshInfoCache& meshCache;
  bool removeInternalFaces;
  float segmentLength;
  std::set<const RacetrackMeshTemplate*> reported;  // unusable templates already logged

  // Planner state.
  int curveIndex = 0;
  RacetrackMeshTemplate* currentTemplate = nullptr;
  std::shared_ptr<const RacetrackMeshInfoCache::TemplateInfo> templateInfo;
  bool templateUsable = false;
  RacetrackSpacingGroupStates spacingGroups{};
  float meshZOffset = 0.0f;
  float D = 0.0f;  // path distance reached by the curves entered so far
  // The run being planned.
  bool inRun = false;
  int endCurveIndex = 0;
  bool isAligned = false;
  float zScale = 1.0f;
  float startMeshZOffset = 0.0f;
  // The curve being planned.
  bool inCurve = false;
  bool curveStartFaceVis = false;
  bool curveEndFaceVis = false;
  bool firstCopyOnCurve = false;
  float nextCurveZOffset = 0.0f;
  // The copy just handed out, whose advance waits for the next request.
  bool pending = false;
  float pendingScaledEndZ = 0.0f;
  int copies = 0;
  bool finished = false;
  bool stopped = false;
};

}  // namespace game
