/*
 * Turns checked component descriptions into components on game objects, by way of a table of rows
 * that pair a type name with its fields and callbacks. Lookup, name listing and registration all
 * work on the one table held by Types(). The callbacks read the JSON without checking its shape,
 * so a description must have passed the check against its row's fields first. Components of one
 * object also depend on their order: a MeshCollider reads the mesh already on the object, and a
 * RacetrackUVGenerator looks up its materials with the renderer already there.
 */
#include "game/track_mesh/racetrack_component_registry.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "game/track/racetrack_enums.h"
#include "game/track_mesh/racetrack_continuous.h"
#include "game/track_mesh/racetrack_mesh_template.h"
#include "game/track_mesh/racetrack_spaced.h"
#include "game/track_mesh/racetrack_spacing_group.h"
#include "game/track_mesh/racetrack_template_builder.h"
#include "game/track_mesh/racetrack_template_shapes.h"
#include "game/track_mesh/racetrack_uv_generator.h"
#include "game/track_mesh/racetrack_widen_ranges.h"

namespace game {

namespace {

using Json = eng::json::Json;
using Kind = TemplateFieldKind;
using Comp = RacetrackTemplateComponentDesc;

// Reads the first three elements without testing the array's length, so the caller must pass a
// value already checked as a vector.
eng::Vector3 Vec3(const Json& j) {
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
eng::Vector2 Vec2(const Json& j) {
  return {j[0].get<float>(), j[1].get<float>()};
}

// Fills in the error and returns false, so that a callback can report and leave with a single
// return statement.
bool Fail(eng::json::Error& error, const std::string& member, const std::string& reason) {
  error = {{}, member, reason, std::nullopt};
  return false;
}

// The materials named by `c.Fields["Materials"]`, looked up as RacetrackTemplateBuild does.
bool Materials(RacetrackTemplateBuild& b, const Comp& c, const eng::Renderer* renderer,
               std::vector<std::shared_ptr<eng::Material>>& out, eng::json::Error& error) {
  // A missing Materials member reads as an empty array: nothing is appended and the call succeeds.
  for (const Json& name : c.Fields.value("Materials", Json::array())) {
    auto m = b.Material(name.get<std::string>(), renderer);
    // The first unknown name ends the lookup, and the materials found before it stay in `out`.
    if (!m)
      return Fail(error, c.Member + ".Materials",
                  "no material \"" + name.get<std::string>() + "\"");
    out.push_back(m);
  }
  return true;
}

std::string NodeOf(const Comp& c) {
  return c.Fields.value("Node", std::string());
}

// Loads the model and makes sure the wanted node exists, which is what lets BuildModel use the
// result of FindNode without a null test.
bool PrepareModel(RacetrackTemplateBuild& b, const Comp& c, eng::json::Error& error) {
  const std::string file = c.Fields["File"].get<std::string>();
  std::string why;
  if (!b.LoadModel(file, why)) return Fail(error, c.Member + ".File", why);
  // The wording depends on whether the file named a node: with Node "Post" it ends in 'has no node
  // "Post" with a mesh', without one in 'has no mesh'.
  if (!b.FindNode(file, NodeOf(c)))
    return Fail(error, c.Member + ".Node",
                "model \"" + file + "\" has no " +
                    (c.Fields.contains("Node") ? "node \"" + NodeOf(c) + "\" with a mesh"
                                               : std::string("mesh")));
  return true;
}

bool BuildModel(RacetrackTemplateBuild& b, eng::GameObject& go, const Comp& c, eng::json::Error&) {
  eng::MeshFilter* node = b.FindNode(c.Fields["File"].get<std::string>(), NodeOf(c));
  go.AddComponent<eng::MeshFilter>(node->sharedMesh);
  auto* renderer = go.AddComponent<eng::MeshRenderer>();
  // A node without a renderer is accepted; the new MeshRenderer then keeps the material list it
  // was created with.
  if (auto* from = node->GetComponent<eng::Renderer>())
    renderer->sharedMaterials = from->sharedMaterials;
  return true;
}

// The table is a function-local static, so it is built with its template rows on the first call,
// even when that call is a registration made during start-up. A deque keeps references to its
// elements valid through push_back, which the pointers given out by FindRacetrackComponentType
// rely on.
std::deque<RacetrackComponentType>& Types() {
  static std::deque<RacetrackComponentType> types = {
      {"RacetrackMeshTemplate",
       {},
       nullptr,
       [](RacetrackTemplateBuild&, eng::GameObject& go, const Comp&, eng::json::Error&) {
         go.AddComponent<RacetrackMeshTemplate>();
         return true;
       }},
      {"RacetrackContinuous",
       {{"RemoveInternalFaces", Kind::Bool}, {"InternalFaceZThreshold", Kind::Number}},
       nullptr,
       [](RacetrackTemplateBuild&, eng::GameObject& go, const Comp& c, eng::json::Error&) {
         auto* t = go.AddComponent<RacetrackContinuous>();
         // The fallback is the new component's own value, so a member left out of the file keeps
         // the default set by the class.
         t->RemoveInternalFaces = c.Fields.value("RemoveInternalFaces", t->RemoveInternalFaces);
         t->InternalFaceZThreshold =
             c.Fields.value("InternalFaceZThreshold", t->InternalFaceZThreshold);
         return true;
       }},
      {"RacetrackSpaced",
       {{"IsVertical", Kind::Bool},
        {"MaxZAngle", Kind::Number},
        {"MaxXAngle", Kind::Number},
        {"ApplyWidening", Kind::Bool}},
       nullptr,
       [](RacetrackTemplateBuild&, eng::GameObject& go, const Comp& c, eng::json::Error&) {
         auto* t = go.AddComponent<RacetrackSpaced>();
         t->IsVertical = c.Fields.value("IsVertical", t->IsVertical);
         t->MaxZAngle = c.Fields.value("MaxZAngle", t->MaxZAngle);
         t->MaxXAngle = c.Fields.value("MaxXAngle", t->MaxXAngle);
         t->ApplyWidening = c.Fields.value("ApplyWidening", t->ApplyWidening);
         return true;
       }},
      {"RacetrackSpacingGroup",
       {{"Index", Kind::Int}, {"SpacingBefore", Kind::Number}, {"SpacingAfter", Kind::Number}},
       nullptr,
       [](RacetrackTemplateBuild&, eng::GameObject& go, const Comp& c, eng::json::Error&) {
         auto* t = go.AddComponent<RacetrackSpacingGroup>();
         t->Index = c.Fields.value("Index", t->Index);
         t->SpacingBefore = c.Fields.value("SpacingBefore", t->SpacingBefore);
         t->SpacingAfter = c.Fields.value("SpacingAfter", t->SpacingAfter);
         return true;
       }},
      {"RacetrackWidenRanges",
       {{"Left", Kind::Range}, {"Right", Kind::Range}, {"Y", Kind::Number}},
       nullptr,
       [](RacetrackTemplateBuild&, eng::GameObject& go, const Comp& c, eng::json::Error&) {
         auto* t = go.AddComponent<RacetrackWidenRanges>();
         // A missing key leaves the range as the component made it, but a key that is present
         // replaces the whole range. Given only X1 = 2, the values become X0 = 0, X1 = 2 and
         // MinWidth = 0, whatever the defaults were.
         auto range = [&](const char* key, RacetrackWidenRanges::Range& r) {
           if (!c.Fields.contains(key)) return;
           const Json& j = c.Fields[key];
           r = {j.value("X0", 0.0f), j.value("X1", 0.0f), j.value("MinWidth", 0.0f)};
         };
         range("Left", t->Left);
         range("Right", t->Right);
         t->Y = c.Fields.value("Y", t->Y);
         return true;
       }},
      {"RacetrackUVGenerator",
       {{"Materials", Kind::Strings},
        {"Side", Kind::Side},
        {"MaxAngle", Kind::Number},
        {"Scale", Kind::Vec2},
        {"Offset", Kind::Vec2},
        {"Rotation", Kind::Number}},
       nullptr,
       [](RacetrackTemplateBuild& b, eng::GameObject& go, const Comp& c, eng::json::Error& error) {
         auto* t = go.AddComponent<RacetrackUVGenerator>();
         // The renderer is the one on the object at this moment, or null, so a Model or
         // MeshRenderer has to come before the generator for its renderer to be used in the
         // lookup.
         if (!Materials(b, c, go.GetComponent<eng::Renderer>(), t->Materials, error)) return false;
         const Json& f = c.Fields;
         if (f.contains("Side")) TryParseEnum(f["Side"].get<std::string>(), t->Side);
         t->MaxAngle = f.value("MaxAngle", t->MaxAngle);
         if (f.contains("Scale")) t->Scale = Vec2(f["Scale"]);
         if (f.contains("Offset")) t->Offset = Vec2(f["Offset"]);
         t->Rotation = f.value("Rotation", t->Rotation);
         return true;
       }},
      {"Model",
       {{"File", Kind::AssetPath, true}, {"Node", Kind::String}},
       PrepareModel,
       BuildModel},
      {"MeshFilter",
       {{"Box", Kind::Box, true}},
       nullptr,
       [](RacetrackTemplateBuild&, eng::GameObject& go, const Comp& c, eng::json::Error&) {
         // Box and its Size are read without a presence test and must exist by now. Center falls
         // back to the origin and Rings to 1.
         const Json& box = c.Fields["Box"];
         go.AddComponent<eng::MeshFilter>(RacetrackTemplateShapes::Box(
             go.name, Vec3(box["Size"]),
             box.contains("Center") ? Vec3(box["Center"]) : eng::Vector3(0.0f),
             box.value("Rings", 1)));
         return true;
       }},
      {"MeshRenderer",
       {{"Materials", Kind::Strings}},
       nullptr,
       [](RacetrackTemplateBuild& b, eng::GameObject& go, const Comp& c, eng::json::Error& error) {
         // Reuses a renderer that an earlier component, such as Model, put on the object, so the
         // materials listed here replace the model's instead of going to a second renderer.
         auto* renderer = go.GetComponent<eng::MeshRenderer>();
         if (!renderer) renderer = go.AddComponent<eng::MeshRenderer>();
         std::vector<std::shared_ptr<eng::Material>> list;
         // Names are collected in a local list first, so a failed lookup leaves the renderer's
         // materials as they were.
         if (!Materials(b, c, nullptr, list, error)) return false;
         renderer->sharedMaterials = std::move(list);
         return true;
       }},
      {"MeshCollider",
       {{"Convex", Kind::Bool}},
       nullptr,
       [](RacetrackTemplateBuild&, eng::GameObject& go, const Comp& c, eng::json::Error& error) {
         // The collider takes its vertices and triangles from the filter here, during the build,
         // hence the need for a filter with a mesh earlier in the list.
         auto* filter = go.GetComponent<eng::MeshFilter>();
         if (!filter || !filter->mesh())
           return Fail(
               error, c.Member,
               "a MeshCollider takes the object's mesh: put a Model or MeshFilter before it");
         auto* t = go.AddComponent<eng::MeshCollider>();
         t->SetConvex(c.Fields.value("Convex", false));
         t->SetMesh(filter->mesh()->vertices(), filter->mesh()->triangles());
         return true;
       }},
      {"BoxCollider",
       {{"Size", Kind::Vec3}, {"Center", Kind::Vec3}, {"IsTrigger", Kind::Bool}},
       nullptr,
       [](RacetrackTemplateBuild&, eng::GameObject& go, const Comp& c, eng::json::Error&) {
         auto* t = go.AddComponent<eng::BoxCollider>();
         // Size and Center are set only when given, otherwise the collider keeps its own;
         // IsTrigger is set either way, to false when absent.
         if (c.Fields.contains("Size")) t->SetSize(Vec3(c.Fields["Size"]));
         if (c.Fields.contains("Center")) t->SetCenter(Vec3(c.Fields["Center"]));
         t->SetIsTrigger(c.Fields.value("IsTrigger", false));
         return true;
       }},
  };
  return types;
}

}  // namespace

const std::deque<RacetrackComponentType>& RacetrackComponentTypes() {
  return Types();
}

// Both the use and the text of the name must match, so one name can have a separate row for each
// use. The returned pointer stays valid as rows are added, but registering the same type and use
// again changes the row it points to.
const RacetrackComponentType* FindRacetrackComponentType(std::string_view type,
                                                         RacetrackComponentUse use) {
  for (const RacetrackComponentType& t : Types())
    if (t.Use == use && type == t.Type) return &t;
  return nullptr;
}

std::string RacetrackComponentTypeNames(RacetrackComponentUse use, const char* lastSeparator) {
  std::vector<const char*> names;
  for (const RacetrackComponentType& t : Types())
    if (t.Use == use) names.push_back(t.Type);
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    // lastSeparator goes only before the final name: with " or ", three names give "A, B or C" and
    // two give "A or B". A single name gets no separator, and no names give an empty string.
    if (i > 0) out += i + 1 == names.size() ? lastSeparator : ", ";
    out += names[i];
  }
  return out;
}

// The row stores its name as a bare pointer, so the text must outlive the table, as a string
// literal does.
void RegisterRacetrackComponentType(RacetrackComponentType row) {
  for (RacetrackComponentType& t : Types())
    if (t.Use == row.Use && std::string_view(t.Type) == row.Type) {
      // Overwriting in place keeps the row's address and its position in the listed order.
      t = std::move(row);
      return;
    }
  Types().push_back(std::move(row));
}

}  // namespace game
