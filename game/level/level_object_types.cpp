// Level objects as rows of the component registry (level_object_types.h).
#include "game/level/level_object_types.h"

#include <array>
#include <vector>

#include "game/track/racetrack_file.h"
#include "game/track_mesh/racetrack_component_registry.h"
#include "game/track_mesh/racetrack_template_checker.h"

namespace game {

namespace {

using Json = eng::json::Json;
using Kind = TemplateFieldKind;
using Use = RacetrackComponentUse;

// Upper bound of the Distance field; the other members have tighter bounds of their own.
constexpr double kFar = 100000;

// Every member a level object may take: its field (kind and bounds) and where it lives in
// LevelObjectDesc. A type takes a subset, by name.
struct Member {
  // Register copies this into the component registry; Read and Write below use the two function
  // pointers.
  TemplateField Field;
  void (*Read)(const Json&, LevelObjectDesc&);
  Json (*Write)(const LevelObjectDesc&);
};

// The one name becomes the JSON key, the bounds entry and the LevelObjectDesc member, so key and
// struct member must be spelled alike. The lambdas capture nothing, which lets them convert to the
// plain function pointers of Member.
#define LEVEL_FLOAT_MEMBER(name, lo, hi)                                           \
  Member {                                                                         \
    {#name, Kind::Number, false, lo, hi},                                          \
        [](const Json& j, LevelObjectDesc& o) { o.name = j.get<float>(); },        \
        [](const LevelObjectDesc& o) { return RacetrackFile::FloatJson(o.name); } \
  }

// Built on the first call and kept for the whole run, so references handed out by MemberNamed stay
// valid.
const std::vector<Member>& Members() {
  static const std::vector<Member> members = {
      LEVEL_FLOAT_MEMBER(Distance, 0, kFar),
      LEVEL_FLOAT_MEMBER(Offset, -100, 100),
      LEVEL_FLOAT_MEMBER(Height, -100, 100),
      {{"Count", Kind::Int, false, 1, 200},
       [](const Json& j, LevelObjectDesc& o) { o.Count = j.get<int>(); },
       [](const LevelObjectDesc& o) { return Json(o.Count); }},
      LEVEL_FLOAT_MEMBER(Spacing, 0.5, 100),
      LEVEL_FLOAT_MEMBER(Arc, -50, 50),
      LEVEL_FLOAT_MEMBER(Speed, -100, 100),
      LEVEL_FLOAT_MEMBER(Force, -100, 100),
      {{"Size", Kind::Vec3, false, 0.05, 100},
       [](const Json& j, LevelObjectDesc& o) {
         // Indexes three elements without looking at the array's shape; LevelObjectTypes::Read
         // runs the field check, with kind Vec3, before it calls this.
         o.Size = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
       },
       [](const LevelObjectDesc& o) { return RacetrackFile::Vector3Json(o.Size); }},
  };
  return members;
}

#undef LEVEL_FLOAT_MEMBER

// A name that matches nothing yields the first member, Distance, so the names listed in Rows()
// must be spelled exactly as in Members().
const Member& MemberNamed(std::string_view name) {
  for (const Member& m : Members())
    if (name == m.Field.name) return m;
  return Members().front();
}

// One row per type: its name, its members, those written even at their default value (the
// type's own settings, so a file shows them), and what a newly placed one starts with (the
// most common settings of the game's own levels).
struct TypeRow {
  LevelObjectType Type;
  const char* Name;
  // Also the order in which Write emits the members.
  std::vector<const char*> Members;
  // Has an effect only for names that are in Members too, because Write walks that list.
  std::vector<const char*> AlwaysWritten;
  // JSON object text parsed by NewObject. Read does not use it: coins listed without a Count get
  // the default of LevelObjectDesc, not the 5 given here.
  const char* Placed = "{}";
};

// RowOf uses the enum value as an index, so the rows must stand in the order of LevelObjectType. A
// new type needs its row at the matching place and a larger array size.
const std::array<TypeRow, 7>& Rows() {
  static const std::array<TypeRow, 7> rows = {{
      {LevelObjectType::Coins,
       "Coins",
       {"Distance", "Offset", "Height", "Count", "Spacing", "Arc"},
       {"Count", "Spacing"},
       R"({"Count": 5, "Spacing": 6})"},
      {LevelObjectType::RevivePoint, "RevivePoint", {"Distance", "Offset"}, {}},
      {LevelObjectType::PlatformFast,
       "PlatformFast",
       {"Distance", "Offset", "Speed"},
       {"Speed"},
       R"({"Speed": 6})"},
      {LevelObjectType::PlatformBounce,
       "PlatformBounce",
       {"Distance", "Offset", "Force"},
       {"Force"},
       R"({"Force": 6.5})"},
      {LevelObjectType::Obs, "Obs", {"Distance", "Offset", "Height", "Size"}, {"Size"}},
      {LevelObjectType::FinishBlast, "FinishBlast", {"Distance"}, {}},
      {LevelObjectType::Finish, "Finish", {"Distance"}, {}},
  }};
  return rows;
}

// No bounds check: `type` must be an enumerator that has a row.
const TypeRow& RowOf(LevelObjectType type) {
  return Rows()[static_cast<size_t>(type)];
}

// The pointer leads into the static table and stays valid; null means no such type.
const TypeRow* RowNamed(std::string_view name) {
  for (const TypeRow& r : Rows())
    if (name == r.Name) return &r;
  return nullptr;
}

// Names a designer may reach for that are no object standing on the road by distance.
std::string NotPlacedByDistance(const std::string& type) {
  if (type == "AreaDeath")
    return "death areas are not listed: the level builder puts them beneath and beside the "
           "whole road";
  if (type == "Scenery")
    return "scenery is not listed: it comes with the level's Theme";
  if (type == "CarPoint")
    return "the car's start is the level's \"CarPoint\" member, not an object";
  // Asked last, after the names with a more specific answer. An empty result makes Read report a
  // plain unknown type instead.
  if (FindRacetrackComponentType(type, Use::Template))
    return "it is a component of road templates, not a level object";
  return "";
}

/// A new object of `type`: coins float a metre above the road unless told otherwise.
LevelObjectDesc Defaults(LevelObjectType type) {
  // Read starts from this object and Write compares against it, so a left-out member comes back
  // unchanged. Coins at Height 1 are written without Height, while coins at Height 0 are written
  // with it.
  LevelObjectDesc o;
  o.Type = type;
  if (type == LevelObjectType::Coins) o.Height = 1;
  return o;
}

}  // namespace

void LevelObjectTypes::Register() {
  for (const TypeRow& row : Rows()) {
    RacetrackComponentType type{row.Name, {}};
    // Fields are copied out of the shared member table, so types with the same member share its
    // kind and bounds.
    for (const char* name : row.Members) type.Fields.push_back(MemberNamed(name).Field);
    // Read looks types up with this use, so it has to be set before the row is registered.
    type.Use = Use::LevelObject;
    RegisterRacetrackComponentType(std::move(type));
  }
}

// Works from the outside in: the value's shape, its Type, the type's row, then the members.
// Nothing is written to `out` until these checks have passed.
bool LevelObjectTypes::Read(const Json& j, const std::string& at, LevelObjectDesc& out,
                            eng::json::Error& error) {
  RacetrackTemplateChecker c;
  auto fail = [&](const std::string& member, const std::string& reason) {
    error = {{}, member, reason, std::nullopt};
    return false;
  };
  if (!j.is_object()) return fail(at, "expected an object");
  const std::string expected = RacetrackComponentTypeNames(Use::LevelObject, " or ");
  if (!j.contains("Type") || !j["Type"].is_string())
    return fail(at + ".Type", "is missing (one of " + expected + ")");
  const std::string type = j["Type"].get<std::string>();
  // Depends on Register having run; without its rows the lookup finds no level object type.
  const RacetrackComponentType* row = FindRacetrackComponentType(type, Use::LevelObject);
  if (!row) {
    if (const std::string why = NotPlacedByDistance(type); !why.empty())
      return fail(at + ".Type", "\"" + type + "\" cannot be placed by distance along the road: " +
                                    why + " (expected " + expected + ")");
    return fail(at + ".Type",
                "unknown object type \"" + type + "\" (expected " + expected + ")");
  }
  if (!c.Members(j, at, row->Fields, true, type)) {
    error = c.error;
    return false;
  }
  // Replaces the whole object, so values left in `out` from an earlier use do not survive.
  if (const TypeRow* r = RowNamed(type)) out = Defaults(r->Type);
  // Walks the type's fields rather than the keys of the file; a member the file leaves out keeps
  // its default.
  for (const TemplateField& f : row->Fields)
    if (j.contains(f.name)) MemberNamed(f.name).Read(j[f.name], out);
  return true;
}

Json LevelObjectTypes::Write(const LevelObjectDesc& o) {
  const TypeRow& row = RowOf(o.Type);
  const LevelObjectDesc defaults = Defaults(o.Type);
  Json j = Json::object();
  j["Type"] = row.Name;
  for (const char* name : row.Members) {
    const Member& m = MemberNamed(name);
    // Distance is written even at 0, so an object's place on the road can always be seen in the
    // file.
    bool always = std::string_view(name) == "Distance";
    for (const char* a : row.AlwaysWritten) always = always || std::string_view(a) == name;
    Json value = m.Write(o);
    // Compares the JSON forms, not the raw floats, so a member is left out exactly when its text
    // would equal the default's.
    if (always || value != m.Write(defaults)) j[name] = std::move(value);
  }
  return j;
}

std::string_view LevelObjectTypes::Name(LevelObjectType type) {
  return RowOf(type).Name;
}

// The views point at string literals of the rows and outlive the returned vector.
std::vector<std::string_view> LevelObjectTypes::Names() {
  std::vector<std::string_view> out;
  for (const TypeRow& r : Rows()) out.emplace_back(r.Name);
  return out;
}

Json LevelObjectTypes::NewObject(std::string_view type) {
  const TypeRow* row = RowNamed(type);
  // Converts to a JSON null, which callers can tell from an object.
  if (!row) return nullptr;
  Json j = Json::object();
  j["Type"] = row->Name;
  j["Distance"] = 0;
  const Json placed = Json::parse(row->Placed);
  // Runs after Distance is set, so a row's starting values could override it. "Coins" gives Type,
  // Distance 0, Count 5 and Spacing 6; Height is absent and becomes 1 when read.
  for (auto it = placed.begin(); it != placed.end(); ++it) j[it.key()] = it.value();
  return j;
}

}  // namespace game
