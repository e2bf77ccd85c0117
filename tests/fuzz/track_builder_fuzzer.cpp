// The track builder fed random tracks and templates: up to three road templates (boxes with
// spaced posts, spacing groups and widen ranges, read through the template reader) and up to
// six curves of every kind, built, then updated after a change of the last curve.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/json/json.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_curve.h"
#include "game/track/racetrack_file.h"
#include "game/track/racetrack_host_services.h"
#include "game/track_mesh/racetrack_builder.h"
#include "game/track_mesh/racetrack_mesh_info_cache.h"
#include "game/track_mesh/racetrack_template_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using Json = eng::json::Json;

Json Vec(float x, float y, float z) { return Json::array({x, y, z}); }

// The centre sits half the height down and half the length forward, so the box spans y from
// -height to 0 and z from 0 to length. A box 0.5 high and 10 long has its top at y 0 and runs from
// z 0 to 10.
Json Box(fuzz::Bytes& b, float width, float height, float length) {
  return {{"Type", "MeshFilter"},
          {"Box",
           {{"Size", Vec(width, height, length)},
            {"Center", Vec(0, -height / 2, length / 2)},
            {"Rings", b.Int(1, 12)}}}};
}

// Makes the template as JSON, not as a description, so that FromJson has to read every part of it.
// Optional parts hang on Bool, which is false once the input has run out: an empty input gives a
// road 1 wide and 0.5 long with no groups, widen ranges, collider or posts.
Json Template(fuzz::Bytes& b) {
  float length = b.Float(0.5f, 30.0f);
  float width = b.Float(1.0f, 12.0f);
  Json rootComponents = Json::array({{{"Type", "RacetrackMeshTemplate"}}});
  if (b.Bool())
    rootComponents.push_back({{"Type", "RacetrackSpacingGroup"},
                              {"Index", b.Int(0, 3)},
                              {"SpacingBefore", b.Float(0.5f, 20.0f)},
                              {"SpacingAfter", b.Float(0.5f, 20.0f)}});
  // The ranges cover the outer quarter on either side and leave the middle half alone. A road 8
  // wide gets X -4 to -2 on the left and 2 to 4 on the right.
  if (b.Bool())
    rootComponents.push_back(
        {{"Type", "RacetrackWidenRanges"},
         {"Left", {{"X0", -width / 2}, {"X1", -width / 4}, {"MinWidth", b.Float(0, 1)}}},
         {"Right", {{"X0", width / 4}, {"X1", width / 2}, {"MinWidth", b.Float(0, 1)}}}});
  Json road = {{"Name", "Road"},
               {"Components",
                Json::array({{{"Type", "RacetrackContinuous"},
                              {"RemoveInternalFaces", b.Bool()}},
                             Box(b, width, b.Float(0.05f, 2.0f), length),
                             {{"Type", "MeshRenderer"}, {"Materials", Json::array({"Paint"})}}})}};
  if (b.Bool()) road["Components"].push_back({{"Type", "MeshCollider"}});
  if (b.Bool())
    road["Components"].push_back({{"Type", "RacetrackUVGenerator"},
                                  {"Materials", Json::array({"Paint"})},
                                  {"Side", b.Bool() ? "Top" : "TopAndBottom"}});
  Json children = Json::array({road});
  // The count is drawn once, before the posts take their own values. X reaches a full width either
  // way, twice as far as the road's edge, so a post can stand on the road or beside it.
  for (int i = 0, n = b.Int(0, 2); i < n; ++i) {
    children.push_back(
        {{"Name", "Post" + std::to_string(i)},
         {"Position", Vec(b.Float(-width, width), 0, b.Float(0, length))},
         {"Components",
          Json::array({{{"Type", "RacetrackSpaced"},
                        {"IsVertical", b.Bool()},
                        {"ApplyWidening", b.Bool()},
                        {"MaxZAngle", b.Float(0, 90)}},
                       Box(b, 0.3f, 1.0f, 0.3f),
                       {{"Type", "MeshRenderer"}, {"Materials", Json::array({"Paint"})}}})}});
  }
  return {{"Materials", {{"Paint", {{"Color", Json::array({1, 1, 1, 1})}}}}},
          {"Root", {{"Components", rootComponents}, {"Children", children}}}};
}

// Needs templates to be at least 1 and the names "fuzz/t0" up to templates - 1 to be registered
// before the track is built. At least one curve is made, which the entry function relies on when
// it changes the last one.
game::RacetrackDesc Track(fuzz::Bytes& b, int templates) {
  game::RacetrackDesc desc;
  game::RacetrackSettings& s = desc.Settings;
  s.SegmentLength = b.Float(0.1f, 2.0f);
  s.StartCurveAngles = {b.Float(-30, 30), b.Float(-180, 180), b.Float(-30, 30)};
  s.StartCurveWidening = {b.Float(0, 3), b.Float(0, 3)};
  s.BankAngleInterpolation =
      b.Bool() ? game::Racetrack1DInterpolationType::Bezier : game::Racetrack1DInterpolationType::Linear;
  s.MeshOverrun =
      b.Bool() ? game::RacetrackMeshOverrunOption::Loop : game::RacetrackMeshOverrunOption::Extrapolate;
  s.RemoveInternalFaces = b.Bool();
  for (int i = 0, n = b.Int(1, 6); i < n; ++i) {
    game::RacetrackCurveDesc c;
    c.Name = "Curve" + std::to_string(i);
    game::RacetrackCurveSettings& cs = c.Settings;
    // One value in four picks Bezier. The length and the end position are drawn for both types, so
    // the choice does not shift the bytes that later values come from.
    cs.Type = b.Int(0, 3) == 0 ? game::RacetrackCurveType::Bezier : game::RacetrackCurveType::Arc;
    cs.Length = b.Float(1.0f, 120.0f);
    cs.EndPosition = {b.Float(-60, 60), b.Float(-20, 20), b.Float(5, 100)};
    cs.StartControlPtDist = b.Float(0.05f, 0.9f);
    cs.EndControlPtDist = b.Float(0.05f, 0.9f);
    cs.Angles = {b.Float(-60, 60), b.Float(-270, 270), b.Float(-60, 60)};
    cs.Widening = {b.Float(0, 4), b.Float(0, 4)};
    cs.IsJump = b.Int(0, 7) == 0;
    cs.AlignMeshesToEnd = b.Bool();
    // The first curve must name a template; a later one does so for one draw in four and otherwise
    // keeps the field's default. For i == 0 the || stops early and the chance draw takes no bytes.
    if (i == 0 || b.Int(0, 3) == 0) cs.Template = "fuzz/t" + std::to_string(b.Int(0, templates - 1));
    // The cast checks nothing, so the range 0 to 2 has to stay within the enum's values.
    cs.RemoveStartInternalFaces = static_cast<game::RemoveInternalFacesOption>(b.Int(0, 2));
    cs.RemoveEndInternalFaces = static_cast<game::RemoveInternalFacesOption>(b.Int(0, 2));
    desc.Curves.push_back(c);
  }
  return desc;
}

// Clears what outlives one call in the same process. It runs before and after an input, so a
// template name registered by one input cannot reach the next. Editing mode and the calculator are
// set after the clearing, to be in place when the build starts.
void ResetWorld() {
  eng::Engine::Reset();
  eng::Resources::Reset();
  game::RacetrackMeshInfoCache::Instance().Clear();
  game::RacetrackHostServices::SetInstance(nullptr);
  // Destroyed copies go at once, as in the track tool.
  game::RacetrackHostServices::SetEditing(true);
  game::RacetrackBuilder::InstallRuntimeInfoCalculator();
}

}  // namespace

// One reader feeds everything in a fixed order: template count, templates, track, build flag,
// length change. Adding, removing or moving a draw changes what the bytes after it mean, and so
// what the stored corpus inputs test.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::Log::SetEcho(false);
  ResetWorld();
  fuzz::Bytes b(data, size);
  int templates = b.Int(1, 3);
  for (int i = 0; i < templates; ++i) {
    game::RacetrackTemplateDesc desc;
    eng::json::Error error;
    // A refusal here is a failure, not a normal outcome as for free text, because Template is
    // meant to make only valid files.
    if (!game::RacetrackTemplateFile::FromJson(Template(b), desc, &error)) {
      std::fprintf(stderr, "generated template refused: %s\n", error.Message().c_str());
      std::abort();
    }
    // The description is captured by value, since the maker has to outlive this pass of the loop.
    eng::Resources::Register("fuzz/t" + std::to_string(i), [desc](eng::GameObject& root) {
      eng::json::Error error;
      game::RacetrackTemplateFile::Build(desc, root, &error);
    });
  }
  game::RacetrackDesc track = Track(b, templates);
  eng::GameObject* root = eng::GameObject::Create("Track");
  game::Racetrack* built = game::RacetrackFile::Build(track, *root);
  if (game::RacetrackBuilder::Build(*built, b.Bool())) {
    std::vector<game::RacetrackCurve*> curves = built->Curves();
    // Track draws lengths from 1.0 up, so the largest cut, 0.5, still leaves a drawn length above
    // zero.
    curves.back()->Length += b.Float(-0.5f, 10.0f);
    // The length was written straight to the field, so the path has to be marked stale by hand
    // before Update.
    built->InvalidatePath();
    game::RacetrackBuilder::Update(*built);
  }
  ResetWorld();
  return 0;
}
