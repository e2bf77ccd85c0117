/*
 * Takes a track file through one command: LoadTrack reads it into a description, WithTrack builds
 * a temporary track from that and lends it to the command's function, and PrintJson writes what
 * was collected. RunTrackCommand picks the command from a table its caller supplies, which lets
 * the mesh tool share it. RunTrackTool is the last stage and turns an unmatched command into a
 * message and exit code 2.
 */
#include "tools/track_tool/track_tool.h"

#include <exception>
#include <filesystem>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_file.h"
#include "game/track/racetrack_host_services.h"

namespace tools {

using game::RacetrackFile;
using Json = nlohmann::ordered_json;

namespace {

// Through main this is reached only with a wrong number of words, since the mesh tool answers dump
// with one file. A direct call of RunTrackTool gets this shorter output.
int Dump(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  if (words.size() != 1) {
    err << "stuntway-track: dump takes exactly one FILE\n";
    return 2;
  }
  game::RacetrackDesc desc;
  if (!LoadTrack(words[0], desc, err)) return 1;
  return WithTrack(words[0], desc, err, [&out](game::Racetrack& track) {
    PrintJson(DumpPath(track), out);
    return 0;
  });
}

}  // namespace

int RunTrackCommand(const TrackCommands& commands, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << "usage: stuntway-track COMMAND FILE\n";
    for (const TrackCommand& c : commands) out << c.Usage;
    return 0;
  }
  if (args.empty()) return -1;
  // The command gets the words after its name: dump a.json runs with the single word a.json. A -1
  // from the command itself is passed on and looks the same as no match.
  for (const TrackCommand& c : commands)
    if (args[0] == c.Name) return c.Run({args.begin() + 1, args.end()}, out, err);
  return -1;
}

int WithTrack(const std::string& file, const game::RacetrackDesc& desc, std::ostream& err,
              const std::function<int(game::Racetrack& track)>& use) {
  // Declared first so that it is destroyed last: the editing flag stays on while the track is
  // built, used and destroyed.
  EditingScope editing;
  eng::GameObject* root = eng::GameObject::Create(std::filesystem::path(file).stem().string());
  int code = 0;
  try {
    code = use(*RacetrackFile::Build(desc, *root));
  } catch (const std::exception& e) {
    err << "stuntway-track: " << file << ": " << e.what() << "\n";
    code = 1;
  }
  // Reached after a caught exception too. The track lives under this root, so the function passed
  // in must not keep a pointer to it.
  eng::DestroyImmediate(root);
  return code;
}

void PrintJson(const Json& j, std::ostream& out) {
  out << "{\n";
  size_t member = 0;
  for (const auto& [key, value] : j.items()) {
    out << "  " << Json(key).dump() << ": ";
    // An empty array takes the other branch and prints as [] on its member's line.
    if (value.is_array() && !value.empty()) {
      out << "[\n";
      for (size_t i = 0; i < value.size(); ++i)
        out << "    " << value[i].dump() << (i + 1 < value.size() ? ",\n" : "\n");
      out << "  ]";
    } else {
      out << value.dump();
    }
    // Counting before comparing leaves the comma off the last member: with 3 members, the third
    // tests 3 < 3.
    out << (++member < j.size() ? ",\n" : "\n");
  }
  out << "}\n";
}

bool LoadTrack(const std::string& file, game::RacetrackDesc& desc, std::ostream& err) {
  eng::json::Error error;
  if (RacetrackFile::Load(file, desc, &error)) return true;
  err << "stuntway-track: " << error.Message() << "\n";
  return false;
}

Json DumpPath(game::Racetrack& track) {
  auto path = track.Path();  // generation writes the curves' computed lengths and end points
  std::vector<game::RacetrackCurve*> curves = track.Curves();
  // Segments refer to their curve by pointer; the map turns that into a position with one lookup
  // per segment instead of a search through the list.
  std::unordered_map<const game::RacetrackCurve*, int> indexOf;
  for (size_t i = 0; i < curves.size(); ++i) indexOf[curves[i]] = static_cast<int>(i);

  Json segments = Json::array();
  for (const auto& seg : path->Segments()) {
    Json s = Json::object();
    s["Position"] = RacetrackFile::Vector3Json(seg->Position);
    s["PositionDelta"] = RacetrackFile::Vector3Json(seg->PositionDelta);
    s["Direction"] = RacetrackFile::Vector3Json(seg->Direction);
    s["DirectionDelta"] = RacetrackFile::Vector3Json(seg->DirectionDelta);
    s["Widening"] = RacetrackFile::WideningJson(seg->Widening);
    s["WideningDelta"] = RacetrackFile::WideningJson(seg->WideningDelta);
    s["Length"] = RacetrackFile::FloatJson(seg->Length);
    auto it = indexOf.find(seg->Curve.Get());
    s["Curve"] = it == indexOf.end() ? Json(nullptr) : Json(it->second);
    segments.push_back(std::move(s));
  }
  Json curveList = Json::array();
  for (size_t i = 0; i < curves.size(); ++i) {
    Json c = Json::object();
    c["Index"] = static_cast<int>(i);
    c["Length"] = RacetrackFile::FloatJson(curves[i]->Length);
    c["EndPosition"] = RacetrackFile::Vector3Json(curves[i]->EndPosition);
    curveList.push_back(std::move(c));
  }
  Json j = Json::object();
  j["TotalLength"] = RacetrackFile::FloatJson(path->TotalLength());
  j["Segments"] = std::move(segments);
  j["Curves"] = std::move(curveList);
  return j;
}

int RunTrackTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "stuntway-track: missing command (try: stuntway-track dump FILE)\n";
    return 2;
  }
  static const TrackCommands commands{
      {"dump", "  dump FILE    print the path of the track file FILE as JSON\n", &Dump}};
  int code = RunTrackCommand(commands, args, out, err);
  // The message also names build, which is not in this table, because main offers the words to the
  // mesh tool first.
  if (code == -1) {
    err << "stuntway-track: unknown command '" << args[0] << "' (expected dump or build)\n";
    return 2;
  }
  return code;
}

}  // namespace tools
