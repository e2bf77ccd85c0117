// The track tool's commands, as a library so tests run them in-process.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "game/track/racetrack_host_services.h"

namespace game {
class Racetrack;
struct RacetrackDesc;
}

namespace tools {

/// Runs `stuntway-track args...` (args without the program name) and returns the exit code:
/// 0 done, 1 the file could not be used, 2 bad arguments.
int RunTrackTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// A command of the tool: its name, its lines of the usage text, and what runs it with the words
/// after its name (the exit code, or -1 to leave the words to the next table: see
/// RunTrackMeshTool).
struct TrackCommand {
  const char* Name;
  const char* Usage;
  int (*Run)(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
};
using TrackCommands = std::vector<TrackCommand>;
/// `--help` or `-h` alone prints the usage of `commands` and gives 0. Otherwise runs the command
/// args[0] of `commands` with the rest; -1 when args are empty or name none of them.
int RunTrackCommand(const TrackCommands& commands, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err);
/// Builds `desc` (read from `file`) under a new root with the editing flag on, returns what
/// `use` returns and destroys the root. An exception is one line on `err` naming the file, and 1.
int WithTrack(const std::string& file, const game::RacetrackDesc& desc, std::ostream& err,
              const std::function<int(game::Racetrack& track)>& use);

/// The track's path: "TotalLength", "Segments" (each with "Position", "PositionDelta",
/// "Direction", "DirectionDelta", "Widening", "WideningDelta", "Length", "Curve" as the index
/// in the track's curves or null) and "Curves" ("Index", "Length", "EndPosition").
nlohmann::ordered_json DumpPath(game::Racetrack& track);

/// Prints a dump: one member per line, one line per array entry, so diffs stay small.
void PrintJson(const nlohmann::ordered_json& j, std::ostream& out);
/// Reads a track file; false after one line on `err` naming the file, member and reason.
bool LoadTrack(const std::string& file, game::RacetrackDesc& desc, std::ostream& err);

/// Turns the editing flag on while a command runs, and restores it however the command ends.
struct EditingScope {
  bool was = game::RacetrackHostServices::IsEditing();
  EditingScope() { game::RacetrackHostServices::SetEditing(true); }
  ~EditingScope() { game::RacetrackHostServices::SetEditing(was); }
};

}  // namespace tools
