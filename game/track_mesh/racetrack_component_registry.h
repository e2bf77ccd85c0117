// The component types a template (or level) file may name: for each, the members it takes
// and how it is added to an object. One row per type; reading, checking and building all
// go through it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/json/error.h"
#include "game/track_mesh/racetrack_template_checker.h"

namespace eng {
class GameObject;
}

namespace game {

class RacetrackTemplateBuild;
struct RacetrackTemplateComponentDesc;

struct RacetrackComponentType {
  const char* Type;
  std::vector<TemplateField> Fields;
  /// Run for every component of this type before any object is made, so a build that cannot
  /// finish makes nothing (Model reads its file here); null when there is nothing to do.
  bool (*Prepare)(RacetrackTemplateBuild&, const RacetrackTemplateComponentDesc&,
                  eng::json::Error&) = nullptr;
  /// Adds the component to `go`, its members already checked against Fields.
  bool (*Build)(RacetrackTemplateBuild&, eng::GameObject& go, const RacetrackTemplateComponentDesc&,
                eng::json::Error&) = nullptr;
};

/// Every type, in the order error messages list them.
const std::vector<RacetrackComponentType>& RacetrackComponentTypes();
/// The row of `type`, or null.
const RacetrackComponentType* FindRacetrackComponentType(std::string_view type);

}  // namespace game
