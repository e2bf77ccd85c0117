/*
 * Checks parsed JSON against lists of allowed fields and remembers the first thing wrong. Members
 * goes through an object and hands each value to Value, which tests the kind and then the bounds.
 * Compound kinds call Members again for their own parts, so nesting is handled by recursion, and
 * the dotted path grows through Join. Failures are recorded by Fail, whose false result lets a
 * check report and return in one expression.
 */
#include "game/track_mesh/racetrack_template_checker.h"

#include <cstdio>
#include <filesystem>

#include "game/track/racetrack_enums.h"

namespace game {

using Json = eng::json::Json;
using Kind = TemplateFieldKind;

namespace {

// Each phrase completes a message that begins with "expected", so a new kind needs wording that
// fits after it.
const char* KindName(Kind k) {
  switch (k) {
    case Kind::Bool:
      return "true or false";
    case Kind::Number:
      return "a number";
    case Kind::Int:
      return "a whole number";
    case Kind::Vec2:
      return "an array of 2 numbers";
    case Kind::Vec3:
      return "an array of 3 numbers";
    case Kind::Vec4:
      return "an array of 4 numbers";
    case Kind::String:
    case Kind::AssetPath:
      return "a string";
    case Kind::Strings:
      return "an array of strings";
    case Kind::Range:
      return "an object with X0, X1 and MinWidth";
    case Kind::Side:
      return "\"Top\", \"Bottom\" or \"TopAndBottom\"";
    case Kind::Box:
      return "an object with Size, Center and Rings";
    case Kind::Object:
      return "an object";
    case Kind::Array:
      return "an array";
  }
  return "?";
}

// The count must match exactly; whole numbers and fractions both pass as elements.
bool IsNumbers(const Json& j, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (const Json& e : j)
    if (!e.is_number()) return false;
  return true;
}

}  // namespace

// Later failures leave the stored error alone, so the message points at the first cause. Nothing
// here sets `ok` back to true.
bool RacetrackTemplateChecker::Fail(const std::string& member, const std::string& reason) {
  if (ok) error = {{}, member, reason, std::nullopt};
  ok = false;
  return false;
}

bool RacetrackTemplateChecker::Value(const Json& j, Kind kind, const std::string& where) {
  const std::string expected = std::string("expected ") + KindName(kind);
  switch (kind) {
    case Kind::Bool:
      return j.is_boolean() || Fail(where, expected);
    case Kind::Number:
      return j.is_number() || Fail(where, expected);
    case Kind::Int:
      // Tests how the number is written, not its value: 3 passes, while 3.0 is held as a
      // floating-point number and is refused.
      return j.is_number_integer() || Fail(where, expected);
    case Kind::Vec2:
      return IsNumbers(j, 2) || Fail(where, expected);
    case Kind::Vec3:
      return IsNumbers(j, 3) || Fail(where, expected);
    case Kind::Vec4:
      return IsNumbers(j, 4) || Fail(where, expected);
    case Kind::String:
      return j.is_string() || Fail(where, expected);
    case Kind::AssetPath:
      if (!j.is_string()) return Fail(where, expected);
      // The kind is tested first because reading a non-string as a string would throw.
      return IsSafeRelativePath(j.get<std::string>()) ||
             Fail(where, "must be a path inside the asset folder, without \"..\"");
    case Kind::Strings:
      if (!j.is_array()) return Fail(where, expected);
      // The message names the element at fault, such as Names[2] for the third entry of a member
      // called Names.
      for (size_t i = 0; i < j.size(); ++i)
        if (!j[i].is_string())
          return Fail(where + "[" + std::to_string(i) + "]", "expected a string");
      return true;
    case Kind::Range:
      // None of the three is required, so an empty object passes. Members records any failure
      // itself, so none is added here.
      return Members(j, where,
                     {{"X0", Kind::Number}, {"X1", Kind::Number}, {"MinWidth", Kind::Number}});
    case Kind::Side: {
      RacetrackUVGenerationSide side;
      // Only whether the text parses matters here; the parsed value is dropped.
      return (j.is_string() && TryParseEnum(j.get<std::string>(), side)) || Fail(where, expected);
    }
    case Kind::Box:
      if (!Members(j, where,
                   {{"Size", Kind::Vec3, true}, {"Center", Kind::Vec3}, {"Rings", Kind::Int}}))
        return false;
      // Rings may be left out. When present, Members has already confirmed a whole number, so it
      // can be read directly; 0 is refused and 1 passes.
      if (j.contains("Rings") && j["Rings"].get<long long>() < 1)
        return Fail(where + ".Rings", "must be at least 1");
      return true;
    case Kind::Object:
      return j.is_object() || Fail(where, expected);
    case Kind::Array:
      return j.is_array() || Fail(where, expected);
  }
  return false;
}

bool RacetrackTemplateChecker::Value(const Json& j, const TemplateField& field,
                                     const std::string& where) {
  // The kind must be settled first, since the bounds below are applied only to what turns out to
  // be a number or an array of them.
  if (!Value(j, field.kind, where)) return false;
  const bool bounded = field.min > -std::numeric_limits<double>::infinity() ||
                       field.max < std::numeric_limits<double>::infinity();
  if (!bounded) return true;
  auto within = [&](const Json& n, const std::string& at) {
    const double d = n.get<double>();
    // Both ends are inclusive: with bounds 0 and 1, a value of 1 passes and 1.5 gives "must be
    // within 0..1 (got 1.5)".
    if (d >= field.min && d <= field.max) return true;
    // Each %g takes at most 13 characters, so three of them and the 24 of fixed text fit with room
    // to spare.
    char reason[96];
    std::snprintf(reason, sizeof reason, "must be within %g..%g (got %g)", field.min, field.max,
                  d);
    return Fail(at, reason);
  };
  if (j.is_number()) return within(j, where);
  // Each number in an array is held to the same bounds, and the index is added to the path.
  // Elements of other types are skipped.
  if (j.is_array())
    for (size_t i = 0; i < j.size(); ++i)
      if (j[i].is_number() && !within(j[i], where + "[" + std::to_string(i) + "]")) return false;
  return true;
}

// Unknown names are looked for before missing ones, so a misspelt required member is reported
// under the spelling found in the file, with the accepted names listed beside it.
bool RacetrackTemplateChecker::Members(const Json& j, const std::string& where,
                                       const std::vector<TemplateField>& fields, bool allowType,
                                       std::string_view owner) {
  if (!j.is_object()) return Fail(where, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    // The value of "Type" is not checked here; that is left to the caller that allowed it.
    if (allowType && it.key() == "Type") continue;
    const TemplateField* f = nullptr;
    for (const TemplateField& candidate : fields)
      if (it.key() == candidate.name) f = &candidate;
    if (!f) {
      std::string expected;
      for (const TemplateField& candidate : fields)
        expected += (expected.empty() ? "" : ", ") + std::string(candidate.name);
      const std::string what =
          owner.empty() ? "unknown member" : "unknown member for " + std::string(owner);
      return Fail(Join(where, it.key()),
                  what + (expected.empty() ? std::string(" (this kind has none)")
                                           : " (expected " + expected + ")"));
    }
    if (!Value(it.value(), *f, Join(where, it.key()))) return false;
  }
  // Presence is all that is left to test, as the loop above has already checked the values.
  for (const TemplateField& f : fields)
    if (f.required && !j.contains(f.name)) return Fail(Join(where, f.name), "is required");
  return true;
}

// "Box" and "Size" give "Box.Size"; at the top level `where` is empty and the member stands alone,
// without a leading dot.
std::string RacetrackTemplateChecker::Join(const std::string& where, const std::string& member) {
  return where.empty() ? member : where + "." + member;
}

bool RacetrackTemplateChecker::IsSafeRelativePath(const std::string& p) {
  if (p.empty()) return false;
  std::filesystem::path path(p);
  // is_absolute alone is not enough on Windows, where "C:file" and "\file" are both relative by
  // its rules yet would replace part of the folder they are appended to.
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  // Compares whole path parts, so a name like "a..b" passes, while "a/../b" is refused even though
  // it would stay inside the folder.
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

}  // namespace game
