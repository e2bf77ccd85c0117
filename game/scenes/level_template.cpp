// The test level, built from code: the road is a slab swept along straights and arcs, with
// a triangle-mesh collider; pads, revive points, death areas and the finish are box triggers.
//
// clang-format off
// Index of this file:
// [SECTION] road path
// [SECTION] materials and meshes
// [SECTION] road
// [SECTION] level objects
// [SECTION] entry point
// clang-format on
#include "game/scenes/level_template.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/core/paths.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/particle_effects.h"
#include "engine/render/renderer.h"
#include "game/framework/tags.h"
#include "game/level/area_death.h"
#include "game/level/check_point.h"
#include "game/level/coin.h"
#include "game/level/finish.h"
#include "game/level/finish_blast.h"
#include "game/level/level_manager.h"
#include "game/level/level_mesh_parts.h"
#include "game/level/platform_bounce.h"
#include "game/level/platform_fast.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Quaternion;
using eng::Vector3;
using namespace level_parts;

// [SECTION] road path

struct Piece {
  float length;  // metres along the centre line
  float turn;    // degrees of heading change over the piece, + to the right
};

// Start straight, right bend, straight, left bend, straight, gentle right, finish straight.
constexpr Piece kPieces[] = {{70, 0}, {47.12f, 90}, {50, 0}, {54.98f, -90},
                             {60, 0}, {31.42f, 45}, {70, 0}};
constexpr float kStep = 2;  // metres between samples of the centre line

struct Sample {
  Vector3 position;
  float yaw;       // degrees, 0 along +Z
  float distance;  // metres from the start along the centre line
};

Vector3 Forward(float yaw) {
  return {std::sin(yaw * eng::kDeg2Rad), 0, std::cos(yaw * eng::kDeg2Rad)};
}
Vector3 Right(float yaw) {
  return {std::cos(yaw * eng::kDeg2Rad), 0, -std::sin(yaw * eng::kDeg2Rad)};
}

/// Samples every kStep metres (and at each piece's end), chords of the arcs.
const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = [] {
    std::vector<Sample> out{{Vector3(0), 0, 0}};
    for (const Piece& p : kPieces) {
      int n = std::max(1, static_cast<int>(std::ceil(p.length / kStep)));
      float ds = p.length / n, dyaw = p.turn / n;
      for (int i = 0; i < n; ++i) {
        Sample last = out.back();
        // A chord of the arc: its length and the heading half-way through.
        float chord =
            dyaw == 0 ? ds : 2 * (ds / (dyaw * eng::kDeg2Rad)) * std::sin(dyaw * eng::kDeg2Rad / 2);
        out.push_back({last.position + Forward(last.yaw + dyaw / 2) * std::fabs(chord),
                       last.yaw + dyaw, last.distance + ds});
      }
    }
    return out;
  }();
  return samples;
}

float RoadLength() {
  float s = 0;
  for (const Piece& p : kPieces) s += p.length;
  return s;
}

// [SECTION] materials and meshes

struct Looks {
  std::shared_ptr<eng::Material> asphalt = MakeMaterial("Asphalt", Color(1), "asphalt", 1, 0.1f);
  std::shared_ptr<eng::Material> concrete = MakeMaterial("RoadSide", Color(0.55f, 0.55f, 0.57f, 1));
  std::shared_ptr<eng::Material> kerb = MakeMaterial("Kerb", Color(1), "kerb");
  std::shared_ptr<eng::Material> checker = MakeMaterial("Finish", Color(1), "checker", 0.5f);
  std::shared_ptr<eng::Material> gold =
      MakeMaterial("Coin", Color(1.0f, 0.78f, 0.15f, 1), "", 1, 0.8f);
  std::shared_ptr<eng::Material> speed =
      MakeMaterial("SpeedPad", Color(0.15f, 0.6f, 1.0f, 1), "", 1, 0.5f);
  std::shared_ptr<eng::Material> bounce =
      MakeMaterial("BouncePad", Color(1.0f, 0.55f, 0.1f, 1), "", 1, 0.5f);
  std::shared_ptr<eng::Material> post =
      MakeMaterial("GatePost", Color(0.9f, 0.9f, 0.92f, 1), "", 1, 0.4f);
  std::shared_ptr<eng::Material> banner = MakeMaterial("GateBanner", Color(0.85f, 0.1f, 0.1f, 1));
  std::shared_ptr<eng::Material> marker = MakeMaterial("Marker", Color(1, 0.2f, 0.8f, 0.35f));
  Looks() {
    gold->SetColor("_EmissionColor", Color(0.35f, 0.25f, 0.0f, 1));
    speed->SetColor("_EmissionColor", Color(0.05f, 0.25f, 0.5f, 1));
    bounce->SetColor("_EmissionColor", Color(0.45f, 0.2f, 0.0f, 1));
  }
};

// [SECTION] road

constexpr float kSlab = 1.0f;  // thickness below the surface
constexpr float kKerbWidth = 0.6f;
constexpr float kKerbHeight = 0.06f;

/// One band of the road's mesh swept along the centre line: from `a` (metres right of the
/// centre, height) to `b`, facing `normal` (road space: +X right, +Y up).
struct Band {
  int submesh;
  eng::Vector2 a, b;
  Vector3 normal;
  float u0, u1;   // texture u at a and at b
  float vLength;  // metres of road per texture repeat
};

struct RoadMesh {
  std::vector<Vector3> vertices, normals;
  std::vector<eng::Vector2> uv;
  std::vector<std::vector<int>> submeshes = std::vector<std::vector<int>>(3);

  void Sweep(const std::vector<Sample>& samples, const Band& band) {
    const int first = static_cast<int>(vertices.size());
    for (const Sample& s : samples) {
      Vector3 right = Right(s.yaw), fwd = Forward(s.yaw);
      for (eng::Vector2 p : {band.a, band.b})
        vertices.push_back(s.position + right * p.x + Vector3(0, p.y, 0));
      Vector3 n = right * band.normal.x + Vector3(0, band.normal.y, 0) + fwd * band.normal.z;
      normals.insert(normals.end(), {n, n});
      float v = s.distance / band.vLength;
      uv.insert(uv.end(), {eng::Vector2(band.u0, v), eng::Vector2(band.u1, v)});
    }
    // Front faces wind so that cross(b - a, c - a) points out of the surface.
    Vector3 e1 = vertices[first + 2] - vertices[first], e2 = vertices[first + 3] - vertices[first];
    const bool flip = eng::Dot(eng::Cross(e1, e2), normals[first]) < 0;
    auto& tri = submeshes[static_cast<size_t>(band.submesh)];
    for (int i = 0; i + 1 < static_cast<int>(samples.size()); ++i) {
      int a = first + 2 * i, b = a + 1, c = a + 2, d = a + 3;  // a, b this sample; c, d the next
      if (flip)
        tri.insert(tri.end(), {a, d, c, a, b, d});
      else
        tri.insert(tri.end(), {a, c, d, a, d, b});
    }
  }

  std::shared_ptr<eng::Mesh> Build() {
    auto mesh = std::make_shared<eng::Mesh>("TestRoad");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(0, std::move(uv));
    for (size_t i = 0; i < submeshes.size(); ++i)
      mesh->SetTriangles(std::move(submeshes[i]), static_cast<int>(i));
    return mesh;
  }
};

void BuildRoad(GameObject& root, const Looks& looks) {
  const auto& samples = Samples();
  const float h = TestTrack::RoadWidth / 2, kw = kKerbWidth, kh = kKerbHeight,
              lane = TestTrack::RoadWidth - 2 * kw;
  const Vector3 up(0, 1, 0), down(0, -1, 0), left(-1, 0, 0), right(1, 0, 0);
  // The asphalt's edge lines sit just inside the kerbs; its texture is as long as it is wide.
  const float u0 = -kw / lane, u1 = 1 + kw / lane;
  const Band bands[] = {
      {0, {-h, 0}, {h, 0}, up, u0, u1, lane},
      {2, {-h, kh}, {-h + kw, kh}, up, 0, 1, 2},  // kerbs: top, inner and outer faces
      {2, {-h + kw, kh}, {-h + kw, 0}, right, 0, 0.1f, 2},
      {2, {-h, 0}, {-h, kh}, left, 0, 0.1f, 2},
      {2, {h - kw, kh}, {h, kh}, up, 0, 1, 2},
      {2, {h - kw, 0}, {h - kw, kh}, left, 0, 0.1f, 2},
      {2, {h, kh}, {h, 0}, right, 0, 0.1f, 2},
      {1, {-h, 0}, {-h, -kSlab}, left, 0, 1, 4},  // the slab's sides and underside
      {1, {h, -kSlab}, {h, 0}, right, 0, 1, 4},
      {1, {h, -kSlab}, {-h, -kSlab}, down, 0, 1, 4},
  };
  RoadMesh mesh;
  for (const Band& band : bands) mesh.Sweep(samples, band);
  GameObject* road = root.CreateChild("Road");
  road->tag = Tags::Road;
  Show(road, mesh.Build(), {looks.asphalt, looks.concrete, looks.kerb})->isStatic = true;

  // The collider: the slab's top and sides as one triangle mesh.
  std::vector<Vector3> v;
  std::vector<int> tri;
  for (const Sample& s : samples) {
    Vector3 r = Right(s.yaw) * h;
    v.insert(v.end(), {s.position - r, s.position + r, s.position - r + Vector3(0, -kSlab, 0),
                       s.position + r + Vector3(0, -kSlab, 0)});
  }
  for (int i = 0; i + 1 < static_cast<int>(samples.size()); ++i) {
    int a = 4 * i, n = a + 4;
    tri.insert(tri.end(), {a,     n,     n + 1, a,     n + 1, a + 1,    // top
                           a,     a + 2, n + 2, a,     n + 2, n,        // left side
                           a + 1, n + 1, n + 3, a + 1, n + 3, a + 3,    // right side
                           a + 2, a + 3, n + 3, a + 2, n + 3, n + 2});  // bottom
  }
  road->AddComponent<eng::MeshCollider>()->SetMesh(std::move(v), std::move(tri));
}

// [SECTION] level objects

/// A child of `root` at the road pose `s` metres along, `lateral` to the right, `up` high.
GameObject* Place(GameObject& root, const std::string& name, float s, float lateral = 0,
                  float up = 0) {
  Vector3 p;
  Quaternion q;
  TestTrack::PoseAt(s, lateral, p, q);
  GameObject* go = root.CreateChild(name);
  go->transform()->SetPositionAndRotation(p + Vector3(0, up, 0), q);
  return go;
}

void BuildCoins(GameObject& root, const Looks& looks) {
  eng::render::MeshBuilder b;
  b.Cylinder(Vector3(0), eng::vec3::forward, 0.45f, 0.1f, 16);
  std::shared_ptr<eng::Mesh> mesh = b.Build("Coin");
  struct Row {
    float from, to, step, lateral;
  } rows[] = {{20, 60, 5, 0},    {78, 110, 8, 2.5f}, {135, 160, 5, 0},
              {180, 215, 7, -2}, {260, 278, 6, 0},   {290, 310, 5, 1.5f}};
  int n = 0;
  for (const Row& r : rows)
    for (float s = r.from; s <= r.to + 0.01f; s += r.step) {
      GameObject* coin = Place(root, "Coin" + std::to_string(n++), s, r.lateral, 1.0f);
      coin->SetLayer(ItemLayer);
      Trigger(coin, Tags::Coin, Vector3(1.2f, 1.2f, 1.2f));
      coin->AddComponent<Coin>();
      Show(coin, mesh, {looks.gold})->castShadows = false;
    }
}

void BuildPads(GameObject& root, const Looks& looks, int level) {
  const Vector3 size(TestTrack::RoadWidth - 2 * kKerbWidth, 0.08f, 4);
  GameObject* fast = Place(root, "PlatformFast", TestTrack::SpeedPadAt, 0, 0.02f);
  Trigger(fast, Tags::PlatformFast, Vector3(size.x, 1.5f, size.z), Vector3(0, 0.75f, 0));
  fast->AddComponent<PlatformFast>()->Speed = 10 + (level % 3);  // a little livelier on some levels
  Show(fast, BoxMesh("SpeedPad", size), {looks.speed})->castShadows = false;

  GameObject* bounce = Place(root, "PlatformBounce", TestTrack::BouncePadAt, 0, 0.02f);
  Trigger(bounce, Tags::PlatformBounce, Vector3(size.x, 1.5f, size.z), Vector3(0, 0.75f, 0));
  bounce->AddComponent<PlatformBounce>()->Force = 7;
  Show(bounce, BoxMesh("BouncePad", size), {looks.bounce})->castShadows = false;
}

void BuildRevivePoints(GameObject& root) {
  int n = 0;
  for (float s : {TestTrack::ReviveA, TestTrack::ReviveB}) {
    GameObject* point = Place(root, "RevivePoint" + std::to_string(n++), s, 0, 0.05f);
    Trigger(point, Tags::RevivePoint, Vector3(TestTrack::RoadWidth, 3, 1), Vector3(0, 1.5f, 0));
    point->AddComponent<CheckPoint>();
  }
}

void BuildDeathAreas(GameObject& root) {
  GameObject* floor = root.CreateChild("AreaDeathFloor");
  floor->transform()->SetPosition(Vector3(0, TestTrack::DeathFloorY - 2, 0));
  Trigger(floor, Tags::AreaDeath, Vector3(4000, 4, 4000));
  floor->AddComponent<AreaDeath>();
  // Beside the road, just below its edge, so a car that drives off is caught at once.
  const float h = TestTrack::RoadWidth / 2, length = RoadLength();
  int n = 0;
  for (float s = 4; s < length; s += 8)
    for (float side : {-1.0f, 1.0f}) {
      GameObject* area =
          Place(root, "AreaDeath" + std::to_string(n++), s, side * (h + 3.5f), -3.2f);
      Trigger(area, Tags::AreaDeath, Vector3(5, 4, 9));
      area->AddComponent<AreaDeath>();
    }
}

void BuildFinish(GameObject& root, const Looks& looks) {
  const float w = TestTrack::RoadWidth;
  GameObject* line = Place(root, "Finish", TestTrack::FinishAt, 0, 0);
  Trigger(line, Tags::Finish, Vector3(w, 4, 1), Vector3(0, 2, 0));
  line->AddComponent<Finish>();
  Show(line->CreateChild("FinishLine"),
       BoxMesh("FinishLine", Vector3(w - 2 * kKerbWidth, 0.02f, 2), Vector3(0, 0.01f, 0)),
       {looks.checker});
  for (float side : {-1.0f, 1.0f})
    Show(line->CreateChild(side < 0 ? "GatePostLeft" : "GatePostRight"),
         BoxMesh("GatePost", Vector3(0.5f, 6, 0.5f), Vector3(side * (w / 2 + 0.6f), 3, 0)),
         {looks.post});
  Show(line->CreateChild("GateBanner"),
       BoxMesh("GateBanner", Vector3(w + 1.7f, 1.2f, 0.3f), Vector3(0, 5.6f, 0)), {looks.banner});

  GameObject* blast = Place(root, "FinishBlast", TestTrack::FireworksAt, 0, 0);
  Trigger(blast, Tags::FinishBlast, Vector3(w, 4, 1), Vector3(0, 2, 0));
  auto* fb = blast->AddComponent<FinishBlast>();
  fb->MarkerRenderer = Show(blast->CreateChild("Marker"),
                            BoxMesh("Marker", Vector3(w, 4, 1), Vector3(0, 2, 0)), {looks.marker});
  const Color colors[3] = {{1.0f, 0.35f, 0.2f, 1}, {0.3f, 1.0f, 0.4f, 1}, {0.9f, 0.4f, 1.0f, 1}};
  int n = 0;
  for (float lateral : {-(w / 2 + 4), w / 2 + 4, -(w / 2 + 8)}) {
    GameObject* fx = Place(root, "Firework" + std::to_string(n), TestTrack::FinishAt + 4 + 3 * n,
                           lateral, -0.5f);
    fb->EffectList.emplace_back(eng::render::effects::Fireworks(*fx, colors[n]));
    fx->SetActive(false);
    ++n;
  }
}

}  // namespace

// [SECTION] entry point

void TestTrack::PoseAt(float s, float lateral, eng::Vector3& position, eng::Quaternion& rotation) {
  const auto& samples = Samples();
  size_t i = 0;
  while (i + 2 < samples.size() && samples[i + 1].distance <= s) ++i;
  float s0 = samples[i].distance, s1 = samples[i + 1].distance;
  float t = s1 > s0 ? eng::Clamp((s - s0) / (s1 - s0), 0.0f, 1.0f) : 0.0f;
  if (s > RoadLength())
    t = 1 + (s - RoadLength()) / std::max(s1 - s0, 1e-3f);  // past the end: straight on
  Vector3 p = eng::LerpUnclamped(samples[i].position, samples[i + 1].position, t);
  float yaw = samples[i].yaw + (samples[i + 1].yaw - samples[i].yaw) * eng::Clamp01(t);
  position = p + Right(yaw) * lateral;
  rotation = eng::Euler(0, yaw, 0);
}

void BuildTestLevel(GameObject& root, int level) {
  auto* manager = root.AddComponent<LevelManager>();
  manager->Gold = 100 + 10 * level;
  GameObject* point = Place(root, "CarPoint", TestTrack::SpawnAt, 0, 0.05f);
  manager->CarPoint = point->transform();

  Looks looks;
  BuildRoad(root, looks);
  BuildCoins(root, looks);
  BuildPads(root, looks, level);
  BuildRevivePoints(root);
  BuildDeathAreas(root);
  BuildFinish(root, looks);
}

}  // namespace game
