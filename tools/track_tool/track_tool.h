// The track tool's commands, as a library so tests run them in-process.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace game {
class Racetrack;
}

namespace tools {

/// Runs `stuntway-track args...` (args without the program name) and returns the exit code:
/// 0 done, 1 the file could not be used, 2 bad arguments or a command not available.
int RunTrackTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The track's path: "TotalLength", "Segments" (each with "Position", "PositionDelta",
/// "Direction", "DirectionDelta", "Widening", "WideningDelta", "Length", "Curve" as the index
/// in the track's curves or null) and "Curves" ("Index", "Length", "EndPosition").
nlohmann::ordered_json DumpPath(game::Racetrack& track);

}  // namespace tools
