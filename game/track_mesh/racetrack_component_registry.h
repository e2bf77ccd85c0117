// The component types a template or level file may name: for each, the members it takes
// and how it is added to an object. One row per type; reading, checking and building all
// go through it. The template components are built in; higher libraries add their rows at
// start-up (the level objects are game/level's).
#pragma once

#include <deque>
#include <string>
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

/// Where a type may be named: a component of a template file's object, or an object of a
/// level file (placed along the road by the level builder, so it has no Build here).
enum class RacetrackComponentUse { Template, LevelObject };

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
  RacetrackComponentUse Use = RacetrackComponentUse::Template;
};

/// Every type, in the order error messages list them; rows stay where they are when more are
/// registered.
const std::deque<RacetrackComponentType>& RacetrackComponentTypes();
/// The row of `type` for `use`, or null.
const RacetrackComponentType* FindRacetrackComponentType(
    std::string_view type, RacetrackComponentUse use = RacetrackComponentUse::Template);
/// The names of the types for `use`, comma-separated, for messages.
std::string RacetrackComponentTypeNames(RacetrackComponentUse use, const char* lastSeparator = ", ");
/// Adds a row, or replaces the row of the same type and use (registering again at a second
/// start-up changes nothing).
void RegisterRacetrackComponentType(RacetrackComponentType row);

}  // namespace game
