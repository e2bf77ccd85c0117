#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "tools/assetgen/models.h"

namespace assetgen {

using namespace eng;
using render::MeshBuilder;

std::shared_ptr<Material> MakeMaterial(const std::string& name, Color c, float gloss) {
  auto m = std::make_shared<Material>(name);
  m->SetColor(c);
  if (gloss > 0) m->SetFloat("_Glossiness", gloss);
  return m;
}

namespace {

enum Sub { kPaint, kTrim, kGlass, kHead, kBrake, kAccent };

struct Shape {
  float belt;      // top of the lower body, fraction of the height above the clearance
  float cabFront;  // cabin front edge, fraction of the length from the nose
  float cabRear;   // cabin rear edge
  float noseDrop;  // how far the bonnet's front edge sits below the belt, metres
  float tailDrop;
  float roofShrink;  // roof narrower than the belt by this fraction
  float rake;        // roof shifted back, metres (fastbacks)
};

Shape ShapeOf(BodyStyle s) {
  switch (s) {
    case BodyStyle::Hatch:
      return {0.52f, 0.33f, 0.95f, 0.12f, 0.05f, 0.14f, 0.15f};
    case BodyStyle::Sedan:
      return {0.55f, 0.34f, 0.78f, 0.10f, 0.06f, 0.16f, 0.0f};
    case BodyStyle::Sports:
      return {0.55f, 0.40f, 0.76f, 0.22f, 0.05f, 0.22f, 0.15f};
    case BodyStyle::Muscle:
      return {0.60f, 0.44f, 0.76f, 0.06f, 0.02f, 0.18f, 0.05f};
    case BodyStyle::Pickup:
      return {0.55f, 0.24f, 0.52f, 0.08f, 0.0f, 0.1f, 0.0f};
    case BodyStyle::Suv:
      return {0.55f, 0.28f, 0.96f, 0.08f, 0.0f, 0.08f, 0.0f};
    case BodyStyle::Van:
      return {0.42f, 0.10f, 0.99f, 0.05f, 0.0f, 0.05f, -0.1f};
    case BodyStyle::Buggy:
      return {0.45f, 0.30f, 0.75f, 0.15f, 0.05f, 0.3f, 0.0f};
    case BodyStyle::Coupe:
      return {0.55f, 0.36f, 0.80f, 0.14f, 0.06f, 0.2f, 0.3f};
    case BodyStyle::Truck:
      return {0.45f, 0.02f, 0.34f, 0.0f, 0.0f, 0.06f, 0.0f};
  }
  return {0.55f, 0.34f, 0.78f, 0.1f, 0.05f, 0.15f, 0.0f};
}

void AddRenderer(GameObject* go, std::shared_ptr<Mesh> mesh,
                 std::vector<std::shared_ptr<Material>> mats) {
  go->AddComponent<MeshFilter>(std::move(mesh));
  go->AddComponent<MeshRenderer>()->sharedMaterials = std::move(mats);
}

}  // namespace

GameObject* BuildCar(const CarSpec& s) {
  static auto trim = MakeMaterial("CarTrim", Color(0.08f, 0.08f, 0.09f, 1), 0.1f);
  static auto glass = MakeMaterial("CarGlass", Color(0.16f, 0.22f, 0.30f, 1), 0.8f);
  static auto tyre = MakeMaterial("Tyre", Color(0.07f, 0.07f, 0.07f, 1));
  static auto rim = MakeMaterial("Rim", Color(0.78f, 0.78f, 0.82f, 1), 0.6f);
  auto head = MakeMaterial("CarHeadLight", Color(1.0f, 0.97f, 0.85f, 1));
  head->SetColor("_EmissionColor", Color(0.6f, 0.58f, 0.5f, 1));
  auto brake = MakeMaterial("CarBrakeLight", Color(0.45f, 0.03f, 0.03f, 1), 0.3f);
  auto paint = MakeMaterial("CarPaint", s.body, 0.55f);
  auto accent = MakeMaterial("CarAccent", s.accent, 0.3f);

  GameObject* root = GameObject::Create(s.name);
  const float L = s.length, W = s.width, H = s.height, r = s.wheelRadius;
  const float clr = r * 0.55f;
  const Shape sh = ShapeOf(s.style);
  const float belt = clr + (H - clr) * sh.belt;
  const float zf = L * 0.5f, zr = -L * 0.5f;

  MeshBuilder b;
  b.SetSubmesh(kPaint);
  // Lower body: full length, the bonnet's front edge and the boot's rear edge dropped.
  {
    float inset = 0.06f;
    Vector3 c[8] = {{-W / 2, clr, zr},
                    {W / 2, clr, zr},
                    {W / 2, clr, zf},
                    {-W / 2, clr, zf},
                    {-W / 2 + inset, belt - sh.tailDrop, zr + 0.05f},
                    {W / 2 - inset, belt - sh.tailDrop, zr + 0.05f},
                    {W / 2 - inset, belt - sh.noseDrop, zf - 0.15f},
                    {-W / 2 + inset, belt - sh.noseDrop, zf - 0.15f}};
    b.Hexahedron(c);
  }
  // Cabin (glass) with a painted roof on it.
  const float cf = zf - L * sh.cabFront, cr = zf - L * sh.cabRear;
  const float roofY = H - 0.06f;
  const bool open = s.style == BodyStyle::Buggy;
  if (!open) {
    float tw = W * (1.0f - sh.roofShrink), len = cf - cr;
    float topLen = len * (s.style == BodyStyle::Van || s.style == BodyStyle::Truck ? 0.92f : 0.62f);
    b.SetSubmesh(kGlass);
    b.Taper(Vector3(0, (belt + roofY) * 0.5f, (cf + cr) * 0.5f),
            Vector3(W - 0.14f, roofY - belt, len), Vector2(tw, topLen), Vector2(0, -sh.rake));
    b.SetSubmesh(kPaint);
    b.Box(Vector3(0, roofY + 0.03f, (cf + cr) * 0.5f - sh.rake),
          Vector3(tw + 0.04f, 0.06f, topLen + 0.04f));
    // Pillars between the windows.
    for (float x : {-1.0f, 1.0f})
      b.Box(Vector3(x * (W - 0.16f) * 0.5f * 0.92f, (belt + roofY) * 0.5f,
                    (cf + cr) * 0.5f - sh.rake * 0.5f),
            Vector3(0.05f, roofY - belt, 0.08f));
  } else {
    // Roll cage.
    b.SetSubmesh(kTrim);
    for (float x : {-1.0f, 1.0f}) {
      b.Box(Vector3(x * W * 0.38f, (belt + H) * 0.5f, cr), Vector3(0.08f, H - belt, 0.08f));
      b.Box(Vector3(x * W * 0.38f, (belt + H) * 0.5f, cf), Vector3(0.08f, H - belt, 0.08f),
            AngleAxis(-20, vec3::right));
      b.Box(Vector3(x * W * 0.38f, H - 0.04f, (cf + cr) * 0.5f), Vector3(0.08f, 0.08f, cf - cr));
    }
    b.Box(Vector3(0, H - 0.04f, cr), Vector3(W * 0.76f + 0.08f, 0.08f, 0.08f));
    b.Box(Vector3(0, belt + 0.25f, (cf + cr) * 0.5f), Vector3(0.5f, 0.5f, 0.6f));  // seat
  }
  // Style extras.
  b.SetSubmesh(kAccent);
  switch (s.style) {
    case BodyStyle::Sports:
    case BodyStyle::Coupe:
      b.Box(Vector3(0, belt + 0.28f, zr + 0.18f), Vector3(W * 0.9f, 0.05f, 0.32f));
      for (float x : {-1.0f, 1.0f})
        b.Box(Vector3(x * W * 0.35f, belt + 0.12f, zr + 0.2f), Vector3(0.06f, 0.26f, 0.12f));
      break;
    case BodyStyle::Muscle:
      b.Taper(Vector3(0, belt + 0.06f, zf - L * 0.22f), Vector3(0.5f, 0.12f, 0.7f),
              Vector2(0.35f, 0.4f), Vector2(0, -0.1f));
      b.Box(Vector3(0, belt + 0.001f, 0), Vector3(0.35f, 0.01f, L * 0.98f));  // stripe
      break;
    case BodyStyle::Pickup: {
      // Open bed behind the cabin.
      float bz0 = cr - 0.05f, bz1 = zr + 0.05f, wallH = 0.35f;
      for (float x : {-1.0f, 1.0f})
        b.Box(Vector3(x * (W / 2 - 0.08f), belt + wallH / 2, (bz0 + bz1) / 2),
              Vector3(0.08f, wallH, bz0 - bz1));
      b.Box(Vector3(0, belt + wallH / 2, bz1), Vector3(W - 0.1f, wallH, 0.08f));
      break;
    }
    case BodyStyle::Suv:
      for (float x : {-1.0f, 1.0f})
        b.Box(Vector3(x * W * 0.36f, H + 0.04f, (cf + cr) * 0.5f),
              Vector3(0.05f, 0.05f, (cf - cr) * 0.6f));
      break;
    case BodyStyle::Truck:
      b.Box(Vector3(0, (clr + 0.2f + H * 1.02f) * 0.5f, (cr - 0.15f + zr) * 0.5f),
            Vector3(W, H * 1.02f - clr - 0.2f, cr - 0.15f - zr));
      break;
    case BodyStyle::Van:
      b.Box(Vector3(0, belt + 0.02f, 0), Vector3(W + 0.01f, 0.12f, L * 0.7f));  // side stripe
      break;
    case BodyStyle::Buggy:
      b.Box(Vector3(0, clr - 0.02f, 0), Vector3(W * 0.7f, 0.06f, L * 0.9f));  // skid plate
      break;
    default:
      b.Box(Vector3(0, belt + 0.002f, zf - L * 0.17f), Vector3(0.25f, 0.01f, L * 0.3f));
      break;
  }
  // Bumpers, grille.
  b.SetSubmesh(kTrim);
  b.Box(Vector3(0, clr + 0.12f, zf), Vector3(W + 0.04f, 0.2f, 0.14f));
  b.Box(Vector3(0, clr + 0.12f, zr), Vector3(W + 0.04f, 0.2f, 0.14f));
  b.Box(Vector3(0, (clr + 0.22f + belt - sh.noseDrop) * 0.5f, zf - 0.02f),
        Vector3(W * 0.4f, 0.12f, 0.06f));
  // Wheel arches (dark) so the tyres read against the paint.
  for (float x : {-1.0f, 1.0f})
    for (float z : {s.wheelBase * 0.5f, -s.wheelBase * 0.5f})
      b.Box(Vector3(x * (W / 2 + 0.005f), clr + r * 0.45f, z), Vector3(0.02f, r * 0.9f, r * 2.3f));
  // Lights.
  const float ly = std::max(clr + 0.3f, belt - sh.noseDrop - 0.12f);
  b.SetSubmesh(kHead);
  for (float x : {-1.0f, 1.0f})
    b.Box(Vector3(x * W * 0.33f, ly, zf - 0.05f), Vector3(W * 0.2f, 0.1f, 0.14f));
  b.SetSubmesh(kBrake);
  const float by = std::max(clr + 0.3f, belt - sh.tailDrop - 0.12f);
  for (float x : {-1.0f, 1.0f})
    b.Box(Vector3(x * W * 0.34f, by, zr + 0.02f), Vector3(W * 0.2f, 0.1f, 0.1f));

  GameObject* body = root->CreateChild("Body");
  AddRenderer(body, b.Build("Body_" + s.name), {paint, trim, glass, head, brake, accent});

  // Wheels with rims.
  const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  const Vector3 at[4] = {{-s.track / 2, r, s.wheelBase / 2},
                         {s.track / 2, r, s.wheelBase / 2},
                         {-s.track / 2, r, -s.wheelBase / 2},
                         {s.track / 2, r, -s.wheelBase / 2}};
  MeshBuilder tb;
  tb.Cylinder(Vector3(0), vec3::right, r, s.wheelWidth, 14);
  auto tyreMesh = tb.Build("Tyre_" + s.name);
  MeshBuilder rb;
  rb.Cylinder(Vector3(0), vec3::right, r * 0.62f, s.wheelWidth + 0.02f, 10);
  for (int k = 0; k < 5; ++k) {
    Quaternion q = AngleAxis(72.0f * k, vec3::right);
    rb.Box(q * Vector3(0, r * 0.3f, 0), Vector3(s.wheelWidth + 0.05f, r * 0.55f, r * 0.12f), q);
  }
  auto rimMesh = rb.Build("Rim_" + s.name);
  for (int i = 0; i < 4; ++i) {
    GameObject* w = root->CreateChild(names[i]);
    w->transform()->SetLocalPosition(at[i]);
    AddRenderer(w, tyreMesh, {tyre});
    AddRenderer(w->CreateChild("Rim"), rimMesh, {rim});
  }

  // Exhaust pipe and the point the smoke leaves from.
  GameObject* exhaust = root->CreateChild("ExhaustPoint");
  exhaust->transform()->SetLocalPosition(Vector3(W * 0.28f, clr + 0.06f, zr - 0.12f));
  exhaust->transform()->SetLocalRotation(FromToRotation(vec3::up, vec3::back));
  MeshBuilder pb;
  pb.Cylinder(Vector3(W * 0.28f, clr + 0.06f, zr - 0.02f), vec3::forward, 0.05f, 0.22f, 8);
  GameObject* pipe = root->CreateChild("Exhaust");
  AddRenderer(pipe, pb.Build("Exhaust_" + s.name), {trim});

  GameObject* decor = root->CreateChild("DecorPoint");
  decor->transform()->SetLocalPosition(Vector3(0, open ? H : H, (cf + cr) * 0.5f - sh.rake));
  return root;
}

}  // namespace assetgen
