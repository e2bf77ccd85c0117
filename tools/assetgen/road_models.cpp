// Road template pieces for the track builder, in template space: +Z along the road from
// z = 0 to z = 10, +X to the right, +Y up. Continuous pieces are cut into 1 m rows so that
// bending them along a curve stays smooth; spaced items (posts, lamps, signs) stand on
// their origin.
#include <cmath>

#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "tools/assetgen/models.h"
#include "tools/assetgen/textures.h"

namespace assetgen {

using namespace eng;

namespace {

// The row count divides this length, so changing one alone changes the 1 m row spacing. RampHeight
// divides by it too, which keeps the ramp's end height at 2.5 m whatever the length.
constexpr float kLength = 10.0f;
constexpr int kRows = 10;

// A profile (x, y points, clockwise seen from +Z looking back along -Z... any order: faces
// are turned to face away from the profile's centre) swept along Z.
struct Extruder {
  // V grows these three together, so they stay parallel; each list in subs holds triangle indices
  // into them for one submesh.
  std::vector<Vector3> pos, nor;
  std::vector<Vector2> uv;
  std::vector<std::vector<int>> subs;

  // Appends without looking for an equal vertex, so neighbouring faces never share one and each
  // face keeps its own normal and texture coordinates, which gives hard edges.
  int V(Vector3 p, Vector3 n, Vector2 t) {
    pos.push_back(p);
    nor.push_back(n);
    uv.push_back(t);
    return static_cast<int>(pos.size()) - 1;
  }
  // The corners may come in any order: when their geometric normal points against `outward`, b and
  // c are swapped. A missing submesh is created on demand, with empty ones for any lower number
  // not used yet.
  void Tri(int sub, int a, int b, int c, Vector3 outward) {
    if (static_cast<int>(subs.size()) <= sub) subs.resize(sub + 1);
    Vector3 n = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    subs[sub].insert(subs[sub].end(), {a, b, c});
  }
  /// Sweeps each edge i -> i+1 of `profile` (closed when `closed`) into submesh `edgeSub[i]`
  /// (-1 skips the edge); u runs across the profile, v = z / vScale. Caps close the ends.
  void Sweep(const std::vector<Vector2>& profile, const std::vector<int>& edgeSub, bool closed,
             float vScale, int capSub, float z0 = 0, float z1 = kLength, int rows = kRows,
             float (*height)(float z) = nullptr) {
    // The mean of the points stands for the inside of the profile when edge normals are turned
    // outward, so the profile should be convex.
    Vector2 centre(0);
    for (auto& p : profile) centre += p / static_cast<float>(profile.size());
    size_t edges = closed ? profile.size() : profile.size() - 1;
    // Skipped edges count in the total as well. For "wall" the perimeter is 1.2 + 0.4 + 1.2 + 0.4
    // = 3.2, so its inner face covers u from 0 to 0.375 and its top ends at 0.5.
    float total = 0;
    for (size_t i = 0; i < edges; ++i)
      total += glm::length(profile[(i + 1) % profile.size()] - profile[i]);
    float acc = 0;
    auto lift = [&](float z) { return height ? height(z) : 0.0f; };
    for (size_t i = 0; i < edges; ++i) {
      Vector2 a = profile[i], b = profile[(i + 1) % profile.size()];
      float len = glm::length(b - a);
      // The length is still added, or the edges after a skipped one would slide back in u.
      if (edgeSub[i] < 0) {
        acc += len;
        continue;
      }
      Vector2 mid = (a + b) * 0.5f;
      Vector2 e = b - a;
      // A perpendicular of the edge in the XY plane, flipped when it points towards the centre.
      Vector3 n2 = Normalized(Vector3(e.y, -e.x, 0));
      if (glm::dot(Vector2(n2), mid - centre) < 0) n2 = -n2;
      float ua = acc / total, ub = (acc + len) / total;
      for (int r = 0; r < rows; ++r) {
        // The end of one row and the start of the next come from the same expression, so their
        // positions match exactly and no crack opens.
        float za = z0 + (z1 - z0) * r / rows, zb = z0 + (z1 - z0) * (r + 1) / rows;
        Vector3 p0(a.x, a.y + lift(za), za), p1(b.x, b.y + lift(za), za),
            p2(b.x, b.y + lift(zb), zb), p3(a.x, a.y + lift(zb), zb);
        // A height function tilts the faces, so the normal is taken from each quad itself; n2 then
        // only decides which of its two directions is outward.
        Vector3 n = height ? Normalized(glm::cross(p3 - p0, p1 - p0)) : n2;
        if (glm::dot(n, n2) < 0) n = -n;
        int i0 = V(p0, n, Vector2(ua, za / vScale)), i1 = V(p1, n, Vector2(ub, za / vScale));
        int i2 = V(p2, n, Vector2(ub, zb / vScale)), i3 = V(p3, n, Vector2(ua, zb / vScale));
        Tri(edgeSub[i], i0, i1, i2, n);
        Tri(edgeSub[i], i0, i2, i3, n);
      }
      acc += len;
    }
    // An open profile encloses no area to cap, and a negative capSub leaves the ends of a closed
    // one open.
    if (!closed || capSub < 0) return;
    for (float z : {z0, z1}) {
      Vector3 out(0, 0, z == z0 ? -1.0f : 1.0f);
      std::vector<int> ids;
      for (auto& p : profile)
        ids.push_back(V(Vector3(p.x, p.y + lift(z), z), out, Vector2(p.x, p.y)));
      // A fan from the first point, which fills convex profiles only. On the road the first
      // triangle has no area, because its three points lie on the flat top, and the other two
      // cover the cap.
      for (size_t k = 1; k + 1 < ids.size(); ++k) Tri(capSub, ids[0], ids[k], ids[k + 1], out);
    }
  }
  // Tangents come last because they depend on the positions, normals, texture coordinates and
  // triangles set before them.
  std::shared_ptr<Mesh> Build(const std::string& name) {
    auto m = std::make_shared<Mesh>(name);
    m->SetVertices(pos);
    m->SetNormals(nor);
    m->SetUVs(0, uv);
    for (size_t s = 0; s < subs.size(); ++s) m->SetTriangles(subs[s], static_cast<int>(s), false);
    m->RecalculateBounds();
    m->RecalculateTangents();
    return m;
  }
};

// The material is new on each call, but the texture comes from a cache, so pieces using the same
// name share one image.
std::shared_ptr<Material> Textured(const std::string& name, const std::string& texture,
                                   Color tint = Color(1)) {
  auto m = MakeMaterial(name, tint);
  m->mainTexture = GeneratedTexture(texture);
  return m;
}

// The materials are listed in submesh order: entry 0 is for submesh 0, entry 1 for submesh 1.
void Attach(GameObject* go, std::shared_ptr<Mesh> mesh,
            std::vector<std::shared_ptr<Material>> mats) {
  go->AddComponent<MeshFilter>(std::move(mesh));
  go->AddComponent<MeshRenderer>()->sharedMaterials = std::move(mats);
}

// A parabola that starts level, so the ramp meets the road without a kink: 0.625 m at z = 5 and
// 2.5 m at z = 10, where the slope has grown to 0.5.
float RampHeight(float z) {
  return 2.5f * (z / kLength) * (z / kLength);
}

}  // namespace

// A new piece needs an entry here and a branch in BuildRoadPiece.
const char* const* RoadPieceNames() {
  static const char* names[] = {"road",        "kerb",      "railing", "railing_post",
                                "wall",        "lamp_post", "sign",    "jump_ramp",
                                "finish_gate", "ground",    "tall_wall", nullptr};
  return names;
}

// A name without a branch gives a root with no children, not a null pointer.
GameObject* BuildRoadPiece(const std::string& name, const std::string&) {
  GameObject* root = GameObject::Create(name);
  auto concrete = MakeMaterial("RoadSide", Color(0.55f, 0.55f, 0.56f, 1));
  auto metal = MakeMaterial("Metal", Color(0.75f, 0.76f, 0.8f, 1), 0.6f);
  if (name == "road") {
    // Submesh 0: the top ("Asphalt", where generated texture coordinates go); 1: sides,
    // bottom and end caps.
    Extruder e;
    // The point at x = 0 cuts the top into two strips, which adds a line of vertices along the
    // middle of the road.
    std::vector<Vector2> prof = {{-4, 0}, {0, 0}, {4, 0}, {4, -0.5f}, {-4, -0.5f}};
    e.Sweep(prof, {0, 0, 1, 1, 1}, true, 8.0f, 1);
    Attach(root->CreateChild("Road"), e.Build("road"), {Textured("Asphalt", "asphalt"), concrete});
  } else if (name == "kerb") {
    Extruder e;
    std::vector<Vector2> prof = {{0, 0}, {0.15f, 0.12f}, {0.6f, 0.12f}, {0.6f, 0}};
    // The last edge, the underside, is skipped because it lies on the ground.
    e.Sweep(prof, {0, 0, 0, -1}, true, 2.0f, 1);
    Attach(root->CreateChild("Kerb"), e.Build("kerb"), {Textured("Kerb", "kerb"), concrete});
  } else if (name == "railing") {
    Extruder e;
    std::vector<Vector2> prof = {{0, 0.5f}, {0.06f, 0.55f}, {0.06f, 0.8f}, {0, 0.85f}};
    e.Sweep(prof, {0, 0, 0, 0}, true, 4.0f, 0);
    Attach(root->CreateChild("Railing"), e.Build("railing"), {metal});
  } else if (name == "railing_post") {
    render::MeshBuilder b;
    b.Box(Vector3(-0.05f, 0.45f, 0), Vector3(0.1f, 0.9f, 0.1f));
    Attach(root->CreateChild("RailingPost"), b.Build("railing_post"), {metal});
  } else if (name == "wall") {
    Extruder e;
    std::vector<Vector2> prof = {{0, 0}, {0, 1.2f}, {0.4f, 1.2f}, {0.4f, 0}};
    e.Sweep(prof, {0, 0, 0, -1}, true, 4.0f, 0);
    Attach(root->CreateChild("Wall"), e.Build("wall"), {Textured("Wall", "wall")});
  } else if (name == "tall_wall") {
    // Tall enough that a car thrown outward on a climbing spiral meets wall, not air; the
    // inner face is striped like a kerb so the turn reads at speed.
    Extruder e;
    std::vector<Vector2> prof = {{0, 0}, {0, 2.4f}, {0.5f, 2.4f}, {0.5f, 0}};
    // Edge 0 is the inner face at x = 0. With 2 m to one unit of v, each half of the striped
    // texture is 1 m long.
    e.Sweep(prof, {0, 1, 1, -1}, true, 2.0f, 1);
    Attach(root->CreateChild("TallWall"), e.Build("tall_wall"),
           {Textured("WallStripe", "kerb"), Textured("Wall", "wall")});
  } else if (name == "lamp_post") {
    render::MeshBuilder b;
    b.Cylinder(Vector3(0, 3, 0), vec3::up, 0.09f, 6, 8);
    // The arm reaches from the post to x = -1.4, and the lamp box overlaps its underside slightly
    // so that no gap shows.
    b.Box(Vector3(-0.7f, 5.95f, 0), Vector3(1.4f, 0.1f, 0.1f));
    b.SetSubmesh(1);
    b.Box(Vector3(-1.3f, 5.85f, 0), Vector3(0.5f, 0.12f, 0.25f));
    auto lamp = MakeMaterial("Lamp", Color(1, 0.95f, 0.8f, 1));
    lamp->SetColor("_EmissionColor", Color(0.8f, 0.75f, 0.55f, 1));
    Attach(root->CreateChild("LampPost"), b.Build("lamp_post"), {metal, lamp});
  } else if (name == "sign") {
    render::MeshBuilder b;
    // The pole is built first but goes into submesh 1, to match the order of the material list
    // below.
    b.SetSubmesh(1);
    b.Cylinder(Vector3(0, 0.75f, 0), vec3::up, 0.05f, 1.5f, 6);
    b.SetSubmesh(0);
    b.Box(Vector3(0, 1.7f, 0), Vector3(1.2f, 0.6f, 0.05f));
    b.SetSubmesh(2);
    // Three arrow marks, each of two bars tilted 40 degrees either way. They reach z = -0.04 while
    // the board's face is at -0.025, so they stand clear of it and don't flicker.
    for (int k = 0; k < 3; ++k)
      for (float s : {-1.0f, 1.0f})
        b.Box(Vector3(-0.3f + 0.3f * k, 1.7f + s * 0.1f, -0.03f), Vector3(0.22f, 0.07f, 0.02f),
              AngleAxis(s * 40, vec3::forward));
    Attach(root->CreateChild("Sign"), b.Build("sign"),
           {MakeMaterial("SignBoard", Color(1, 0.85f, 0.1f, 1)), metal,
            MakeMaterial("SignMark", Color(0.1f, 0.1f, 0.1f, 1))});
  } else if (name == "jump_ramp") {
    Extruder e;
    std::vector<Vector2> prof = {{-4, 0}, {4, 0}, {4, -0.3f}, {-4, -0.3f}};
    // The height lifts top and bottom alike, so the slab stays 0.3 m thick all the way up.
    e.Sweep(prof, {0, 1, 1, 1}, true, 4.0f, 1, 0, kLength, kRows, &RampHeight);
    Attach(root->CreateChild("JumpRamp"), e.Build("jump_ramp"),
           {Textured("Ramp", "ramp"), concrete});
  } else if (name == "finish_gate") {
    render::MeshBuilder b;
    // The posts' inner sides are at 4.4 m, which leaves 0.4 m beside the 8 m road. The banner is
    // 9.6 m wide and ends flush with their outer sides.
    for (float x : {-4.6f, 4.6f}) b.Box(Vector3(x, 2.5f, 0), Vector3(0.4f, 5, 0.4f));
    b.SetSubmesh(1);
    b.Box(Vector3(0, 5.2f, 0), Vector3(9.6f, 1.0f, 0.2f));
    Attach(root->CreateChild("FinishGate"), b.Build("finish_gate"),
           {MakeMaterial("GatePost", Color(0.9f, 0.1f, 0.1f, 1)), Textured("Checker", "checker")});
  } else if (name == "ground") {
    render::MeshBuilder b;
    b.Plane(Vector3(0), Vector2(400, 400), 8.0f);
    Attach(root->CreateChild("Ground"), b.Build("ground"), {Textured("Grass", "grass")});
  }
  return root;
}

}  // namespace assetgen
