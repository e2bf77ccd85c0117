// The track tool's commands that need the mesh builder: "dump" with the curves' run-time
// information and the copy plan, and "build" with its statistics and an optional update.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace game {
class Racetrack;
}

namespace tools {

/// Runs `dump FILE` or `build FILE [--update-after EDIT.json]`, then resets the engine as a run
/// of the program ends. Returns the exit code (0 done, 1 the file could not be used, 2 bad
/// arguments), or -1 for any other command, which is then left to RunTrackTool.
int RunTrackMeshTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// One record per curve: "Normal", "RespawnPosition", "RespawnRotation" ([x, y, z, w]),
/// "IsJump", "CanRespawn", "zOffset".
nlohmann::ordered_json DumpCurveInfos(game::Racetrack& track);
/// One record per planned copy: "Curve" (index), "Template" (name), "StartZ", "EndZ",
/// "ZScale", "RemoveStartFaces", "RemoveEndFaces", "ParamHash", "SpacingGroupsHash".
nlohmann::ordered_json DumpPlan(game::Racetrack& track);

}  // namespace tools
