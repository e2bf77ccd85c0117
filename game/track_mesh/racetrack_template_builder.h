// Objects from a checked template description: every model is read first, then the
// hierarchy is made, each component by its row of the component registry.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/json/error.h"
#include "game/track_mesh/racetrack_template_file.h"

namespace eng {
class GameObject;
class Material;
class MeshFilter;
class Renderer;
}  // namespace eng

namespace game {

/// What one build shares between its components: the models read and the materials made.
class RacetrackTemplateBuild {
 public:
  explicit RacetrackTemplateBuild(const RacetrackTemplateDesc& desc) : desc_(desc) {}
  ~RacetrackTemplateBuild();
  RacetrackTemplateBuild(const RacetrackTemplateBuild&) = delete;
  RacetrackTemplateBuild& operator=(const RacetrackTemplateBuild&) = delete;

  /// Makes the description's root on `root`; on failure whatever was made is taken back.
  bool Run(eng::GameObject& root, eng::json::Error& error);

  /// Reads the model `file` of the asset folder once per build.
  bool LoadModel(const std::string& file, std::string& why);
  /// The first object of model `file` with a mesh, named `node` unless `node` is empty.
  eng::MeshFilter* FindNode(const std::string& file, const std::string& node);
  /// A material by name: on `renderer` first, then the file's table (made once per build),
  /// then any material of the models read.
  std::shared_ptr<eng::Material> Material(const std::string& name, const eng::Renderer* renderer);

 private:
  bool Prepare(const RacetrackTemplateObjectDesc& o, eng::json::Error& error);
  bool Make(eng::GameObject& go, const RacetrackTemplateObjectDesc& o, eng::json::Error& error);

  const RacetrackTemplateDesc& desc_;
  std::map<std::string, eng::Handle<eng::GameObject>> models_;
  std::map<std::string, std::shared_ptr<eng::Material>> materials_;
};

}  // namespace game
