// Building a level's template from its description (level_builder.h).
//
// clang-format off
// Index of this file:
// [SECTION] road poses
// [SECTION] materials and meshes
// [SECTION] level objects
// [SECTION] death areas
// [SECTION] scenery
// [SECTION] entry points
// clang-format on
#include "game/level/level_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/core/paths.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/particle_effects.h"
#include "engine/render/renderer.h"
#include "game/level/area_death.h"
#include "game/level/check_point.h"
#include "game/level/cloud_bank.h"
#include "game/level/coin.h"
#include "game/framework/constants.h"
#include "game/level/finish.h"
#include "game/level/finish_blast.h"
#include "game/level/level_manager.h"
#include "game/level/level_mesh_parts.h"
#include "game/level/platform_bounce.h"
#include "game/level/platform_fast.h"
#include "game/level/road_widths.h"
#include "game/framework/tags.h"
#include "game/level/level_look.h"
#include "game/level/level_object_types.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_path.h"
#include "game/track_mesh/racetrack_builder.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector3;
using namespace level_parts;

// [SECTION] road poses

bool IsJumpAt(const RacetrackPath& path, float distance) {
  // A segment whose curve handle is empty counts as ordinary road, not as a jump.
  float segZ = 0;
  RacetrackSegmentPtr seg = path.GetSegmentAndOffset(distance, segZ);
  const RacetrackCurve* c = seg->Curve.Get();
  return c && c->IsJump;
}

// Creates a child in the road's own frame at that distance: local x runs across the road, y out of
// its surface and z along it. Sizes and centres given in local axes therefore also fit slopes,
// banked curves and loops.
GameObject* Place(GameObject& parent, const RacetrackPath& path, const std::string& name,
                  float distance, float offset = 0, float height = 0) {
  RoadPose pose = PoseOnRoad(path, distance, offset, height);
  GameObject* go = parent.CreateChild(name);
  go->transform()->SetPositionAndRotation(pose.Position, pose.Rotation);
  return go;
}

// [SECTION] materials and meshes

struct Looks {
  // One set of materials per level, shared by its objects. Only the ground and the two scenery
  // materials depend on the theme; the others are the same in every level.
  explicit Looks(const LevelTheme& t)
      : ground(MakeMaterial("Ground", t.Ground, t.GroundTexture, 1.0f / 12, t.GroundGloss)),
        scenery(MakeMaterial("Scenery", t.Scenery, "", 1, 0.1f,
                             t.Kind == LevelTheme::Props::Neon ? t.Scenery * 0.8f
                                                               : Color(0, 0, 0, 1))),
        sceneryTop(MakeMaterial("SceneryTop", t.SceneryTop, "", 1, 0.1f,
                                t.Kind == LevelTheme::Props::Neon ? t.SceneryTop * 0.6f
                                                                  : Color(0, 0, 0, 1))) {}
  std::shared_ptr<eng::Material> checker = MakeMaterial("Finish", Color(1), "checker", 0.5f);
  std::shared_ptr<eng::Material> gold =
      MakeMaterial("Coin", Color(1.0f, 0.78f, 0.15f, 1), "", 1, 0.8f, Color(0.35f, 0.25f, 0, 1));
  std::shared_ptr<eng::Material> speed = MakeMaterial("SpeedPad", Color(0.15f, 0.6f, 1.0f, 1), "",
                                                      1, 0.5f, Color(0.05f, 0.3f, 0.6f, 1));
  std::shared_ptr<eng::Material> bounce = MakeMaterial("BouncePad", Color(1.0f, 0.55f, 0.1f, 1),
                                                       "", 1, 0.5f, Color(0.5f, 0.22f, 0, 1));
  std::shared_ptr<eng::Material> post = MakeMaterial("GatePost", Color(0.9f, 0.9f, 0.92f, 1));
  std::shared_ptr<eng::Material> banner = MakeMaterial("GateBanner", Color(0.85f, 0.1f, 0.1f, 1));
  std::shared_ptr<eng::Material> marker = MakeMaterial("Marker", Color(1, 0.2f, 0.8f, 0.35f));
  std::shared_ptr<eng::Material> obstacle =
      MakeMaterial("Obstacle", Color(0.95f, 0.3f, 0.1f, 1), "kerb", 1, 0.3f);
  std::shared_ptr<eng::Material> pillar = MakeMaterial("Pillar", Color(0.62f, 0.62f, 0.66f, 1));
  std::shared_ptr<eng::Material> ground, scenery, sceneryTop;
};

// [SECTION] level objects

struct Context {
  // Holds references only, so the path, widths and looks must outlive it; LevelBuilder::Build
  // keeps them alive until the objects are made. The counters run on across descriptions: after a
  // row of 5 coins the next row starts at Coin5.
  GameObject& root;
  const RacetrackPath& path;
  const RoadWidths& widths;
  const Looks& looks;
  // One mesh shared by all coins of the level.
  std::shared_ptr<eng::Mesh> coin;
  int coins = 0, revives = 0, pads = 0, obstacles = 0;
};

void BuildCoins(Context& c, const LevelObjectDesc& o) {
  for (int i = 0; i < o.Count; ++i) {
    // Position within the row from 0 to 1. A single coin takes 0.5, which avoids a division by
    // zero and puts it at the top of the arc.
    const float t = o.Count > 1 ? static_cast<float>(i) / static_cast<float>(o.Count - 1) : 0.5f;
    // A parabola that is 0 at both ends and Arc in the middle. Count 5, Height 1 and Arc 2 give
    // heights 1, 2.5, 3, 2.5 and 1.
    const float h = o.Height + o.Arc * 4 * t * (1 - t);
    GameObject* coin = Place(c.root, c.path, "Coin" + std::to_string(c.coins++),
                             o.Distance + o.Spacing * static_cast<float>(i), o.Offset, h);
    // The car's ItemMask has to contain this layer for the magnet; RegisterLevels gives the layer
    // its name.
    coin->SetLayer(ItemLayer);
    Trigger(coin, Tags::Coin, Vector3(1.2f, 1.2f, 1.2f));
    coin->AddComponent<Coin>();
    Show(coin, c.coin, {c.looks.gold})->castShadows = false;
  }
}

void BuildPad(Context& c, const LevelObjectDesc& o, bool fast) {
  const eng::Vector2 half = c.widths.At(c.path, o.Distance);
  // Leaves 0.6 free at each road edge for a centred pad, up to a width of 6: halves of 3 and 3
  // give 4.8, halves of 4 and 4 would give 6.8 and are cut to 6.
  const Vector3 size(std::min(half.x + half.y - 1.2f, 6.0f), 0.08f, 4);
  GameObject* pad = Place(c.root, c.path, fast ? "PlatformFast" : "PlatformBounce", o.Distance,
                          o.Offset, 0.02f);
  // Both kinds of pad share one counter, so a speed pad followed by a bounce pad become
  // PlatformFast0 and PlatformBounce1.
  pad->name += std::to_string(c.pads++);
  // The trigger is much taller than the visible slab, and its centre at half its height makes it
  // start at the pad and reach upward.
  Trigger(pad, fast ? Tags::PlatformFast : Tags::PlatformBounce, Vector3(size.x, 1.5f, size.z),
          Vector3(0, 0.75f, 0));
  if (fast)
    pad->AddComponent<PlatformFast>()->Speed = o.Speed;
  else
    pad->AddComponent<PlatformBounce>()->Force = o.Force;
  Show(pad, BoxMesh(fast ? "SpeedPad" : "BouncePad", size), {fast ? c.looks.speed : c.looks.bounce})
      ->castShadows = false;
}

void BuildRevivePoint(Context& c, const LevelObjectDesc& o) {
  const eng::Vector2 half = c.widths.At(c.path, o.Distance);
  GameObject* point = Place(c.root, c.path, "RevivePoint" + std::to_string(c.revives++),
                            o.Distance, o.Offset, 0.05f);
  // As wide as the road at this distance and 3 high, standing on the point. No marker renderer is
  // set, so CheckPoint::Start has nothing to hide here.
  Trigger(point, Tags::RevivePoint, Vector3(half.x + half.y, 3, 1), Vector3(0, 1.5f, 0));
  point->AddComponent<CheckPoint>();
}

void BuildObstacle(Context& c, const LevelObjectDesc& o) {
  GameObject* obs =
      Place(c.root, c.path, "Obs" + std::to_string(c.obstacles++), o.Distance, o.Offset, o.Height);
  obs->tag = Tags::Obs;
  // Collider and mesh take the same size and centre, so what is seen is what is hit. The centre at
  // half the height puts the underside at o.Height; keep both in step when changing either.
  auto* box = obs->AddComponent<eng::BoxCollider>();
  box->SetSize(o.Size);
  box->SetCenter(Vector3(0, o.Size.y / 2, 0));
  Show(obs, BoxMesh("Obs", o.Size, Vector3(0, o.Size.y / 2, 0)), {c.looks.obstacle});
}

void BuildFinish(Context& c, const LevelObjectDesc& o) {
  const eng::Vector2 half = c.widths.At(c.path, o.Distance);
  // x is the half width on the left and y on the right, and they can differ. With 3 and 5 the
  // width is 8 and the middle lies 1 to the right, so the line covers -3 to 5.
  const float w = half.x + half.y, mid = (half.y - half.x) / 2;
  GameObject* line = Place(c.root, c.path, "Finish", o.Distance, mid);
  Trigger(line, Tags::Finish, Vector3(w, 4, 1), Vector3(0, 2, 0));
  line->AddComponent<Finish>();
  Show(line->CreateChild("FinishLine"),
       BoxMesh("FinishLine", Vector3(w - 0.4f, 0.02f, 2), Vector3(0, 0.01f, 0)),
       {c.looks.checker});
  // Post centres stand 0.8 outside the road edges. For a width of 8 their outer faces are at 5.05
  // on each side, which is the 10.1 that the banner spans.
  for (float side : {-1.0f, 1.0f})
    Show(line->CreateChild(side < 0 ? "GatePostLeft" : "GatePostRight"),
         BoxMesh("GatePost", Vector3(0.5f, 6, 0.5f), Vector3(side * (w / 2 + 0.8f), 3, 0)),
         {c.looks.post});
  Show(line->CreateChild("GateBanner"),
       BoxMesh("GateBanner", Vector3(w + 2.1f, 1.2f, 0.3f), Vector3(0, 5.6f, 0)),
       {c.looks.checker});
}

void BuildFinishBlast(Context& c, const LevelObjectDesc& o) {
  const eng::Vector2 half = c.widths.At(c.path, o.Distance);
  const float w = half.x + half.y;
  GameObject* blast = Place(c.root, c.path, "FinishBlast", o.Distance, (half.y - half.x) / 2);
  Trigger(blast, Tags::FinishBlast, Vector3(w, 4, 1), Vector3(0, 2, 0));
  auto* fb = blast->AddComponent<FinishBlast>();
  // The marker sits on a child, where FinishBlast::OnEnable, which looks on its own object, would
  // not find it, so the handle is set here.
  fb->MarkerRenderer = Show(blast->CreateChild("Marker"),
                            BoxMesh("Marker", Vector3(w, 4, 1), Vector3(0, 2, 0)), {c.looks.marker});
  const Color colors[3] = {{1.0f, 0.35f, 0.2f, 1}, {0.3f, 1.0f, 0.4f, 1}, {0.9f, 0.4f, 1.0f, 1}};
  int n = 0;
  // Three fireworks beyond the line, at 24, 27 and 30 past this distance. Road halves of 4 put
  // them at -8, 8 and -12 sideways. n also picks the colour, so another position needs another
  // entry in colors.
  for (float lateral : {-(half.x + 4), half.y + 4, -(half.x + 8)}) {
    GameObject* fx = Place(c.root, c.path, "Firework" + std::to_string(n),
                           o.Distance + 24 + 3.0f * static_cast<float>(n), lateral, -0.5f);
    fb->EffectList.emplace_back(eng::render::effects::Fireworks(*fx, colors[n]));
    fx->SetActive(false);
    ++n;
  }
}

void BuildObjects(Context& c, const std::vector<LevelObjectDesc>& objects) {
  // Objects are made in the order of the description, and their numbers follow from it, so
  // reordering the list renames them. There is no default case: a value outside these types builds
  // nothing.
  for (const LevelObjectDesc& o : objects) switch (o.Type) {
      case LevelObjectType::Coins:
        BuildCoins(c, o);
        break;
      case LevelObjectType::RevivePoint:
        BuildRevivePoint(c, o);
        break;
      case LevelObjectType::PlatformFast:
        BuildPad(c, o, true);
        break;
      case LevelObjectType::PlatformBounce:
        BuildPad(c, o, false);
        break;
      case LevelObjectType::Obs:
        BuildObstacle(c, o);
        break;
      case LevelObjectType::FinishBlast:
        BuildFinishBlast(c, o);
        break;
      case LevelObjectType::Finish:
        BuildFinish(c, o);
        break;
    }
}

// [SECTION] death areas

struct Extent {
  // Starts inside out, so the first position compared replaces both corners. Without any segment
  // it stays that way.
  Vector3 min{1e9f}, max{-1e9f};
};

Extent RoadExtent(const RacetrackPath& path) {
  Extent e;
  // Takes segment positions alone; the road's width is not included, and the callers add margins
  // of their own.
  for (const RacetrackSegmentPtr& s : path.Segments()) {
    e.min = glm::min(e.min, s->Position);
    e.max = glm::max(e.max, s->Position);
  }
  return e;
}

/// Beside the road, just below its edges, every few metres so a car that drives off is caught
/// at once; beneath the gaps of jumps, for a car that falls short; and one floor under
/// everything.
void BuildDeathAreas(GameObject& root, const RacetrackPath& path, const RoadWidths& widths,
                     const Extent& road, float floorTop) {
  GameObject* areas = root.CreateChild("DeathAreas");
  GameObject* floor = areas->CreateChild("AreaDeathFloor");
  const Vector3 centre = (road.min + road.max) * 0.5f, size = road.max - road.min;
  // The box is 4 high, so its centre lies 2 below floorTop and its upper face exactly on it.
  floor->transform()->SetPosition(Vector3(centre.x, floorTop - 2, centre.z));
  // Reaches 400 beyond the road's extent on each side, to catch a car that flies far off.
  Trigger(floor, Tags::AreaDeath, Vector3(size.x + 800, 4, size.z + 800));
  floor->AddComponent<AreaDeath>();

  constexpr float kStep = 10;
  const float length = path.TotalLength();
  // Where the road passes near another stretch of itself (a loop, a crossing), a box beside
  // one stretch would stand on the other.
  std::vector<std::pair<float, Vector3>> samples;
  for (float s = 0; s < length; s += 4) samples.push_back({s, PoseOnRoad(path, s).Position});
  // Samples within 30 along the road belong to the same stretch and are ignored, or every box
  // would be refused. The distance is measured in three dimensions, so a crossing far above or
  // below does not count. For s = 100, a sample at 120 is skipped and one at 300 is compared.
  auto nearOtherRoad = [&](float s, Vector3 p) {
    for (const auto& [t, q] : samples)
      if (std::fabs(t - s) > 30 && eng::Distance(p, q) < widths.Widest() + 8) return true;
    return false;
  };
  int n = 0;
  // Boxes are centred at 5, 15, 25 and so on and are kStep + 1 = 11 long: the first ends at 10.5
  // and the next begins at 9.5, so neighbours overlap and a car cannot slip between them on a
  // straight.
  for (float s = kStep / 2; s < length; s += kStep) {
    const eng::Vector2 half = widths.At(path, s);
    if (IsJumpAt(path, s)) {
      // Centred 9 below the road and 4 high, so it fills -11 to -7, and it reaches 8 past each
      // edge. A jump stretch gets this box instead of the two beside the road.
      GameObject* gap = Place(*areas, path, "AreaDeath" + std::to_string(n++), s,
                              (half.y - half.x) / 2, -9);
      Trigger(gap, Tags::AreaDeath, Vector3(half.x + half.y + 16, 4, kStep + 1));
      gap->AddComponent<AreaDeath>();
      continue;
    }
    for (float side : {-1.0f, 1.0f}) {
      const float edge = side < 0 ? half.x : half.y;
      // Tests the same pose that Place uses below; offset and height must stay equal in both
      // calls, or the test would judge a different spot.
      if (nearOtherRoad(s, PoseOnRoad(path, s, side * (edge + 3.5f), -3.4f).Position)) continue;
      GameObject* area =
          Place(*areas, path, "AreaDeath" + std::to_string(n++), s, side * (edge + 3.5f), -3.4f);
      // 5 wide around 3.5 past the edge, so it covers 1 to 6 outside the road, and -5.4 to -1.4 in
      // height. A car on the road stays clear of it.
      Trigger(area, Tags::AreaDeath, Vector3(5, 4, kStep + 1));
      area->AddComponent<AreaDeath>();
    }
  }
}

// [SECTION] scenery

/// The ground far below, props standing on it around the road, and pillars under the road:
/// the road reads as high up, and a falling car never reaches any of it (the floor is above).
void BuildScenery(GameObject& root, const RacetrackPath& path, const Extent& road,
                  float groundY, const LevelTheme& theme, const Looks& looks, int number) {
  GameObject* scenery = root.CreateChild("Scenery");
  const Vector3 centre = (road.min + road.max) * 0.5f;
  GameObject* ground = scenery->CreateChild("Ground");
  ground->transform()->SetPosition(Vector3(centre.x, groundY, centre.z));
  eng::render::MeshBuilder plane;
  plane.Plane(Vector3(0), eng::Vector2(4000, 4000), 1);
  auto* gr = Show(ground, plane.Build("Ground"), {looks.ground});
  gr->castShadows = false;
  gr->isStatic = true;

  // Pillars under the upright stretches of road.
  eng::render::MeshBuilder pillars;
  const float length = path.TotalLength();
  for (float s = 20; s < length; s += 45) {
    if (IsJumpAt(path, s)) continue;
    RoadPose p = PoseOnRoad(path, s);
    // Leaves out places where the road's up direction leans more than about 14 degrees from
    // vertical, such as steep slopes, strong banking and loops.
    if ((p.Rotation * eng::vec3::up).y < 0.97f) continue;
    // The top ends 0.5 below the road so the pillar does not pierce its surface. A road at 30 over
    // ground at -10 gives a top of 29.5, a height of 39.5 and a centre at 9.75.
    const float top = p.Position.y - 0.5f, h = top - groundY;
    // Also drops negative heights, where the road lies below the ground level.
    if (h < 2) continue;
    pillars.Box(Vector3(p.Position.x, groundY + h / 2, p.Position.z), Vector3(1.6f, h, 1.6f));
  }
  Show(scenery->CreateChild("Pillars"), pillars.Build("Pillars"), {looks.pillar})->isStatic = true;

  // Props: kept clear of the road, deterministic per level.
  std::mt19937 rng(static_cast<unsigned>(number) * 7919u + 17u);
  std::uniform_real_distribution<float> u(0, 1);
  std::vector<Vector3> samples;
  for (float s = 0; s < length; s += 15) samples.push_back(PoseOnRoad(path, s).Position);
  // Compares in plan only, ignoring height, so no prop stands under the road either. A radius of
  // 10 needs 24 to each sample; beside the middle of a straight 15 gap between samples that still
  // keeps about 22.8 from the centre line.
  auto clearOfRoad = [&](Vector3 p, float r) {
    const float clear = r + 14;
    for (const Vector3& q : samples) {
      const float dx = p.x - q.x, dz = p.z - q.z;
      // hypot is never below either side, so only near samples need it.
      if (std::fabs(dx) >= clear || std::fabs(dz) >= clear) continue;
      if (std::hypot(dx, dz) < clear) return false;
    }
    return true;
  };
  // Props are collected in two meshes, one per scenery material, rather than as an object each.
  eng::render::MeshBuilder body, top;
  const float spanX = road.max.x - road.min.x + 500, spanZ = road.max.z - road.min.z + 500;
  const float roof = road.min.y - 18;  // props stay below the road's lowest point
  int placed = 0;
  const bool city = theme.Kind == LevelTheme::Props::Towers || theme.Kind == LevelTheme::Props::Neon;
  const int wanted = city ? 100 : 70;
  // The limit on tries ends the loop when the road leaves too little room: at most 600 tries for
  // 100 props or 420 for 70, and then fewer are placed.
  for (int tries = 0; tries < 6 * wanted && placed < wanted; ++tries) {
    Vector3 p(centre.x + (u(rng) - 0.5f) * spanX, groundY, centre.z + (u(rng) - 0.5f) * spanZ);
    const float r = 6 + 18 * u(rng);
    if (!clearOfRoad(p, r)) continue;
    ++placed;
    // Each prop a shade of its own, so a crowd of them does not read as one colour.
    const float shade = 0.72f + 0.28f * u(rng);
    // All props share a material and a mesh, so the shade has to go in with the shapes added next.
    body.SetColor(Color(shade, shade, shade, 1));
    top.SetColor(Color(shade, shade, shade, 1));
    // With the road's lowest point at 0 and the ground at -60 this is 42, and heights run from
    // 12.6 to 42. The lower bound of 8 keeps props visible, and their height positive, over
    // shallow ground.
    const float maxH = std::max(8.0f, roof - groundY);
    const float h = (0.3f + 0.7f * u(rng)) * maxH;
    switch (theme.Kind) {
      case LevelTheme::Props::Islands:  // floating islands: a grassy top on a rocky cone
      {
        const float y = groundY + h;
        // The cone widens upward from 0.15 r to r and ends at y, where the slightly wider disc of
        // 1.2 rests on it.
        body.Cone(Vector3(p.x, y - r * 1.2f, p.z), eng::vec3::up, r * 0.15f, r, r * 1.2f, 8);
        top.Cylinder(Vector3(p.x, y + 0.6f, p.z), eng::vec3::up, r * 1.02f, 1.2f, 8);
        break;
      }
      case LevelTheme::Props::Mesas:
        body.Taper(Vector3(p.x, groundY + h / 2, p.z), Vector3(r * 2, h, r * 1.6f),
                   eng::Vector2(r * 1.5f, r * 1.2f));
        // The cap has the same footprint as the upper end of the taper, r * 1.5 by r * 1.2, so
        // change the two together.
        top.Box(Vector3(p.x, groundY + h + 0.5f, p.z), Vector3(r * 1.5f, 1, r * 1.2f));
        break;
      case LevelTheme::Props::Buoys:  // sandy islets with a palm-green crown
        // The drawn height h is not used for this kind: the islets are 2 high whatever it was.
        body.Cylinder(Vector3(p.x, groundY + 1, p.z), eng::vec3::up, r, 2, 10);
        top.Sphere(Vector3(p.x, groundY + 3 + r * 0.3f, p.z), r * 0.45f, 4, 8);
        break;
      case LevelTheme::Props::Towers:
      {
        const float w = 8 + r;
        body.Box(Vector3(p.x, groundY + h / 2, p.z), Vector3(w, h, w * 0.8f));
        top.Box(Vector3(p.x, groundY + h + 1, p.z), Vector3(w * 0.6f, 2, w * 0.5f));
        break;
      }
      case LevelTheme::Props::Peaks:
        body.Cone(Vector3(p.x, groundY, p.z), eng::vec3::up, r * 1.6f, 0.5f, h, 7);
        top.Cone(Vector3(p.x, groundY + h * 0.7f, p.z), eng::vec3::up, r * 1.6f * 0.32f, 0.2f,
                 h * 0.3f, 7);
        break;
      case LevelTheme::Props::Neon:
      {
        // r runs from 6 to 24, so these blocks are 7 to 16 wide; the slab on top stands out 0.3 on
        // each side.
        const float w = 4 + r * 0.5f;
        body.Box(Vector3(p.x, groundY + h / 2, p.z), Vector3(w, h, w));
        top.Box(Vector3(p.x, groundY + h + 0.3f, p.z), Vector3(w + 0.6f, 0.6f, w + 0.6f));
        break;
      }
    }
  }
  CloudBank::Build(*scenery, road.min, road.max, theme, number);
  Show(scenery->CreateChild("Props"), body.Build("Props"), {looks.scenery})->isStatic = true;
  Show(scenery->CreateChild("PropTops"), top.Build("PropTops"), {looks.sceneryTop})->isStatic =
      true;
}

// [SECTION] entry points

int ThemeFor(const LevelDesc& desc, int number) {
  // Theme 0 is a valid choice; only a negative value leaves the theme to the level number.
  return desc.Theme >= 0 ? desc.Theme : ThemeOfLevel(number);
}

}  // namespace

RoadPose PoseOnRoad(const RacetrackPath& path, float distance, float offset, float height) {
  float segZ = 0;
  RacetrackSegmentPtr seg = path.GetSegmentAndOffset(distance, segZ);
  // Applied right to left: from the segment to the track, then by the track's own transform.
  // Height therefore runs along the road's own up direction, so in the upside-down part of a loop
  // a positive height points towards the ground.
  const eng::Matrix4x4 m = path.Params().Transform * seg->GetSegmentToTrack(segZ);
  RoadPose pose;
  pose.Position = eng::MultiplyPoint3x4(m, Vector3(offset, height, 0));
  // Directions are transformed without the translation and normalised afterwards, since the matrix
  // may carry a scale.
  pose.Rotation = eng::LookRotation(eng::Normalized(eng::MultiplyVector(m, eng::vec3::forward)),
                                    eng::Normalized(eng::MultiplyVector(m, eng::vec3::up)));
  return pose;
}

// Builds the road first, because the objects, death areas and scenery are placed along its path.
// If the road fails, `error` is set and false returned, but `root` keeps the Track child made so
// far, so a caller should not use it as a level.
bool LevelBuilder::Build(const LevelDesc& desc, int number, GameObject& root, std::string& error) {
  GameObject* trackObject = root.CreateChild("Track");
  Racetrack* track = RacetrackFile::Build(desc.Track, *trackObject);
  if (!RacetrackBuilder::Build(*track, false)) {
    error = "the road cannot be built (see the errors above)";
    return false;
  }
  RacetrackBuilder::CalculateRuntimeInfo(*track);
  const std::shared_ptr<const RacetrackPath> path = track->Path();

  auto* manager = root.AddComponent<LevelManager>();
  manager->Gold = desc.Gold;
  GameObject* point = Place(root, *path, "CarPoint", desc.CarDistance, desc.CarOffset, 0.05f);
  manager->CarPoint = point->transform();
  const int theme = ThemeFor(desc, number);
  root.AddComponent<LevelLook>()->Theme = theme;

  Looks looks(ThemeOf(theme));
  eng::render::MeshBuilder coin;
  // The axis points along the road, so a coin stands upright and shows its face to the approaching
  // car.
  coin.Cylinder(Vector3(0), eng::vec3::forward, 0.45f, 0.1f, 16);
  const RoadWidths widths(*track);
  Context c{root, *path, widths, looks, coin.Build("Coin")};
  BuildObjects(c, desc.Objects);

  const Extent road = RoadExtent(*path);
  // Heights hang off the road's lowest point. With that at 0, the floor's top is at -14, the roof
  // line for props at -18 and the highest cloud centres at -24, so a falling car meets the floor
  // before the clouds.
  const float floorTop = road.min.y - 14;
  BuildDeathAreas(root, *path, widths, road, floorTop);
  const LevelTheme& look = ThemeOf(theme);
  BuildScenery(root, *path, road, road.min.y - look.GroundDepth, look, looks, number);
  return true;
}

bool LevelBuilder::Import(const std::string& contentDir, int number, GameObject& root,
                          std::string& error) {
  LevelDesc desc;
  LevelFileError e;
  // A file that cannot be loaded leaves `root` untouched. Its message is passed on as it is, while
  // a build error gets the file's path put in front.
  if (!LevelFile::Load(LevelFile::PathOf(contentDir, number), desc, &e)) {
    error = e.Message();
    return false;
  }
  if (!Build(desc, number, root, error)) {
    error = LevelFile::PathOf(contentDir, number) + ": " + error;
    return false;
  }
  return true;
}

void LevelBuilder::RegisterLevels(const std::string& contentDir) {
  // The levels' tracks compute their curve information when created (the progress tracker on
  // the car reads it); installed here, at start-up, not by a static initializer that the
  // linker may drop.
  RacetrackBuilder::InstallRuntimeInfoCalculator();
  LevelObjectTypes::Register();
  // Levels count from 1 up to and including MaxLevel. The level file is read inside the callback,
  // not in this loop; contentDir is captured by copy because the parameter may be gone when the
  // callback runs.
  for (int level = 1; level <= Constants::MaxLevel; ++level)
    eng::Resources::Register("Level_" + std::to_string(level), [contentDir,
                                                                level](GameObject& root) {
      std::string error;
      // The failure is only logged here, as the callback passes no result back; `root` may then be
      // empty or hold just the track.
      if (!Import(contentDir, level, root, error))
        eng::Log::Error("Level " + std::to_string(level) + " cannot be played: " + error);
    });
  // Names the layer only if it has no name yet, so a name set earlier is kept and calling this
  // again changes nothing here.
  if (eng::Physics::LayerToName(ItemLayer).empty()) eng::Physics::SetLayerName(ItemLayer, "Items");
}

}  // namespace game
