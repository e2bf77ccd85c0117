// Level files (level_file.h): object types, reading with checks, writing.
//
// clang-format off
// Index of this file:
// [SECTION] object types
// [SECTION] reading
// [SECTION] writing
// [SECTION] names, paths and entry points
// clang-format on
#include "game/level/level_file.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/json/json.h"

namespace game {

using Json = nlohmann::ordered_json;

// [SECTION] object types

namespace {

// TypeName indexes this array by the enum's value, so the order must follow LevelObjectType: Coins
// is 0 and Finish is 6. Object matches a file's "Type" against these spellings and ToJson writes
// them.
constexpr std::array<std::string_view, 7> kTypeNames = {
    "Coins", "RevivePoint", "PlatformFast", "PlatformBounce", "Obs", "FinishBlast", "Finish"};

// The members each object type takes besides "Type".
struct TypeFields {
  LevelObjectType type;
  std::vector<std::string_view> members;
};
// Built on the first call and kept, so the pointer Object takes into it stays valid. Object
// refuses a member that its type's list lacks: "Speed" on Coins is an unknown member, although the
// code that reads Speed is shared by the types.
const std::vector<TypeFields>& Fields() {
  static const std::vector<TypeFields> fields = {
      {LevelObjectType::Coins, {"Distance", "Offset", "Height", "Count", "Spacing", "Arc"}},
      {LevelObjectType::RevivePoint, {"Distance", "Offset"}},
      {LevelObjectType::PlatformFast, {"Distance", "Offset", "Speed"}},
      {LevelObjectType::PlatformBounce, {"Distance", "Offset", "Force"}},
      {LevelObjectType::Obs, {"Distance", "Offset", "Height", "Size"}},
      {LevelObjectType::FinishBlast, {"Distance"}},
      {LevelObjectType::Finish, {"Distance"}},
  };
  return fields;
}

// The wording completes "expected ..., got ". The JSON library keeps signed, unsigned and
// floating-point numbers as separate kinds; the default case gives them one name.
const char* KindOf(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    default:
      return "a number";
  }
}

// [SECTION] reading

struct Reader {
  LevelFileError error;
  bool failed = false;

  // Keeps the first failure and ignores later ones. Returning false lets a check end with "return
  // Fail(...)", which carries the failure up through Object and Level to Read.
  bool Fail(std::string member, std::string reason) {
    if (!failed) {
      failed = true;
      error.Member = std::move(member);
      error.Reason = std::move(reason);
    }
    return false;
  }

  // Both bounds are inclusive. `out` is written only after the checks, so a refused value leaves
  // the field at its default.
  bool Number(const Json& j, const std::string& at, float& out, float lo, float hi) {
    if (!j.is_number()) return Fail(at, std::string("expected a number, got ") + KindOf(j));
    const double d = j.get<double>();
    // NaN compares false with both bounds and would slip through them, hence the separate isfinite
    // test.
    if (!std::isfinite(d) || d < lo || d > hi) {
      char range[96];
      std::snprintf(range, sizeof range, "must be within %g..%g (got %g)", lo, hi, d);
      return Fail(at, range);
    }
    out = static_cast<float>(d);
    return true;
  }
  bool Integer(const Json& j, const std::string& at, int& out, int lo, int hi) {
    // The test is on how the number is stored, not on its value: 6 passes, while 6.0 is held as
    // floating point and refused as a fraction.
    if (!j.is_number_integer())
      return Fail(at, std::string("expected a whole number, got ") +
                          (j.is_number() ? "a fraction" : KindOf(j)));
    // Read wider than int so the range check sees the real value: 3000000000 is reported as out of
    // range instead of being narrowed first.
    const long long v = j.get<long long>();
    if (v < lo || v > hi)
      return Fail(at, "must be within " + std::to_string(lo) + ".." + std::to_string(hi) +
                          " (got " + std::to_string(v) + ")");
    out = static_cast<int>(v);
    return true;
  }

  // Expects a freshly constructed `o`: members absent from the file keep whatever it already
  // holds.
  bool Object(const Json& j, const std::string& at, LevelObjectDesc& o) {
    if (!j.is_object()) return Fail(at, std::string("expected an object, got ") + KindOf(j));
    // contains() has to come first, because operator[] on a const object must not be given a
    // missing key. The type is settled before the loop since "Type" may stand anywhere among the
    // members and decides which others are allowed.
    if (!j.contains("Type") || !j["Type"].is_string())
      return Fail(at + ".Type", "is missing (one of Coins, RevivePoint, PlatformFast, "
                                "PlatformBounce, Obs, FinishBlast, Finish)");
    const std::string type = j["Type"].get<std::string>();
    const TypeFields* fields = nullptr;
    for (const TypeFields& f : Fields())
      if (LevelFile::TypeName(f.type) == type) fields = &f;
    if (!fields)
      return Fail(at + ".Type", "unknown object type \"" + type +
                                    "\" (expected Coins, RevivePoint, PlatformFast, "
                                    "PlatformBounce, Obs, FinishBlast or Finish)");
    o.Type = fields->type;
    // Set before the members are read, so a Height given in the file, even 0, replaces it.
    if (o.Type == LevelObjectType::Coins) o.Height = 1;
    constexpr float kFar = 100000;
    for (const auto& [key, value] : j.items()) {
      const std::string m = at + "." + key;
      if (key == "Type") continue;
      bool known = false;
      for (std::string_view f : fields->members) known = known || f == key;
      if (!known) return Fail(m, "unknown member for " + type);
      bool ok = true;
      if (key == "Distance") ok = Number(value, m, o.Distance, 0, kFar);
      else if (key == "Offset") ok = Number(value, m, o.Offset, -100, 100);
      else if (key == "Height") ok = Number(value, m, o.Height, -100, 100);
      else if (key == "Count") ok = Integer(value, m, o.Count, 1, 200);
      else if (key == "Spacing") ok = Number(value, m, o.Spacing, 0.5f, 100);
      else if (key == "Arc") ok = Number(value, m, o.Arc, -50, 50);
      else if (key == "Speed") ok = Number(value, m, o.Speed, -100, 100);
      else if (key == "Force") ok = Number(value, m, o.Force, -100, 100);
      else if (key == "Size") {
        if (!value.is_array() || value.size() != 3)
          return Fail(m, "expected an array of three numbers");
        // Stops at the first bad component, whose index ends up in the error, as in
        // "Objects[3].Size[1]".
        for (int i = 0; i < 3 && ok; ++i)
          ok = Number(value[i], m + "[" + std::to_string(i) + "]", o.Size[i], 0.05f, 100);
      }
      if (!ok) return false;
    }
    return true;
  }

  bool Level(const Json& j, LevelDesc& out) {
    if (!j.is_object()) return Fail("(root)", std::string("expected an object, got ") + KindOf(j));
    // Everything is read into this local and moved to `out` after the last check, so a failure
    // halfway leaves the caller's level as it was.
    LevelDesc d;
    if (!j.contains("Name")) return Fail("Name", "is missing (the level's name)");
    if (!j.contains("Track")) return Fail("Track", "is missing (the level's road)");
    for (const auto& [key, value] : j.items()) {
      if (key == "Name") {
        if (!value.is_string() || value.get<std::string>().empty())
          return Fail(key, "expected a name, got " + std::string(KindOf(value)));
        d.Name = value.get<std::string>();
      } else if (key == "Gold") {
        if (!Integer(value, key, d.Gold, 0, 1000000)) return false;
      } else if (key == "Theme") {
        if (!Integer(value, key, d.Theme, -1, 5)) return false;
      } else if (key == "CarPoint") {
        if (!value.is_object()) return Fail(key, "expected {\"Distance\", \"Offset\"}");
        for (const auto& [k, v] : value.items()) {
          const std::string m = "CarPoint." + k;
          if (k == "Distance") {
            if (!Number(v, m, d.CarDistance, 0, 100000)) return false;
          } else if (k == "Offset") {
            if (!Number(v, m, d.CarOffset, -100, 100)) return false;
          } else {
            return Fail(m, "unknown member (expected Distance or Offset)");
          }
        }
      } else if (key == "Track") {
        eng::json::Error e;
        // The track reader names members relative to the track, so the prefix makes the path start
        // at the level's root. An error without a member is reported against "Track" itself.
        if (!RacetrackFile::FromJson(value, d.Track, &e))
          return Fail(e.Member.empty() ? "Track" : "Track." + e.Member, e.Reason);
      } else if (key == "Objects") {
        if (!value.is_array()) return Fail(key, std::string("expected an array, got ") + KindOf(value));
        for (size_t i = 0; i < value.size(); ++i) {
          // A new description for each element, so one object's settings do not carry over to the
          // next.
          LevelObjectDesc o;
          if (!Object(value[i], "Objects[" + std::to_string(i) + "]", o)) return false;
          d.Objects.push_back(o);
        }
      } else {
        return Fail(key, "unknown member");
      }
    }
    // These checks wait until the loop is done because members may come in any order, and
    // "Objects" may be absent altogether, which is then reported as 0 finishes.
    if (d.Track.Curves.empty()) return Fail("Track.Curves", "a level needs at least one curve");
    int finishes = 0;
    // The comparison adds 1 for a Finish and 0 otherwise; FinishBlast is a different type and does
    // not count.
    for (const LevelObjectDesc& o : d.Objects) finishes += o.Type == LevelObjectType::Finish;
    if (finishes != 1)
      return Fail("Objects", "a level needs exactly one Finish (found " +
                                 std::to_string(finishes) + ")");
    out = std::move(d);
    return true;
  }
};

// Shared end of Load and Parse. The Reader knows only member and reason; the file name is added
// here and is empty for text that came from memory. `error` may be null.
bool Read(const Json& j, LevelDesc& out, LevelFileError* error, const std::string& file) {
  Reader r;
  if (r.Level(j, out)) return true;
  if (error) {
    *error = r.error;
    error->File = file;
  }
  return false;
}

// [SECTION] writing

Json F(float v) {
  return RacetrackFile::FloatJson(v);
}

}  // namespace

// Lays out the text by hand and leaves the values to dump(), which without an indent keeps each on
// one line and escapes strings. A member added to ToJson falls into the plain branch and needs no
// change here.
std::string LevelFile::Write(const LevelDesc& desc) {
  // One member per line; each curve and each object on a line of its own, so a diff of an
  // edited level shows what moved.
  const Json j = ToJson(desc);
  std::string out = "{\n";
  bool firstMember = true;
  for (const auto& [key, value] : j.items()) {
    // The separator goes before a member rather than after it, so the last one has no trailing
    // comma, which JSON forbids.
    out += firstMember ? " " : ",\n ";
    firstMember = false;
    out += Json(key).dump() + ": ";
    if (key == "Track") {
      out += "{";
      bool first = true;
      for (const auto& [k, v] : value.items()) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += Json(k).dump() + ": ";
        if (k != "Curves") {
          out += v.dump();
          continue;
        }
        out += "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ",\n   " : "\n   ") + v[i].dump();
        out += "\n  ]";
      }
      out += "\n }";
    } else if (key == "Objects") {
      out += "[";
      for (size_t i = 0; i < value.size(); ++i) out += (i ? ",\n  " : "\n  ") + value[i].dump();
      out += "\n ]";
    } else {
      out += value.dump();
    }
  }
  return out + "\n}\n";
}

// [SECTION] names, paths and entry points

std::string_view LevelFile::TypeName(LevelObjectType type) {
  return kTypeNames[static_cast<size_t>(type)];
}

std::string LevelFile::PathOf(const std::string& contentDir, int level) {
  char name[32];
  // %02d is a minimum width: 7 gives level_07.json, 60 gives level_60.json and 123 gives
  // level_123.json. The buffer has room for the longest int.
  std::snprintf(name, sizeof name, "level_%02d.json", level);
  return contentDir + "/levels/" + name;
}

bool LevelFile::Load(const std::string& path, LevelDesc& out, LevelFileError* error) {
  Json j;
  // Text that is not JSON ends here with the parser's own error; Read sees only a parsed document
  // and checks its content.
  if (!eng::json::ParseFile(path, j, error)) return false;
  return Read(j, out, error, path);
}

bool LevelFile::Parse(std::string_view text, LevelDesc& out, LevelFileError* error) {
  Json j;
  if (!eng::json::Parse(text, j, error)) return false;
  return Read(j, out, error, "");
}

// The JSON type keeps insertion order, so the order of these assignments is the order in the
// written file.
Json LevelFile::ToJson(const LevelDesc& d) {
  Json j = Json::object();
  j["Name"] = d.Name;
  j["Gold"] = d.Gold;
  // -1 is left out; a file without "Theme" reads back as -1, the description's default.
  if (d.Theme >= 0) j["Theme"] = d.Theme;
  j["CarPoint"] = {{"Distance", F(d.CarDistance)}, {"Offset", F(d.CarOffset)}};
  // Only what differs from a new track and a new curve: the file reads like the road.
  Json track = RacetrackFile::ToJson(d.Track);
  // A default track converted the same way gives the values to compare with. It needs one curve so
  // that defaults["Curves"][0] exists.
  RacetrackDesc blank;
  blank.Curves.emplace_back();
  const Json defaults = RacetrackFile::ToJson(blank);
  // Walks `defaults` while erasing from `track`, so the iteration is not disturbed. contains() is
  // needed because operator[] on a non-const object would insert a missing key. Curves are skipped
  // here and thinned one by one below.
  for (const auto& [k, v] : defaults.items())
    if (k != "Curves" && track.contains(k) && track[k] == v) track.erase(k);
  // A curve's Name stays even when it equals the default.
  for (Json& curve : track["Curves"])
    for (const auto& [k, v] : defaults["Curves"][0].items())
      if (k != "Name" && curve.contains(k) && curve[k] == v) curve.erase(k);
  j["Track"] = std::move(track);
  Json objects = Json::array();
  for (const LevelObjectDesc& o : d.Objects) {
    Json oj = Json::object();
    oj["Type"] = std::string(TypeName(o.Type));
    oj["Distance"] = F(o.Distance);
    if (o.Offset != 0) oj["Offset"] = F(o.Offset);
    switch (o.Type) {
      case LevelObjectType::Coins:
        // Coins are read with a Height of 1 when none is given, so 1 is what may be dropped. A
        // Height of 0 has to be written, or it would come back as 1. For Obs below, the omitted
        // value is 0.
        if (o.Height != 1) oj["Height"] = F(o.Height);
        oj["Count"] = o.Count;
        oj["Spacing"] = F(o.Spacing);
        if (o.Arc != 0) oj["Arc"] = F(o.Arc);
        break;
      case LevelObjectType::PlatformFast:
        oj["Speed"] = F(o.Speed);
        break;
      case LevelObjectType::PlatformBounce:
        oj["Force"] = F(o.Force);
        break;
      case LevelObjectType::Obs:
        if (o.Height != 0) oj["Height"] = F(o.Height);
        oj["Size"] = RacetrackFile::Vector3Json(o.Size);
        break;
      // The remaining types have no settings of their own beyond what is written before the
      // switch.
      default:
        break;
    }
    objects.push_back(std::move(oj));
  }
  j["Objects"] = std::move(objects);
  return j;
}

}  // namespace game
