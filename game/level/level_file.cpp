// Level files (level_file.h): reading with checks (the objects through their registry rows,
// level_object_types), writing.
//
// clang-format off
// Index of this file:
// [SECTION] reading
// [SECTION] writing
// [SECTION] names, paths and entry points
// clang-format on
#include "game/level/level_file.h"

#include <cmath>
#include <cstdio>

#include "engine/json/json.h"
#include "game/level/level_object_types.h"

namespace game {

using Json = nlohmann::ordered_json;

namespace {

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

  bool Fail(std::string member, std::string reason) {
    if (!failed) {
      failed = true;
      error.Member = std::move(member);
      error.Reason = std::move(reason);
    }
    return false;
  }

  bool Number(const Json& j, const std::string& at, float& out, float lo, float hi) {
    if (!j.is_number()) return Fail(at, std::string("expected a number, got ") + KindOf(j));
    const double d = j.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
      char range[96];
      std::snprintf(range, sizeof range, "must be within %g..%g (got %g)", lo, hi, d);
      return Fail(at, range);
    }
    out = static_cast<float>(d);
    return true;
  }
  bool Integer(const Json& j, const std::string& at, int& out, int lo, int hi) {
    if (!j.is_number_integer())
      return Fail(at, std::string("expected a whole number, got ") +
                          (j.is_number() ? "a fraction" : KindOf(j)));
    const long long v = j.get<long long>();
    if (v < lo || v > hi)
      return Fail(at, "must be within " + std::to_string(lo) + ".." + std::to_string(hi) +
                          " (got " + std::to_string(v) + ")");
    out = static_cast<int>(v);
    return true;
  }

  bool Object(const Json& j, const std::string& at, LevelObjectDesc& o) {
    LevelFileError e;
    if (LevelObjectTypes::Read(j, at, o, e)) return true;
    return Fail(std::move(e.Member), std::move(e.Reason));
  }

  bool Level(const Json& j, LevelDesc& out) {
    if (!j.is_object()) return Fail("(root)", std::string("expected an object, got ") + KindOf(j));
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
        if (!RacetrackFile::FromJson(value, d.Track, &e))
          return Fail(e.Member.empty() ? "Track" : "Track." + e.Member, e.Reason);
      } else if (key == "Objects") {
        if (!value.is_array()) return Fail(key, std::string("expected an array, got ") + KindOf(value));
        for (size_t i = 0; i < value.size(); ++i) {
          LevelObjectDesc o;
          if (!Object(value[i], "Objects[" + std::to_string(i) + "]", o)) return false;
          d.Objects.push_back(o);
        }
      } else {
        return Fail(key, "unknown member");
      }
    }
    if (d.Track.Curves.empty()) return Fail("Track.Curves", "a level needs at least one curve");
    int finishes = 0;
    for (const LevelObjectDesc& o : d.Objects) finishes += o.Type == LevelObjectType::Finish;
    if (finishes != 1)
      return Fail("Objects", "a level needs exactly one Finish (found " +
                                 std::to_string(finishes) + ")");
    out = std::move(d);
    return true;
  }
};

bool Read(const Json& j, LevelDesc& out, LevelFileError* error, const std::string& file) {
  // Tools read level files without the game's start-up, which registers the object types.
  static const bool registered = (LevelObjectTypes::Register(), true);
  (void)registered;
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

std::string LevelFile::Write(const LevelDesc& desc) {
  // One member per line; each curve and each object on a line of its own, so a diff of an
  // edited level shows what moved.
  const Json j = ToJson(desc);
  std::string out = "{\n";
  bool firstMember = true;
  for (const auto& [key, value] : j.items()) {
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
  return LevelObjectTypes::Name(type);
}

std::string LevelFile::PathOf(const std::string& contentDir, int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level_%02d.json", level);
  return contentDir + "/levels/" + name;
}

bool LevelFile::Load(const std::string& path, LevelDesc& out, LevelFileError* error) {
  Json j;
  if (!eng::json::ParseFile(path, j, error)) return false;
  return Read(j, out, error, path);
}

bool LevelFile::Parse(std::string_view text, LevelDesc& out, LevelFileError* error) {
  Json j;
  if (!eng::json::Parse(text, j, error)) return false;
  return Read(j, out, error, "");
}

Json LevelFile::ToJson(const LevelDesc& d) {
  Json j = Json::object();
  j["Name"] = d.Name;
  j["Gold"] = d.Gold;
  if (d.Theme >= 0) j["Theme"] = d.Theme;
  j["CarPoint"] = {{"Distance", F(d.CarDistance)}, {"Offset", F(d.CarOffset)}};
  // Only what differs from a new track and a new curve: the file reads like the road.
  Json track = RacetrackFile::ToJson(d.Track);
  RacetrackDesc blank;
  blank.Curves.emplace_back();
  const Json defaults = RacetrackFile::ToJson(blank);
  for (const auto& [k, v] : defaults.items())
    if (k != "Curves" && track.contains(k) && track[k] == v) track.erase(k);
  for (Json& curve : track["Curves"])
    for (const auto& [k, v] : defaults["Curves"][0].items())
      if (k != "Name" && curve.contains(k) && curve[k] == v) curve.erase(k);
  j["Track"] = std::move(track);
  Json objects = Json::array();
  for (const LevelObjectDesc& o : d.Objects) objects.push_back(LevelObjectTypes::Write(o));
  j["Objects"] = std::move(objects);
  return j;
}

}  // namespace game
