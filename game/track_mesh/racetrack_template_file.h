// Template files: road templates described as JSON in content/templates, one file per
// template, registered as resources under their path without ".json" ("road/asphalt").
//
//   {"Materials": {"Paint": {"Color": [1, 1, 1, 1]}},
//    "Root": {"Components": [{"Type": "RacetrackMeshTemplate"},
//                            {"Type": "RacetrackSpacingGroup", "SpacingBefore": 10, "SpacingAfter":
//                            10}],
//             "Children": [
//               {"Name": "Road", "Components": [
//                  {"Type": "RacetrackContinuous"},
//                  {"Type": "Model", "File": "road/road.glb", "Node": "Road"},
//                  {"Type": "MeshCollider"},
//                  {"Type": "RacetrackUVGenerator", "Materials": ["Asphalt"], "Scale": [8, 8]}]},
//               {"Name": "Line", "Position": [0, 0.01, 0], "Components": [
//                  {"Type": "MeshFilter", "Box": {"Size": [0.2, 0.01, 10], "Center": [0, 0, 5],
//                  "Rings": 10}},
//                  {"Type": "MeshRenderer", "Materials": ["Paint"]}]}]}}
//
// Objects: "Name", "Position", "Rotation" (Euler degrees), "Scale", "Active", "Tag",
// "Components", "Children", every member optional. Components are added in list order:
// the marker components with their fields, "Model" (the mesh and materials of a node of a
// generated model, from the asset folder), "MeshFilter" with a "Box", "MeshRenderer" with
// material names, "MeshCollider" (the object's mesh, so after its mesh) and "BoxCollider".
// Materials are looked up on the object's renderer first, then in the file's "Materials".
// Files are read into a description and checked before any object is made.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "engine/math/math.h"

namespace eng {
class GameObject;
}

namespace game {

struct RacetrackTemplateMaterialDesc {
  eng::Vector4 Color{1.0f};
  std::string Texture;  // asset-relative image, optional
  float Glossiness = 0.2f;
};

struct RacetrackTemplateComponentDesc {
  std::string Type;
  std::string Member;      // where it was read, for messages: "Root.Children[0].Components[1]"
  eng::json::Json Fields;  // the checked members, read again when the object is made
};

struct RacetrackTemplateObjectDesc {
  std::string Name;
  eng::Vector3 Position{0.0f};
  eng::Vector3 Rotation{0.0f};
  eng::Vector3 Scale{1.0f};
  bool Active = true;
  std::string Tag;
  std::vector<RacetrackTemplateComponentDesc> Components;
  std::vector<RacetrackTemplateObjectDesc> Children;
};

struct RacetrackTemplateDesc {
  std::map<std::string, RacetrackTemplateMaterialDesc> Materials;
  RacetrackTemplateObjectDesc Root;
};

class RacetrackTemplateFile {
 public:
  /// Reads and checks a file; on failure `out` is untouched and `error` says why
  /// ("content/templates/road/a.json: Root.Children[0].Components[1].MaxAngle: expected a
  /// number"). Component types and their members are those of the component registry.
  static bool Load(const std::string& path, RacetrackTemplateDesc& out,
                   eng::json::Error* error = nullptr);
  static bool Parse(std::string_view text, RacetrackTemplateDesc& out,
                    eng::json::Error* error = nullptr);
  static bool FromJson(const eng::json::Json& json, RacetrackTemplateDesc& out,
                       eng::json::Error* error = nullptr);

  /// Makes the description's root (its components and children) on `root`, which keeps its
  /// name. Models are read first: when one cannot be, nothing is made and `error` says why.
  static bool Build(const RacetrackTemplateDesc& desc, eng::GameObject& root,
                    eng::json::Error* error = nullptr);

  /// Registers every .json file below `dir` as a template at its relative path without the
  /// extension; a file that cannot be used logs its error when the template is first loaded.
  /// Returns the number of files registered.
  static int RegisterAll(const std::string& dir);
};

}  // namespace game
