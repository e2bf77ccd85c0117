// The objects a level file may list (Coins, RevivePoint, PlatformFast, ...), as rows of the
// component registry: each type's members and their bounds are described once there, and
// reading, checking and writing a level's objects go through those rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/error.h"
#include "engine/json/json.h"
#include "game/level/level_file.h"

namespace game {

class LevelObjectTypes {
 public:
  /// Adds the level objects' rows to the component registry. Part of the game's start-up;
  /// reading a level file does it too when a tool reads one without the game's start-up.
  static void Register();
  /// Reads the object at `at` ("Objects[3]") of a level file; on failure `error` names the
  /// member and the reason, and `out` may be half filled.
  static bool Read(const eng::json::Json& j, const std::string& at, LevelObjectDesc& out,
                   eng::json::Error& error);
  /// The object's members that differ from its type's defaults, and those always written.
  static nlohmann::ordered_json Write(const LevelObjectDesc& o);
  static std::string_view Name(LevelObjectType type);
  /// Every type a level file may list, in the order messages and the editor show them.
  static std::vector<std::string_view> Names();
  /// A newly placed object of the named type as a level file spells it: the type and the
  /// members a designer starts from (a line of coins, a pad's push), Distance 0. Null for a
  /// type no level file lists.
  static nlohmann::ordered_json NewObject(std::string_view type);
};

}  // namespace game
