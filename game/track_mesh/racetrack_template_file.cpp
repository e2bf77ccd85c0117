// Template files: reading JSON into a description here, with every member checked on the way
// (racetrack_template_checker) against its component's row (racetrack_component_registry);
// building objects from a description is racetrack_template_builder's.
#include "game/track_mesh/racetrack_template_file.h"

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/track_mesh/racetrack_component_registry.h"
#include "game/track_mesh/racetrack_template_builder.h"
#include "game/track_mesh/racetrack_template_checker.h"

namespace game {

using Json = eng::json::Json;
using Kind = TemplateFieldKind;
using Checker = RacetrackTemplateChecker;

namespace {

// Reads three elements without a test; the callers have had Members() check for a Vec3 first.
eng::Vector3 Vec3(const Json& j) {
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

bool ReadComponent(const Json& cj, const std::string& at, RacetrackTemplateObjectDesc& out,
                   Checker& c) {
  // Type comes first because it picks the registry row that the members are checked against.
  if (!cj.is_object() || !cj.contains("Type") || !cj["Type"].is_string())
    return c.Fail(at, "expected an object with a \"Type\"");
  std::string type = cj["Type"].get<std::string>();
  const RacetrackComponentType* row = FindRacetrackComponentType(type);
  if (!row)
    return c.Fail(at + ".Type", "unknown component \"" + type + "\" (expected one of " +
                                    RacetrackComponentTypeNames(RacetrackComponentUse::Template) +
                                    ")");
  if (!c.Members(cj, at, row->Fields, true)) return false;
  // Nothing is made here. The description keeps its own copy of the JSON, so it does not depend on
  // the parsed document afterwards.
  out.Components.push_back({type, at, cj});
  return true;
}

// Recurses through Children and extends the location at each level, so that an error names the
// exact spot, such as Root.Children[0].Components[1]. The first failure ends the whole read.
bool ReadObject(const Json& j, const std::string& where, RacetrackTemplateObjectDesc& out,
                Checker& c) {
  // Kinds are settled before anything is read, as the get calls below do no tests of their own. A
  // member that is absent leaves the description's default, such as a Scale of 1.
  if (!c.Members(j, where,
                 {{"Name", Kind::String},
                  {"Position", Kind::Vec3},
                  {"Rotation", Kind::Vec3},
                  {"Scale", Kind::Vec3},
                  {"Active", Kind::Bool},
                  {"Tag", Kind::String},
                  {"Components", Kind::Array},
                  {"Children", Kind::Array}}))
    return false;
  if (j.contains("Name")) out.Name = j["Name"].get<std::string>();
  if (j.contains("Position")) out.Position = Vec3(j["Position"]);
  if (j.contains("Rotation")) out.Rotation = Vec3(j["Rotation"]);
  if (j.contains("Scale")) out.Scale = Vec3(j["Scale"]);
  if (j.contains("Active")) out.Active = j["Active"].get<bool>();
  if (j.contains("Tag")) out.Tag = j["Tag"].get<std::string>();
  if (j.contains("Components")) {
    const Json& list = j["Components"];
    for (size_t i = 0; i < list.size(); ++i)
      if (!ReadComponent(list[i], Checker::Join(where, "Components[" + std::to_string(i) + "]"),
                         out, c))
        return false;
  }
  if (j.contains("Children")) {
    const Json& list = j["Children"];
    for (size_t i = 0; i < list.size(); ++i) {
      RacetrackTemplateObjectDesc child;
      // A child without a Name gets this one; a root without one keeps an empty name.
      child.Name = "GameObject";
      if (!ReadObject(list[i], Checker::Join(where, "Children[" + std::to_string(i) + "]"), child,
                      c))
        return false;
      out.Children.push_back(std::move(child));
    }
  }
  return true;
}

bool ReadMaterial(const Json& j, const std::string& at, RacetrackTemplateMaterialDesc& m,
                  Checker& c) {
  if (!c.Members(j, at,
                 {{"Color", Kind::Vec4}, {"Texture", Kind::String}, {"Glossiness", Kind::Number}}))
    return false;
  if (j.contains("Color")) {
    const Json& col = j["Color"];
    m.Color = {col[0].get<float>(), col[1].get<float>(), col[2].get<float>(), col[3].get<float>()};
  }
  m.Texture = j.value("Texture", std::string());
  m.Glossiness = j.value("Glossiness", m.Glossiness);
  // An empty Texture means none and skips the test; a refused path fails the whole file.
  if (!m.Texture.empty() && !Checker::IsSafeRelativePath(m.Texture))
    return c.Fail(at + ".Texture", "must be a path inside the asset folder, without \"..\"");
  return true;
}

}  // namespace

bool RacetrackTemplateFile::Load(const std::string& path, RacetrackTemplateDesc& out,
                                 eng::json::Error* error) {
  eng::json::Error e;
  Json j;
  bool ok = eng::json::ParseFile(path, j, &e);
  // Only an error with a position in the text gets this prefix; others keep their reason as it is.
  if (!ok && e.Position) e.Reason = "not valid JSON: " + e.Reason;
  // Uses the local e, not error, so that the path can be added below whichever step failed.
  if (ok) ok = FromJson(j, out, &e);
  if (ok) return true;
  e.File = path;
  if (error) *error = std::move(e);
  return false;
}

bool RacetrackTemplateFile::Parse(std::string_view text, RacetrackTemplateDesc& out,
                                  eng::json::Error* error) {
  Json j;
  eng::json::Error e;
  if (eng::json::Parse(text, j, &e)) return FromJson(j, out, error);
  e.Reason = "not valid JSON: " + e.Reason;
  if (error) *error = std::move(e);
  return false;
}

bool RacetrackTemplateFile::FromJson(const Json& j, RacetrackTemplateDesc& out,
                                     eng::json::Error* error) {
  Checker c;
  // Filled locally and moved to out only at the end, so a failure halfway leaves the caller's
  // description as it was.
  RacetrackTemplateDesc desc;
  if (c.Members(j, "", {{"Materials", Kind::Object}, {"Root", Kind::Object, true}})) {
    if (j.contains("Materials"))
      for (auto it = j["Materials"].begin(); it != j["Materials"].end() && c.ok; ++it) {
        // A failure turns c.ok false, which ends the loop, so materials after a bad one are not
        // read.
        RacetrackTemplateMaterialDesc m;
        if (ReadMaterial(it.value(), "Materials." + it.key(), m, c)) desc.Materials[it.key()] = m;
      }
    // The result can be ignored because a failure also shows in c.ok, tested next. Root is read
    // with no test for its presence, which rests on the Members() call above.
    if (c.ok) ReadObject(j["Root"], "Root", desc.Root, c);
  }
  if (!c.ok) {
    if (error) *error = c.error;
    return false;
  }
  out = std::move(desc);
  return true;
}

bool RacetrackTemplateFile::Build(const RacetrackTemplateDesc& desc, eng::GameObject& root,
                                  eng::json::Error* error) {
  RacetrackTemplateBuild build(desc);
  eng::json::Error e;
  if (build.Run(root, e)) return true;
  if (error) *error = std::move(e);
  return false;
}

int RacetrackTemplateFile::RegisterAll(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    eng::Log::Error("Template folder '" + dir +
                    "' does not exist; no road templates were registered");
    return 0;
  }
  int count = 0;
  // An error while walking ends the loop; files registered before it stay registered and counted.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::string file = it->path().string();
    // Under content/templates, the file road/asphalt.json becomes road/asphalt; generic_string
    // gives forward slashes on every platform.
    std::string name = fs::relative(it->path(), dir).replace_extension().generic_string();
    // The file is read when the callback runs, not here, so a file that turns out bad is still
    // counted. Both strings are captured by value because they are locals of this loop step.
    eng::Resources::Register(name, [file, name](eng::GameObject& root) {
      RacetrackTemplateDesc desc;
      eng::json::Error error;
      if (!Load(file, desc, &error) || !Build(desc, root, &error)) {
        // Load() fills in File itself; an error from Build() may come without one.
        if (error.File.empty()) error.File = file;
        eng::Log::Error("Road template '" + name + "' is empty: " + error.Message());
      }
    });
    ++count;
  }
  return count;
}

}  // namespace game
