// What a member of a template file may hold, and the checks that hold a file to it. Used
// while reading, so a description that was read is known to be sound.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace game {

enum class TemplateFieldKind {
  Bool,
  Number,
  Int,
  Vec2,
  Vec3,
  Vec4,
  String,
  Strings,
  AssetPath,  // a file inside the asset folder
  Range,
  Side,
  Box,
  Object,
  Array
};

struct TemplateField {
  const char* name;
  TemplateFieldKind kind;
  bool required = false;
  /// Bounds of a number, a whole number or each number of a Vec; none by default.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
};

/// Keeps the first failure; every check returns false from then on.
class RacetrackTemplateChecker {
 public:
  eng::json::Error error;
  bool ok = true;

  bool Fail(const std::string& member, const std::string& reason);
  /// `j` holds what `kind` says.
  bool Value(const eng::json::Json& j, TemplateFieldKind kind, const std::string& where);
  /// `j` holds what `field` says, within its bounds.
  bool Value(const eng::json::Json& j, const TemplateField& field, const std::string& where);
  /// `j` is an object of `fields` only (and "Type" when `allowType`), with the required ones.
  /// `owner` names the kind of object in the message about an unknown member.
  bool Members(const eng::json::Json& j, const std::string& where,
               const std::vector<TemplateField>& fields, bool allowType = false,
               std::string_view owner = {});

  static std::string Join(const std::string& where, const std::string& member);
  /// Asset-relative paths only: no absolute paths, no way out of the asset folder.
  static bool IsSafeRelativePath(const std::string& path);
};

}  // namespace game
