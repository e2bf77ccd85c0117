/*
 * Answers the commands that need the road's templates. The words are parsed and the track files
 * read first, then the templates are registered, and WithTrack lends a temporary track to a
 * function that collects JSON and prints it. Exit codes travel back through Run to
 * RunTrackMeshTool, where -1 leaves the call to the path tool and any other code is followed by an
 * engine reset.
 */
#include "tools/track_tool/track_mesh_tool.h"

#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_file.h"
#include "game/track/racetrack_host_services.h"
#include "game/track_mesh/racetrack_builder.h"
#include "game/track_mesh/racetrack_mesh_template.h"
#include "game/track_mesh/racetrack_template_copy.h"
#include "game/track_mesh/racetrack_template_file.h"
#include "tools/track_tool/track_tool.h"

namespace tools {

using game::RacetrackFile;
using Json = nlohmann::ordered_json;

namespace {

void RegisterTemplates() {
  game::RacetrackBuilder::InstallRuntimeInfoCalculator();
  game::RacetrackTemplateFile::RegisterAll(eng::ContentPath("templates"));
}

// Walks from each curve through its copies to their mesh filters. A mesh used by two filters
// counts twice, so the totals are for what is placed, not for distinct meshes.
Json Statistics(game::Racetrack& track) {
  long long copies = 0, vertices = 0, triangles = 0;
  for (game::RacetrackCurve* c : track.Curves())
    for (auto* copy : c->GetComponentsInChildren<game::RacetrackTemplateCopy>(true)) {
      ++copies;
      for (auto* f : copy->GetComponentsInChildren<eng::MeshFilter>(true))
        if (const eng::Mesh* m = f->mesh()) {
          vertices += m->vertexCount();
          triangles += m->indexCount() / 3;
        }
    }
  Json j = Json::object();
  j["Copies"] = copies;
  j["Vertices"] = vertices;
  j["Triangles"] = triangles;
  return j;
}

double SecondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// Makes `track` what `desc` describes: its settings, and its curves by position (extra
/// ones added at the end, missing ones removed from the end).
void ApplyEdit(game::Racetrack& track, const game::RacetrackDesc& desc) {
  // The cast limits the assignment to the settings part, so the track keeps its curves and other
  // state.
  static_cast<game::RacetrackSettings&>(track) = desc.Settings;
  // A copy of the list from before the edit, so its size still tells old curves from new while the
  // track changes. With 3 curves, an edit of 5 adds entries 3 and 4, and an edit of 2 destroys
  // entry 2.
  std::vector<game::RacetrackCurve*> curves = track.Curves();
  for (size_t i = 0; i < desc.Curves.size(); ++i) {
    game::RacetrackCurve* c = i < curves.size() ? curves[i] : track.AddCurve();
    static_cast<game::RacetrackCurveSettings&>(*c) = desc.Curves[i].Settings;
    c->gameObject()->name = desc.Curves[i].Name;
  }
  for (size_t i = desc.Curves.size(); i < curves.size(); ++i)
    eng::DestroyImmediate(curves[i]->gameObject());
  track.InvalidatePath();
}

// Shares its name with the path tool's dump but is tried first by main, so it answers each call
// with one file and hands back the others.
int Dump(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  if (words.size() != 1) return -1;  // the path tool says what is wrong
  game::RacetrackDesc desc;
  if (!LoadTrack(words[0], desc, err)) return 1;
  RegisterTemplates();
  return WithTrack(words[0], desc, err, [&out](game::Racetrack& track) {
    Json j = DumpPath(track);
    j["CurveInfos"] = DumpCurveInfos(track);
    j["Plan"] = DumpPlan(track);
    // Printing comes last, so an exception while the members are collected leaves the error line
    // and no partial JSON.
    PrintJson(j, out);
    return 0;
  });
}

/// Builds the road; with an edit, then updates it. Prints the statistics when all went well.
int BuildAndUpdate(game::Racetrack& track, const std::string& file, const std::string& editFile,
                   const game::RacetrackDesc& edit, std::ostream& out, std::ostream& err) {
  auto t0 = std::chrono::steady_clock::now();
  if (!game::RacetrackBuilder::Build(track, false)) {
    err << "stuntway-track: " << file << ": the road could not be built (see the errors above)\n";
    return 1;
  }
  Json j = Statistics(track);
  j["BuildSeconds"] = SecondsSince(t0);
  if (!editFile.empty()) {
    ApplyEdit(track, edit);
    // The clock restarts once the edit is applied and is read before the new count, so the time
    // covers the update alone.
    t0 = std::chrono::steady_clock::now();
    if (!game::RacetrackBuilder::Update(track)) {
      err << "stuntway-track: " << editFile
          << ": the road could not be updated (see the errors above)\n";
      return 1;
    }
    double seconds = SecondsSince(t0);
    // Counted over the whole track again, so the Updated members are totals after the update, not
    // the number of copies it changed.
    Json after = Statistics(track);
    j["Update"] = track.LastUpdateMsg;
    j["UpdateSeconds"] = seconds;
    j["UpdatedCopies"] = after["Copies"];
    j["UpdatedVertices"] = after["Vertices"];
    j["UpdatedTriangles"] = after["Triangles"];
  }
  PrintJson(j, out);
  return 0;
}

int Build(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  std::string file, editFile;
  // The option may stand before or after FILE: --update-after b.json a.json gives editFile b.json
  // and file a.json. The word after the option is consumed by ++i, so it is not tested as FILE. A
  // second FILE or an unknown option reaches the last branch.
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--update-after") {
      if (i + 1 >= words.size() || !editFile.empty()) {
        err << "stuntway-track: --update-after takes one EDIT.json\n";
        return 2;
      }
      editFile = words[++i];
    } else if (file.empty() && !words[i].starts_with("--")) {
      file = words[i];
    } else {
      err << "stuntway-track: build takes one FILE and optionally --update-after EDIT.json (got '"
          << words[i] << "')\n";
      return 2;
    }
  }
  if (file.empty()) {
    err << "stuntway-track: build takes one FILE\n";
    return 2;
  }
  game::RacetrackDesc desc, edit;
  if (!LoadTrack(file, desc, err)) return 1;
  if (!editFile.empty() && !LoadTrack(editFile, edit, err)) return 1;
  RegisterTemplates();
  return WithTrack(file, desc, err, [&](game::Racetrack& track) {
    return BuildAndUpdate(track, file, editFile, edit, out, err);
  });
}

// Help is answered from this table with 0, so through main the usage text shown is this one and
// the path tool's is not reached.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static const TrackCommands commands{
      {"dump",
       "  dump FILE    print the path, the curves' run-time information and the copy plan as JSON\n",
       &Dump},
      {"build",
       "  build FILE [--update-after EDIT.json]\n"
       "               build the road and print its copies, vertices, triangles and build time;\n"
       "               with --update-after, then make the track what the track file EDIT.json\n"
       "               describes, update the road and print the update message\n",
       &Build},
  };
  return RunTrackCommand(commands, args, out, err);
}

}  // namespace

Json DumpCurveInfos(game::Racetrack& track) {
  // Must run before the loop, which reads the CurveInfos this calculation leaves on the track.
  game::RacetrackBuilder::CalculateRuntimeInfo(track);
  Json list = Json::array();
  for (const auto& info : *track.CurveInfos) {
    Json c = Json::object();
    c["Normal"] = RacetrackFile::Vector3Json(info.Normal);
    c["RespawnPosition"] = RacetrackFile::Vector3Json(info.RespawnPosition);
    const eng::Quaternion q = info.RespawnRotation;
    c["RespawnRotation"] =
        Json::array({RacetrackFile::FloatJson(q.x), RacetrackFile::FloatJson(q.y),
                     RacetrackFile::FloatJson(q.z), RacetrackFile::FloatJson(q.w)});
    c["IsJump"] = info.IsJump;
    c["CanRespawn"] = info.CanRespawn;
    c["zOffset"] = RacetrackFile::FloatJson(info.zOffset);
    list.push_back(std::move(c));
  }
  return list;
}

Json DumpPlan(game::Racetrack& track) {
  std::vector<game::RacetrackCurve*> curves = track.Curves();
  auto path = track.Path();
  // The curves are put in place along the path before the plan is computed from them, so this dump
  // changes the track it is given.
  game::RacetrackBuilder::PositionCurves(curves, *path);
  Json list = Json::array();
  for (const auto& p : game::RacetrackBuilder::GetTemplateCopyParams(
           curves, path, game::RacetrackMeshInfoCache::Instance(), track.RemoveInternalFaces)) {
    // Fresh hashers for each record keep one hash from depending on another, so a record's hashes
    // don't change just because earlier copies did.
    game::Hasher h1, h2;
    Json r = Json::object();
    r["Curve"] = p.Curve->Index;
    r["Template"] = p.Template->gameObject()->name;
    r["StartZ"] = RacetrackFile::FloatJson(p.PathSection.StartZ);
    r["EndZ"] = RacetrackFile::FloatJson(p.PathSection.EndZ);
    r["ZScale"] = RacetrackFile::FloatJson(p.ZScale);
    r["RemoveStartFaces"] = p.RemoveStartFaces;
    r["RemoveEndFaces"] = p.RemoveEndFaces;
    r["ParamHash"] = p.CalcHash(h1);
    r["SpacingGroupsHash"] = p.CalcSpacingGroupsHash(h2);
    list.push_back(std::move(r));
  }
  return list;
}

int RunTrackMeshTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  int code = Run(args, out, err);
  // A -1 comes back before any file is loaded or template registered, so there is nothing to
  // reset.
  if (code >= 0) {
    // Like the end of a run of the program: the tracks and templates it made are gone.
    eng::Engine::Reset();
    out.flush();
  }
  return code;
}

}  // namespace tools
