// A small world for track mesh tests: a track with curves, templates declared inline as boxes,
// and helpers to read back what the builder made.
//
// clang-format off
// Index of this file:
// [SECTION] templates
// [SECTION] track
// clang-format on
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_curve.h"
#include "game/track/racetrack_host_services.h"
#include "game/track_mesh/racetrack_builder.h"
#include "game/track_mesh/racetrack_continuous.h"
#include "game/track_mesh/racetrack_mesh_info_cache.h"
#include "game/track_mesh/racetrack_mesh_template.h"
#include "game/track_mesh/racetrack_spaced.h"
#include "game/track_mesh/racetrack_spacing_group.h"
#include "game/track_mesh/racetrack_template_copy.h"
#include "game/track_mesh/racetrack_template_shapes.h"
#include "tests/support/fresh_test.h"
#include "tests/support/near.h"

namespace test {

class TrackMeshTest : public FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    ResetAll();
  }

  void ResetAll() {
    _root = nullptr;
    ResetGlobals();
    // Destroyed copies go at once, as in a track tool, so a test sees the result without a frame.
    game::RacetrackHostServices::SetEditing(true);
    game::RacetrackBuilder::InstallRuntimeInfoCalculator();
  }

  // [SECTION] templates

  using Declare = std::function<void(eng::GameObject& root)>;
  /// Registers a template at `path` whose root carries a RacetrackMeshTemplate; `declare`
  /// adds its parts.
  static void DeclareTemplate(const std::string& path, Declare declare) {
    eng::Resources::Register(path, [declare](eng::GameObject& root) {
      root.AddComponent<game::RacetrackMeshTemplate>();
      if (declare) declare(root);
    });
  }
  /// A continuous part: a box mesh of `size` starting at z = 0 (so the template's length is
  /// size.z), with a renderer, cut into `rings` along Z.
  static eng::MeshFilter* AddBox(eng::GameObject& parent, const std::string& name,
                                 eng::Vector3 size, int rings = 4, eng::Vector3 offset = {}) {
    eng::GameObject* go = parent.CreateChild(name);
    go->AddComponent<game::RacetrackContinuous>();
    return AddMesh(*go, size, rings, offset);
  }
  /// A box mesh (with a renderer) on `go` itself.
  static eng::MeshFilter* AddMesh(eng::GameObject& go, eng::Vector3 size, int rings = 4,
                                  eng::Vector3 offset = {}) {
    auto mesh = game::RacetrackTemplateShapes::Box(
        go.name + "Mesh", size, offset + eng::Vector3(0.0f, -size.y * 0.5f, size.z * 0.5f), rings);
    auto* f = go.AddComponent<eng::MeshFilter>(mesh);
    go.AddComponent<eng::MeshRenderer>()->sharedMaterials = {
        std::make_shared<eng::Material>("Road")};
    return f;
  }
  /// A road template of one box `length` long, 8 wide.
  static void BoxTemplate(const std::string& path, float length) {
    DeclareTemplate(path, [length](eng::GameObject& root) {
      AddBox(root, "Road", {8.0f, 0.2f, length});
    });
  }
  /// A spaced item under `parent`, at template position `pos`.
  static game::RacetrackSpaced* AddSpaced(eng::GameObject& parent, const std::string& name,
                                          eng::Vector3 pos) {
    eng::GameObject* go = parent.CreateChild(name);
    go->transform()->SetLocalPosition(pos);
    return go->AddComponent<game::RacetrackSpaced>();
  }
  static game::RacetrackSpacingGroup* AddGroup(eng::GameObject& go, int index, float before,
                                               float after) {
    auto* g = go.AddComponent<game::RacetrackSpacingGroup>();
    g->Index = index;
    g->SpacingBefore = before;
    g->SpacingAfter = after;
    return g;
  }

  // [SECTION] track

  eng::GameObject* Root() {
    if (!_root) _root = eng::GameObject::Create("Track");
    return _root;
  }
  /// The track; added after its curves so it sees them all.
  game::Racetrack* Track() {
    if (auto* t = Root()->GetComponent<game::Racetrack>()) return t;
    return Root()->AddComponent<game::Racetrack>();
  }
  game::RacetrackCurve* Arc(float length, const std::string& templatePath = {},
                            eng::Vector3 angles = {}, std::string name = {}) {
    if (name.empty()) name = "Curve" + std::to_string(Root()->transform()->childCount());
    auto* c = Root()->CreateChild(std::move(name))->AddComponent<game::RacetrackCurve>();
    c->Length = length;
    c->Angles = angles;
    c->Template = templatePath;
    return c;
  }
  std::vector<game::RacetrackCurve*> Curves() { return Track()->Curves(); }
  /// The curves below the root, without making the track (and so its path).
  std::vector<game::RacetrackCurve*> CurvesOfRoot() {
    std::vector<game::RacetrackCurve*> out;
    for (eng::Transform* t : Root()->transform()->children())
      if (auto* c = t->gameObject()->GetComponent<game::RacetrackCurve>()) out.push_back(c);
    return out;
  }

  /// The planned records of the track.
  std::vector<game::RacetrackTemplateCopyParams> Plan(bool removeInternalFaces = false) {
    auto curves = Curves();
    auto path = Track()->Path();
    game::RacetrackBuilder::PositionCurves(curves, *path);
    return game::RacetrackBuilder::GetTemplateCopyParams(
               curves, path, game::RacetrackMeshInfoCache::Instance(), removeInternalFaces)
        .ToList();
  }

  /// Every copy root below the curves, in curve order.
  std::vector<game::RacetrackTemplateCopy*> Copies() {
    std::vector<game::RacetrackTemplateCopy*> out;
    for (auto* c : Curves())
      for (auto* copy : c->GetComponentsInChildren<game::RacetrackTemplateCopy>(true))
        if (!copy->gameObject()->isDestroyQueued()) out.push_back(copy);
    return out;
  }
  /// Every spaced item below a copy.
  static std::vector<game::RacetrackSpacedCopy*> Items(const game::RacetrackTemplateCopy& copy) {
    return copy.GetComponentsInChildren<game::RacetrackSpacedCopy>(true);
  }

 private:
  eng::GameObject* _root = nullptr;
};

}  // namespace test
