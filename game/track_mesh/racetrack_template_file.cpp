// Template files. Sections:
//   [Checking]  what each member may hold, and the checks run while a file is read
//   [Reading]   JSON into descriptions
//   [Building]  objects from a description: models first, then the hierarchy
//   the public entry points, at the end
#include "game/track_mesh/racetrack_template_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/asset_dir.h"
#include "engine/render/gltf.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/track/racetrack_enums.h"
#include "game/track_mesh/racetrack_continuous.h"
#include "game/track_mesh/racetrack_mesh_template.h"
#include "game/track_mesh/racetrack_spaced.h"
#include "game/track_mesh/racetrack_spacing_group.h"
#include "game/track_mesh/racetrack_template_shapes.h"
#include "game/track_mesh/racetrack_uv_generator.h"
#include "game/track_mesh/racetrack_widen_ranges.h"

#ifndef STUNTWAY_TRACK_MESH_CONTENT_DIR_DEFAULT
#define STUNTWAY_TRACK_MESH_CONTENT_DIR_DEFAULT "content"
#endif

namespace game {

using Json = nlohmann::ordered_json;

namespace {

// ---------------------------------------------------------------------------------------
// [Checking] what each member may hold

enum class Kind {
  Bool,
  Number,
  Int,
  Vec2,
  Vec3,
  Vec4,
  String,
  Strings,
  Range,
  Side,
  Box,
  Object,
  Array
};

struct Field {
  const char* name;
  Kind kind;
  bool required = false;
};

struct ComponentSpec {
  const char* type;
  std::vector<Field> fields;
};

const std::vector<ComponentSpec>& Specs() {
  static const std::vector<ComponentSpec> specs = {
      {"RacetrackMeshTemplate", {}},
      {"RacetrackContinuous",
       {{"RemoveInternalFaces", Kind::Bool}, {"InternalFaceZThreshold", Kind::Number}}},
      {"RacetrackSpaced",
       {{"IsVertical", Kind::Bool},
        {"MaxZAngle", Kind::Number},
        {"MaxXAngle", Kind::Number},
        {"ApplyWidening", Kind::Bool}}},
      {"RacetrackSpacingGroup",
       {{"Index", Kind::Int}, {"SpacingBefore", Kind::Number}, {"SpacingAfter", Kind::Number}}},
      {"RacetrackWidenRanges",
       {{"Left", Kind::Range}, {"Right", Kind::Range}, {"Y", Kind::Number}}},
      {"RacetrackUVGenerator",
       {{"Materials", Kind::Strings},
        {"Side", Kind::Side},
        {"MaxAngle", Kind::Number},
        {"Scale", Kind::Vec2},
        {"Offset", Kind::Vec2},
        {"Rotation", Kind::Number}}},
      {"Model", {{"File", Kind::String, true}, {"Node", Kind::String}}},
      {"MeshFilter", {{"Box", Kind::Box, true}}},
      {"MeshRenderer", {{"Materials", Kind::Strings}}},
      {"MeshCollider", {{"Convex", Kind::Bool}}},
      {"BoxCollider", {{"Size", Kind::Vec3}, {"Center", Kind::Vec3}, {"IsTrigger", Kind::Bool}}},
  };
  return specs;
}

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Bool:
      return "true or false";
    case Kind::Number:
      return "a number";
    case Kind::Int:
      return "a whole number";
    case Kind::Vec2:
      return "an array of 2 numbers";
    case Kind::Vec3:
      return "an array of 3 numbers";
    case Kind::Vec4:
      return "an array of 4 numbers";
    case Kind::String:
      return "a string";
    case Kind::Strings:
      return "an array of strings";
    case Kind::Range:
      return "an object with X0, X1 and MinWidth";
    case Kind::Side:
      return "\"Top\", \"Bottom\" or \"TopAndBottom\"";
    case Kind::Box:
      return "an object with Size, Center and Rings";
    case Kind::Object:
      return "an object";
    case Kind::Array:
      return "an array";
  }
  return "?";
}

bool IsNumbers(const Json& j, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (const Json& e : j)
    if (!e.is_number()) return false;
  return true;
}

/// Asset-relative paths only: no absolute paths, no way out of the asset folder.
bool IsSafeRelativePath(const std::string& p) {
  if (p.empty()) return false;
  std::filesystem::path path(p);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

class Checker {
 public:
  RacetrackTemplateError error;
  bool ok = true;

  bool Fail(const std::string& member, const std::string& reason) {
    if (ok) error = {{}, member, reason};
    ok = false;
    return false;
  }

  bool Value(const Json& j, Kind kind, const std::string& where) {
    switch (kind) {
      case Kind::Bool:
        return j.is_boolean() || Fail(where, std::string("expected ") + KindName(kind));
      case Kind::Number:
        return j.is_number() || Fail(where, std::string("expected ") + KindName(kind));
      case Kind::Int:
        return j.is_number_integer() || Fail(where, std::string("expected ") + KindName(kind));
      case Kind::Vec2:
        return IsNumbers(j, 2) || Fail(where, std::string("expected ") + KindName(kind));
      case Kind::Vec3:
        return IsNumbers(j, 3) || Fail(where, std::string("expected ") + KindName(kind));
      case Kind::Vec4:
        return IsNumbers(j, 4) || Fail(where, std::string("expected ") + KindName(kind));
      case Kind::String:
        return j.is_string() || Fail(where, std::string("expected ") + KindName(kind));
      case Kind::Strings:
        if (!j.is_array()) return Fail(where, std::string("expected ") + KindName(kind));
        for (size_t i = 0; i < j.size(); ++i)
          if (!j[i].is_string())
            return Fail(where + "[" + std::to_string(i) + "]", "expected a string");
        return true;
      case Kind::Range:
        return Members(j, where,
                       {{"X0", Kind::Number}, {"X1", Kind::Number}, {"MinWidth", Kind::Number}});
      case Kind::Side: {
        RacetrackUVGenerationSide side;
        return (j.is_string() && TryParseEnum(j.get<std::string>(), side)) ||
               Fail(where, std::string("expected ") + KindName(kind));
      }
      case Kind::Box:
        if (!Members(j, where,
                     {{"Size", Kind::Vec3, true}, {"Center", Kind::Vec3}, {"Rings", Kind::Int}}))
          return false;
        if (j.contains("Rings") && j["Rings"].get<long long>() < 1)
          return Fail(where + ".Rings", "must be at least 1");
        return true;
      case Kind::Object:
        return j.is_object() || Fail(where, "expected an object");
      case Kind::Array:
        return j.is_array() || Fail(where, "expected an array");
    }
    return false;
  }

  bool Members(const Json& j, const std::string& where, const std::vector<Field>& fields,
               bool allowType = false) {
    if (!j.is_object()) return Fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (allowType && it.key() == "Type") continue;
      const Field* f = nullptr;
      for (const Field& candidate : fields)
        if (it.key() == candidate.name) f = &candidate;
      if (!f) {
        std::string expected;
        for (const Field& candidate : fields)
          expected += (expected.empty() ? "" : ", ") + std::string(candidate.name);
        return Fail(Join(where, it.key()),
                    "unknown member" + (expected.empty() ? std::string(" (this kind has none)")
                                                         : " (expected " + expected + ")"));
      }
      if (!Value(it.value(), f->kind, Join(where, it.key()))) return false;
    }
    for (const Field& f : fields)
      if (f.required && !j.contains(f.name)) return Fail(Join(where, f.name), "is required");
    return true;
  }

  static std::string Join(const std::string& where, const std::string& member) {
    return where.empty() ? member : where + "." + member;
  }
};

// ---------------------------------------------------------------------------------------
// [Reading] JSON into descriptions

eng::Vector3 Vec3(const Json& j) {
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
eng::Vector2 Vec2(const Json& j) {
  return {j[0].get<float>(), j[1].get<float>()};
}

bool ReadObject(const Json& j, const std::string& where, RacetrackTemplateObjectDesc& out,
                Checker& c) {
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
    if (!list.is_array()) return c.Fail(where + ".Components", "expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string at = Checker::Join(where, "Components[" + std::to_string(i) + "]");
      const Json& cj = list[i];
      if (!cj.is_object() || !cj.contains("Type") || !cj["Type"].is_string())
        return c.Fail(at, "expected an object with a \"Type\"");
      std::string type = cj["Type"].get<std::string>();
      const ComponentSpec* spec = nullptr;
      for (const ComponentSpec& s : Specs())
        if (type == s.type) spec = &s;
      if (!spec) {
        std::string known;
        for (const ComponentSpec& s : Specs())
          known += (known.empty() ? "" : ", ") + std::string(s.type);
        return c.Fail(at + ".Type",
                      "unknown component \"" + type + "\" (expected one of " + known + ")");
      }
      if (!c.Members(cj, at, spec->fields, true)) return false;
      if (type == "Model" && !IsSafeRelativePath(cj["File"].get<std::string>()))
        return c.Fail(at + ".File", "must be a path inside the asset folder, without \"..\"");
      out.Components.push_back({type, at, cj});
    }
  }
  if (j.contains("Children")) {
    const Json& list = j["Children"];
    if (!list.is_array()) return c.Fail(where + ".Children", "expected an array of objects");
    for (size_t i = 0; i < list.size(); ++i) {
      RacetrackTemplateObjectDesc child;
      child.Name = "GameObject";
      if (!ReadObject(list[i], Checker::Join(where, "Children[" + std::to_string(i) + "]"), child,
                      c))
        return false;
      out.Children.push_back(std::move(child));
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// [Building] objects from a description

/// Models read for one build, and the materials the build has made.
class BuildContext {
 public:
  explicit BuildContext(const RacetrackTemplateDesc& d) : desc(d) {}
  ~BuildContext() {
    for (auto& [file, root] : models)
      if (eng::GameObject* go = root.Get()) eng::DestroyImmediate(go);
  }

  const RacetrackTemplateDesc& desc;
  std::map<std::string, eng::Handle<eng::GameObject>> models;
  std::map<std::string, std::shared_ptr<eng::Material>> materials;

  /// Reads every model the description uses, before anything is made.
  bool LoadModels(const RacetrackTemplateObjectDesc& o, RacetrackTemplateError& error) {
    for (const auto& comp : o.Components) {
      if (comp.Type != "Model") continue;
      const std::string file = comp.Fields["File"].get<std::string>();
      if (!models.count(file)) {
        eng::GameObject* root = eng::GameObject::Create("model " + file);
        std::string why;
        if (!eng::render::LoadGltf(eng::render::AssetPath(file), *root, why)) {
          eng::DestroyImmediate(root);
          error = {{}, comp.Member + ".File", why};
          return false;
        }
        models[file] = root;
      }
      if (!FindNode(comp)) {
        error = {{},
                 comp.Member + ".Node",
                 "model \"" + file + "\" has no " +
                     (comp.Fields.contains("Node")
                          ? "node \"" + comp.Fields["Node"].get<std::string>() + "\" with a mesh"
                          : std::string("mesh"))};
        return false;
      }
    }
    for (const auto& child : o.Children)
      if (!LoadModels(child, error)) return false;
    return true;
  }

  eng::MeshFilter* FindNode(const RacetrackTemplateComponentDesc& comp) {
    eng::GameObject* root = models[comp.Fields["File"].get<std::string>()].Get();
    if (!root) return nullptr;
    std::string node = comp.Fields.value("Node", std::string());
    std::function<eng::MeshFilter*(eng::GameObject*)> find =
        [&](eng::GameObject* go) -> eng::MeshFilter* {
      auto* f = go->GetComponent<eng::MeshFilter>();
      if (f && f->sharedMesh && (node.empty() || go->name == node)) return f;
      for (eng::Transform* t : go->transform()->children())
        if (auto* r = find(t->gameObject())) return r;
      return nullptr;
    };
    return find(root);
  }

  /// A material by name: on `renderer` first, then the file's table (made once per build),
  /// then any material of the models read.
  std::shared_ptr<eng::Material> Material(const std::string& name, const eng::Renderer* renderer) {
    if (renderer)
      for (const auto& m : renderer->sharedMaterials)
        if (m && m->name == name) return m;
    if (auto it = materials.find(name); it != materials.end()) return it->second;
    if (auto it = desc.Materials.find(name); it != desc.Materials.end()) {
      auto m = std::make_shared<eng::Material>(name);
      m->SetColor(it->second.Color);
      m->SetFloat("_Glossiness", it->second.Glossiness);
      if (!it->second.Texture.empty()) {
        std::string why;
        m->mainTexture = eng::Texture2D::Load(eng::render::AssetPath(it->second.Texture), &why);
        if (!m->mainTexture)
          eng::Log::Warning("Template material '" + name + "': " + why + "; drawn in its colour");
      }
      return materials[name] = m;
    }
    for (auto& [file, root] : models)
      if (eng::GameObject* go = root.Get())
        for (auto* r : go->GetComponentsInChildren<eng::Renderer>(true))
          for (const auto& m : r->sharedMaterials)
            if (m && m->name == name) return m;
    return nullptr;
  }

  bool AddComponent(eng::GameObject& go, const RacetrackTemplateComponentDesc& comp,
                    RacetrackTemplateError& error) {
    const Json& f = comp.Fields;
    const std::string& type = comp.Type;
    if (type == "RacetrackMeshTemplate") {
      go.AddComponent<RacetrackMeshTemplate>();
    } else if (type == "RacetrackContinuous") {
      auto* c = go.AddComponent<RacetrackContinuous>();
      c->RemoveInternalFaces = f.value("RemoveInternalFaces", c->RemoveInternalFaces);
      c->InternalFaceZThreshold = f.value("InternalFaceZThreshold", c->InternalFaceZThreshold);
    } else if (type == "RacetrackSpaced") {
      auto* c = go.AddComponent<RacetrackSpaced>();
      c->IsVertical = f.value("IsVertical", c->IsVertical);
      c->MaxZAngle = f.value("MaxZAngle", c->MaxZAngle);
      c->MaxXAngle = f.value("MaxXAngle", c->MaxXAngle);
      c->ApplyWidening = f.value("ApplyWidening", c->ApplyWidening);
    } else if (type == "RacetrackSpacingGroup") {
      auto* c = go.AddComponent<RacetrackSpacingGroup>();
      c->Index = f.value("Index", c->Index);
      c->SpacingBefore = f.value("SpacingBefore", c->SpacingBefore);
      c->SpacingAfter = f.value("SpacingAfter", c->SpacingAfter);
    } else if (type == "RacetrackWidenRanges") {
      auto* c = go.AddComponent<RacetrackWidenRanges>();
      auto range = [&](const char* key, RacetrackWidenRanges::Range& r) {
        if (!f.contains(key)) return;
        const Json& j = f[key];
        r = {j.value("X0", 0.0f), j.value("X1", 0.0f), j.value("MinWidth", 0.0f)};
      };
      range("Left", c->Left);
      range("Right", c->Right);
      c->Y = f.value("Y", c->Y);
    } else if (type == "RacetrackUVGenerator") {
      auto* c = go.AddComponent<RacetrackUVGenerator>();
      for (const Json& name : f.value("Materials", Json::array())) {
        auto m = Material(name.get<std::string>(), go.GetComponent<eng::Renderer>());
        if (!m)
          return Fail(error, comp.Member + ".Materials",
                      "no material \"" + name.get<std::string>() + "\"");
        c->Materials.push_back(m);
      }
      if (f.contains("Side")) TryParseEnum(f["Side"].get<std::string>(), c->Side);
      c->MaxAngle = f.value("MaxAngle", c->MaxAngle);
      if (f.contains("Scale")) c->Scale = Vec2(f["Scale"]);
      if (f.contains("Offset")) c->Offset = Vec2(f["Offset"]);
      c->Rotation = f.value("Rotation", c->Rotation);
    } else if (type == "Model") {
      eng::MeshFilter* node = FindNode(comp);
      go.AddComponent<eng::MeshFilter>(node->sharedMesh);
      auto* renderer = go.AddComponent<eng::MeshRenderer>();
      if (auto* from = node->GetComponent<eng::Renderer>())
        renderer->sharedMaterials = from->sharedMaterials;
    } else if (type == "MeshFilter") {
      const Json& box = f["Box"];
      go.AddComponent<eng::MeshFilter>(RacetrackTemplateShapes::Box(
          go.name, Vec3(box["Size"]),
          box.contains("Center") ? Vec3(box["Center"]) : eng::Vector3(0.0f),
          box.value("Rings", 1)));
    } else if (type == "MeshRenderer") {
      auto* renderer = go.GetComponent<eng::MeshRenderer>();
      if (!renderer) renderer = go.AddComponent<eng::MeshRenderer>();
      std::vector<std::shared_ptr<eng::Material>> list;
      for (const Json& name : f.value("Materials", Json::array())) {
        auto m = Material(name.get<std::string>(), nullptr);
        if (!m)
          return Fail(error, comp.Member + ".Materials",
                      "no material \"" + name.get<std::string>() + "\"");
        list.push_back(m);
      }
      renderer->sharedMaterials = std::move(list);
    } else if (type == "MeshCollider") {
      auto* filter = go.GetComponent<eng::MeshFilter>();
      if (!filter || !filter->mesh())
        return Fail(error, comp.Member,
                    "a MeshCollider takes the object's mesh: put a Model or MeshFilter before it");
      auto* c = go.AddComponent<eng::MeshCollider>();
      c->SetConvex(f.value("Convex", false));
      c->SetMesh(filter->mesh()->vertices(), filter->mesh()->triangles());
    } else if (type == "BoxCollider") {
      auto* c = go.AddComponent<eng::BoxCollider>();
      if (f.contains("Size")) c->SetSize(Vec3(f["Size"]));
      if (f.contains("Center")) c->SetCenter(Vec3(f["Center"]));
      c->SetIsTrigger(f.value("IsTrigger", false));
    }
    return true;
  }

  bool Make(eng::GameObject& go, const RacetrackTemplateObjectDesc& o,
            RacetrackTemplateError& error) {
    eng::Transform* t = go.transform();
    t->SetLocalPositionAndRotation(o.Position, eng::Euler(o.Rotation));
    t->SetLocalScale(o.Scale);
    if (!o.Tag.empty()) go.tag = o.Tag;
    for (const auto& comp : o.Components)
      if (!AddComponent(go, comp, error)) return false;
    for (const auto& child : o.Children)
      if (!Make(*go.CreateChild(child.Name), child, error)) return false;
    // Last, so nothing is made under an inactive parent before its parts exist.
    if (!o.Active) go.SetActive(false);
    return true;
  }

  static bool Fail(RacetrackTemplateError& error, const std::string& member,
                   const std::string& reason) {
    error = {{}, member, reason};
    return false;
  }
};

}  // namespace

std::string RacetrackTemplateError::Message() const {
  std::string out = File;
  if (!Member.empty()) out += (out.empty() ? "" : ": ") + Member;
  return out + (out.empty() ? "" : ": ") + Reason;
}

bool RacetrackTemplateFile::Load(const std::string& path, RacetrackTemplateDesc& out,
                                 RacetrackTemplateError* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = {path, {}, "cannot be read"};
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  RacetrackTemplateError e;
  if (!Parse(text.str(), out, &e)) {
    e.File = path;
    if (error) *error = e;
    return false;
  }
  return true;
}

bool RacetrackTemplateFile::Parse(std::string_view text, RacetrackTemplateDesc& out,
                                  RacetrackTemplateError* error) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::parse_error& e) {
    if (error) *error = {{}, {}, std::string("not valid JSON: ") + e.what()};
    return false;
  }
  return FromJson(j, out, error);
}

bool RacetrackTemplateFile::FromJson(const Json& j, RacetrackTemplateDesc& out,
                                     RacetrackTemplateError* error) {
  Checker c;
  RacetrackTemplateDesc desc;
  if (c.Members(j, "", {{"Materials", Kind::Object}, {"Root", Kind::Object, true}})) {
    if (j.contains("Materials"))
      for (auto it = j["Materials"].begin(); it != j["Materials"].end(); ++it) {
        std::string at = "Materials." + it.key();
        if (!c.Members(
                it.value(), at,
                {{"Color", Kind::Vec4}, {"Texture", Kind::String}, {"Glossiness", Kind::Number}}))
          break;
        RacetrackTemplateMaterialDesc m;
        if (it.value().contains("Color")) {
          const Json& col = it.value()["Color"];
          m.Color = {col[0].get<float>(), col[1].get<float>(), col[2].get<float>(),
                     col[3].get<float>()};
        }
        m.Texture = it.value().value("Texture", std::string());
        m.Glossiness = it.value().value("Glossiness", m.Glossiness);
        if (!m.Texture.empty() && !IsSafeRelativePath(m.Texture)) {
          c.Fail(at + ".Texture", "must be a path inside the asset folder, without \"..\"");
          break;
        }
        desc.Materials[it.key()] = m;
      }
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
                                  RacetrackTemplateError* error) {
  BuildContext context(desc);
  RacetrackTemplateError e;
  const size_t componentsBefore = root.components().size();
  bool ok = context.LoadModels(desc.Root, e);
  if (ok) ok = context.Make(root, desc.Root, e);
  if (!ok) {
    // Take back whatever was made, so a failed template is an empty one.
    while (root.transform()->childCount() > 0)
      eng::DestroyImmediate(root.transform()->GetChild(0)->gameObject());
    while (root.components().size() > componentsBefore)
      eng::DestroyImmediate(root.components().back().get());
    if (error) *error = e;
  }
  return ok;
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
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::string file = it->path().string();
    std::string name = fs::relative(it->path(), dir).replace_extension().generic_string();
    eng::Resources::Register(name, [file, name](eng::GameObject& root) {
      RacetrackTemplateDesc desc;
      RacetrackTemplateError error;
      if (!Load(file, desc, &error) || !Build(desc, root, &error)) {
        if (error.File.empty()) error.File = file;
        eng::Log::Error("Road template '" + name + "' is empty: " + error.Message());
      }
    });
    ++count;
  }
  return count;
}

std::string RacetrackTemplateFile::DefaultDir() {
  if (const char* d = std::getenv("STUNTWAY_CONTENT_DIR"); d && *d)
    return std::string(d) + "/templates";
  return std::string(STUNTWAY_TRACK_MESH_CONTENT_DIR_DEFAULT) + "/templates";
}

}  // namespace game
