// Track description files (racetrack_file.h): members, reading, writing, tracks.
//
// clang-format off
// Index of this file:
// [SECTION] members
// [SECTION] reading
// [SECTION] writing
// [SECTION] tracks
// clang-format on
#include "game/track/racetrack_file.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/json/json.h"
#include "game/track/racetrack_error.h"

namespace game {

using Json = eng::json::Json;

// [SECTION] members

namespace {

// The one list of file members, shared by reading and writing.
template <class S, class V>
void VisitTrack(S& s, V&& v) {
  // Each string is the spelling used in track files: after a change here, files with the old
  // spelling fail with an unknown member. A new setting needs its own line, or it is neither read
  // nor written.
  v("StartCurveAngles", s.StartCurveAngles);
  v("StartCurveWidening", s.StartCurveWidening);
  v("SegmentLength", s.SegmentLength);
  v("BankAngleInterpolation", s.BankAngleInterpolation);
  v("RemoveInternalFaces", s.RemoveInternalFaces);
  v("RespawnHeight", s.RespawnHeight);
  v("RespawnZOffset", s.RespawnZOffset);
  v("MeshOverrun", s.MeshOverrun);
  v("LoopYOffset", s.LoopYOffset);
  v("ShowManipulationHandles", s.ShowManipulationHandles);
  v("ShowOnScreenButtons", s.ShowOnScreenButtons);
  v("AutoUpdate", s.AutoUpdate);
}

// S is deduced const for writing and non-const for reading, so one body serves both. A curve's
// name is not part of its settings; ReadTrack and ToJson handle it themselves.
template <class S, class V>
void VisitCurve(S& s, V&& v) {
  v("Type", s.Type);
  v("EndPosition", s.EndPosition);
  v("StartControlPtDist", s.StartControlPtDist);
  v("EndControlPtDist", s.EndControlPtDist);
  v("Length", s.Length);
  v("Angles", s.Angles);
  v("Widening", s.Widening);
  v("IsJump", s.IsJump);
  v("CanRespawn", s.CanRespawn);
  v("AlignMeshesToEnd", s.AlignMeshesToEnd);
  v("Template", s.Template);
  v("RemoveStartInternalFaces", s.RemoveStartInternalFaces);
  v("RemoveEndInternalFaces", s.RemoveEndInternalFaces);
}

// [SECTION] reading

// Track files say "a number" for any number: they have no integer members.
const char* KindOf(const Json& j) {
  return j.is_number() ? "a number" : eng::json::detail::KindOf(j);
}

// Builds the dotted path for messages: "Curves[2]" and "Length" give "Curves[2].Length". At the
// root the path is empty and the member stands alone.
std::string Join(const std::string& path, std::string_view member) {
  return path.empty() ? std::string(member) : path + "." + std::string(member);
}

// Reads JSON values into fields; the first failure is kept and stops further reading.
struct Reader {
  eng::json::Error error;
  bool failed = false;

  // The result is false in every case, so a reader can report and stop in one return statement.
  bool Fail(const std::string& member, std::string reason) {
    if (!failed) {
      failed = true;
      error.Member = member;
      error.Reason = std::move(reason);
    }
    return false;
  }

  bool Read(const Json& j, const std::string& path, float& out) {
    if (!j.is_number()) return Fail(path, std::string("expected a number, got ") + KindOf(j));
    double d = j.get<double>();
    // Tested as a double, before the cast: 1e39 fits a double but not a float, and converting it
    // would be undefined behaviour.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      return Fail(path, "number out of range for a float");
    out = static_cast<float>(d);
    return true;
  }
  bool Read(const Json& j, const std::string& path, bool& out) {
    if (!j.is_boolean()) return Fail(path, std::string("expected true or false, got ") + KindOf(j));
    out = j.get<bool>();
    return true;
  }
  bool Read(const Json& j, const std::string& path, std::string& out) {
    // Null is how the writer stores an empty string, so it has to read back as one.
    if (j.is_null()) {
      out.clear();
      return true;
    }
    if (!j.is_string())
      return Fail(path, std::string("expected a string or null, got ") + KindOf(j));
    out = j.get<std::string>();
    return true;
  }
  bool Read(const Json& j, const std::string& path, eng::Vector3& out) {
    if (!j.is_array() || j.size() != 3)
      return Fail(path, std::string("expected an array of three numbers, got ") +
                            (j.is_array() ? "an array of " + std::to_string(j.size())
                                          : std::string(KindOf(j))));
    // Filled aside, so a bad third number does not leave the field with two new components and an
    // old one.
    eng::Vector3 v;
    for (int i = 0; i < 3; ++i)
      if (!Read(j[i], path + "[" + std::to_string(i) + "]", v[i])) return false;
    out = v;
    return true;
  }
  bool Read(const Json& j, const std::string& path, RacetrackWidening& out) {
    if (!j.is_object())
      return Fail(path, std::string("expected an object {\"Left\", \"Right\"}, got ") + KindOf(j));
    // Starts from the current value, so {"Left": 2} alone keeps the Right that was there.
    RacetrackWidening w = out;
    for (const auto& [key, value] : j.items()) {
      if (key == "Left") {
        if (!Read(value, Join(path, key), w.Left)) return false;
      } else if (key == "Right") {
        if (!Read(value, Join(path, key), w.Right)) return false;
      } else {
        return Fail(Join(path, key), "unknown member (expected Left or Right)");
      }
    }
    out = w;
    return true;
  }
  template <class E>
  requires std::is_enum_v<E>
  bool Read(const Json& j, const std::string& path, E& out) {
    std::string expected =
        "expected " + std::string(RacetrackEnumInfo<E>::Name) + ": " + EnumMemberList<E>();
    if (!j.is_string()) return Fail(path, expected + ", got " + KindOf(j));
    std::string name = j.get<std::string>();
    // The match is exact, case included: "bezier" is refused where "Bezier" is read. On failure
    // the field keeps its value.
    if (!TryParseEnum(name, out))
      return Fail(path, "unknown member \"" + name + "\" of " +
                            std::string(RacetrackEnumInfo<E>::Name) + " (expected " +
                            EnumMemberList<E>() + ")");
    return true;
  }

  // Members of one object through a visitor; unknown members are refused so a misspelt
  // setting does not silently fall back to its default.
  template <class S, class Visit>
  bool ReadObject(const Json& j, const std::string& path, S& out, Visit visit,
                  const std::vector<std::string_view>& extra = {}) {
    if (!j.is_object())
      return Fail(path.empty() ? "(root)" : path,
                  std::string("expected an object, got ") + KindOf(j));
    for (const auto& item : j.items()) {
      // Named, not a structured binding: clang 14 (the web build) cannot capture those.
      const std::string& key = item.key();
      const Json& value = item.value();
      bool known = false;
      // The visitor offers every listed field in turn, and only the one whose name equals the key
      // is read, with the Read overload chosen by the field's type. The result of Read is dropped
      // here; the failed flag carries it out of the lambda.
      visit(out, [&](std::string_view name, auto& field) {
        if (failed || known || name != key) return;
        known = true;
        Read(value, Join(path, key), field);
      });
      // Extra names are only accepted here, not read; the caller has to fetch them from the object
      // itself.
      for (std::string_view e : extra) known = known || e == key;
      if (failed) return false;
      if (!known) return Fail(Join(path, key), "unknown member");
    }
    return true;
  }

  // Works on a local description and hands it over only after Check has passed, so a failure at
  // any point leaves the caller's one as it was. Members missing from the file keep their
  // defaults, and a missing "Curves" gives a track without curves.
  bool ReadTrack(const Json& j, RacetrackDesc& out) {
    RacetrackDesc desc;
    // A function template cannot be passed as an argument by name alone, so a lambda wraps the
    // call.
    auto visitTrack = [](RacetrackSettings& s, auto&& v) { VisitTrack(s, v); };
    if (!ReadObject(j, "", desc.Settings, visitTrack, {"Curves"})) return false;
    if (j.contains("Curves")) {
      const Json& curves = j["Curves"];
      if (!curves.is_array())
        return Fail("Curves", std::string("expected an array, got ") + KindOf(curves));
      for (size_t i = 0; i < curves.size(); ++i) {
        std::string path = "Curves[" + std::to_string(i) + "]";
        RacetrackCurveDesc curve;
        auto visitCurve = [](RacetrackCurveSettings& s, auto&& v) { VisitCurve(s, v); };
        if (!ReadObject(curves[i], path, curve.Settings, visitCurve, {"Name"})) return false;
        if (curves[i].contains("Name")) {
          const Json& name = curves[i]["Name"];
          if (!name.is_string())
            return Fail(path + ".Name", std::string("expected a string, got ") + KindOf(name));
          curve.Name = name.get<std::string>();
        }
        desc.Curves.push_back(std::move(curve));
      }
    }
    if (!Check(desc)) return false;
    out = std::move(desc);
    return true;
  }

  // Runs after everything is read because the limit on arc lengths depends on SegmentLength, which
  // may come after "Curves" in the file.
  bool Check(const RacetrackDesc& desc) {
    float s = desc.Settings.SegmentLength;
    // Written as a negated comparison so that NaN would be refused too. It has to come first,
    // since the value divides the lengths below.
    if (!(s > 0.0f))
      return Fail("SegmentLength",
                  "must be greater than 0 (got " + RacetrackFile::FloatJson(s).dump() + ")");
    for (size_t i = 0; i < desc.Curves.size(); ++i) {
      const RacetrackCurveSettings& c = desc.Curves[i].Settings;
      std::string path = "Curves[" + std::to_string(i) + "].Length";
      // Zero is allowed, and the rule holds for both curve types.
      if (c.Length < 0.0f)
        return Fail(path,
                    "must not be negative (got " + RacetrackFile::FloatJson(c.Length).dump() + ")");
      // Counts the segments an arc would be cut into: length 50 at 0.25 makes 200. A Bezier is
      // exempt because path generation overwrites its Length.
      if (c.Type == RacetrackCurveType::Arc &&
          static_cast<double>(c.Length) / s > RacetrackPath::MaxArcSegments)
        return Fail(path, "too long: more than " +
                              std::to_string(static_cast<long>(RacetrackPath::MaxArcSegments)) +
                              " segments of SegmentLength " + RacetrackFile::FloatJson(s).dump());
    }
    return true;
  }
};

bool ReadText(std::string_view text, RacetrackDesc& out, eng::json::Error* error,
              const std::string& file) {
  eng::json::Error e{file, {}, {}, std::nullopt};
  Json j;
  if (!eng::json::Parse(text, j, &e)) {
    e.Reason = "not valid JSON: " + e.Reason;
  } else {
    Reader r;
    if (r.ReadTrack(j, out)) return true;
    // Only the member and the reason are taken over, so the file name already placed in the error
    // stays.
    e.Member = r.error.Member;
    e.Reason = r.error.Reason;
  }
  if (error) *error = std::move(e);
  return false;
}

}  // namespace

bool RacetrackFile::Load(const std::string& path, RacetrackDesc& out, eng::json::Error* error) {
  std::string text;
  // If the file cannot be read, ReadText is not reached and the description stays untouched.
  return eng::json::ReadFile(path, text, error) && ReadText(text, out, error, path);
}

bool RacetrackFile::Parse(std::string_view text, RacetrackDesc& out, eng::json::Error* error) {
  return ReadText(text, out, error, "");
}

bool RacetrackFile::FromJson(const Json& json, RacetrackDesc& out, eng::json::Error* error) {
  Reader r;
  if (r.ReadTrack(json, out)) return true;
  // No file is involved, so the reader's error goes out as it is, without a file name.
  if (error) *error = r.error;
  return false;
}

// [SECTION] writing

Json RacetrackFile::FloatJson(float v) {
  return eng::json::detail::FloatToJson(v);
}

Json RacetrackFile::Vector3Json(eng::Vector3 v) {
  return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
}

Json RacetrackFile::WideningJson(RacetrackWidening w) {
  // These two keys are the only ones the widening reader accepts, so the two must change together.
  Json j = Json::object();
  j["Left"] = FloatJson(w.Left);
  j["Right"] = FloatJson(w.Right);
  return j;
}

namespace {
// The writing counterpart of Reader: the visitors call it once per field, and the overload follows
// the field's type. It holds a reference to the object it fills, which must outlive it.
struct Writer {
  Json& j;
  void operator()(std::string_view name, float v) {
    j[std::string(name)] = RacetrackFile::FloatJson(v);
  }
  void operator()(std::string_view name, bool v) { j[std::string(name)] = v; }
  void operator()(std::string_view name, eng::Vector3 v) {
    j[std::string(name)] = RacetrackFile::Vector3Json(v);
  }
  void operator()(std::string_view name, RacetrackWidening w) {
    j[std::string(name)] = RacetrackFile::WideningJson(w);
  }
  void operator()(std::string_view name, const std::string& v) {
    j[std::string(name)] = v.empty() ? Json(nullptr) : Json(v);
  }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(std::string_view name, E v) { j[std::string(name)] = EnumName(v); }
};
}  // namespace

// Every setting is written, defaults included, so a saved track does not change when a default in
// the code does.
Json RacetrackFile::ToJson(const RacetrackDesc& desc) {
  Json j = Json::object();
  VisitTrack(desc.Settings, Writer{j});
  Json curves = Json::array();
  for (const RacetrackCurveDesc& c : desc.Curves) {
    Json cj = Json::object();
    cj["Name"] = c.Name;
    VisitCurve(c.Settings, Writer{cj});
    curves.push_back(std::move(cj));
  }
  j["Curves"] = std::move(curves);
  return j;
}

// [SECTION] tracks

RacetrackDesc RacetrackFile::Describe(const Racetrack& track) {
  RacetrackDesc desc;
  // Copies just the settings base out of the component; the curve infos and the path stay behind.
  // The curves below are cut down to their settings in the same way, in road order.
  desc.Settings = track;
  for (RacetrackCurve* c : track.Curves()) desc.Curves.push_back({c->gameObject()->name, *c});
  return desc;
}

Racetrack* RacetrackFile::Build(const RacetrackDesc& desc, eng::GameObject& root) {
  // Tested before any child is created, so a refused root is left unchanged.
  if (root.GetComponent<Racetrack>())
    throw RacetrackError("Object (" + root.name + ") already has a 'Racetrack' component.");
  for (size_t i = 0; i < desc.Curves.size(); ++i) {
    eng::GameObject* go = root.CreateChild(desc.Curves[i].Name);
    auto* curve = go->AddComponent<RacetrackCurve>(desc.Curves[i].Settings);
    // The place in the description, which matches the place in Curves() when the root held no
    // curves before.
    curve->Index = static_cast<int>(i);
  }
  // Added last, so whenever the track wakes and its curve information is calculated, the curves
  // are already in place.
  return root.AddComponent<Racetrack>(desc.Settings);
}

}  // namespace game
