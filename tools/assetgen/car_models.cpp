/*
 * Builds a complete car as a tree of game objects from the measures in a CarSpec. BuildCar turns
 * the spec and the style's Shape into a few shared heights and z positions, then adds boxes and
 * tapers to one MeshBuilder, switching submesh to choose the material. Body, wheels, rims and
 * exhaust become children of the root. Lengths are in metres, with y up from the ground, z forward
 * and the origin midway along the body, so most parts are placed relative to the same few values.
 */
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "tools/assetgen/models.h"

namespace assetgen {

using namespace eng;
using render::MeshBuilder;

// A gloss of zero or less leaves "_Glossiness" unset, so the material keeps the value it started
// with.
std::shared_ptr<Material> MakeMaterial(const std::string& name, Color c, float gloss) {
  auto m = std::make_shared<Material>(name);
  m->SetColor(c);
  if (gloss > 0) m->SetFloat("_Glossiness", gloss);
  return m;
}

namespace {

// The order must match the material list BuildCar gives the body renderer, as each value is an
// index into it.
enum Sub { kPaint, kTrim, kGlass, kHead, kBrake, kAccent };

struct Shape {
  float noseDrop;  // how far the bonnet's front edge sits below the body top, metres
  // The same for the boot's rear edge.
  float tailDrop;
  float roofShrink;  // roof narrower than the body by this fraction
  float roofLength;  // roof length as a fraction of the cabin's base
  float rake;        // roof shifted back, metres (fastbacks)
};

// Rows follow the field order of Shape. The switch has no default, so a compiler can warn when a
// new style lacks a row.
Shape ShapeOf(BodyStyle s) {
  switch (s) {
    case BodyStyle::Hatch:
      return {0.12f, 0.04f, 0.14f, 0.7f, 0.1f};
    case BodyStyle::Sedan:
      return {0.10f, 0.06f, 0.16f, 0.6f, 0.0f};
    case BodyStyle::Sports:
      return {0.20f, 0.05f, 0.22f, 0.55f, 0.12f};
    case BodyStyle::Muscle:
      return {0.05f, 0.02f, 0.18f, 0.6f, 0.05f};
    case BodyStyle::Pickup:
      return {0.08f, 0.0f, 0.1f, 0.75f, 0.0f};
    case BodyStyle::Suv:
      return {0.08f, 0.0f, 0.08f, 0.85f, 0.0f};
    case BodyStyle::Van:
      // The negative rake moves the roof forward, unlike the fastbacks.
      return {0.05f, 0.0f, 0.05f, 0.9f, -0.1f};
    case BodyStyle::Buggy:
      return {0.12f, 0.05f, 0.3f, 0.8f, 0.0f};
    case BodyStyle::Coupe:
      return {0.14f, 0.06f, 0.2f, 0.55f, 0.25f};
    case BodyStyle::Truck:
      return {0.0f, 0.0f, 0.06f, 0.9f, 0.0f};
  }
  return {0.1f, 0.05f, 0.15f, 0.6f, 0.0f};
}

void AddRenderer(GameObject* go, std::shared_ptr<Mesh> mesh,
                 std::vector<std::shared_ptr<Material>> mats) {
  go->AddComponent<MeshFilter>(std::move(mesh));
  go->AddComponent<MeshRenderer>()->sharedMaterials = std::move(mats);
}

}  // namespace

GameObject* BuildCar(const CarSpec& s) {
  // Glass and rim materials are created once and shared by all cars, so changing one changes every
  // car; the others are made anew for each call.
  static auto glass = MakeMaterial("CarGlass", Color(0.16f, 0.22f, 0.30f, 1), 0.8f);
  static auto rim = MakeMaterial("Rim", Color(0.78f, 0.78f, 0.82f, 1), 0.6f);
  auto trim = MakeMaterial("CarTrim", s.trim, 0.1f);
  auto tyre = MakeMaterial("Tyre", s.tyre);
  auto head = MakeMaterial("CarHeadLight", Color(1.0f, 0.97f, 0.85f, 1));
  head->SetColor("_EmissionColor", Color(0.6f, 0.58f, 0.5f, 1));
  auto brake = MakeMaterial("CarBrakeLight", Color(0.45f, 0.03f, 0.03f, 1), 0.3f);
  auto paint = MakeMaterial("CarPaint", s.body, 0.55f);
  // Dark trims read as black accents, light ones as stripes.
  auto accent = MakeMaterial("CarAccent", s.trim, 0.3f);

  GameObject* root = GameObject::Create(s.name);
  const float L = s.length, W = s.width, r = s.wheelRadius;
  const float clr = s.clearance;
  const Shape sh = ShapeOf(s.style);
  const float belt = clr + s.bodyHeight;
  const float zf = L * 0.5f, zr = -L * 0.5f;
  // Front and rear ends of the cabin: an offset of -0.2 with a length of 1.8 gives 0.7 and -1.1.
  const float cf = s.cabinOffset + s.cabinLength * 0.5f, cr = s.cabinOffset - s.cabinLength * 0.5f;
  const bool open = s.style == BodyStyle::Buggy || s.cabinHeight <= 0.01f;
  // roofY is the underside of a 6 cm roof slab and top its upper face: belt 0.8 and cabin 0.5 give
  // 1.24 and 1.30. The 0.3 minimum keeps room for the roll cage when the spec has no cabin height.
  const float roofY = belt + std::max(s.cabinHeight, 0.3f) - 0.06f;
  const float top = roofY + 0.06f;

  MeshBuilder b;
  b.SetSubmesh(kPaint);
  // Lower body: the box of the physics, the bonnet's front and the boot's rear edge dropped.
  {
    float inset = 0.06f;
    // Four bottom corners, then the four top ones in the same order round; the top is pulled in at
    // the sides and ends.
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
  if (!open) {
    // With W 1.8, a shrink of 0.16 and a cabin 1.8 long at 0.6, the roof is 1.512 wide and 1.08
    // long.
    float tw = W * (1.0f - sh.roofShrink), len = cf - cr, topLen = len * sh.roofLength;
    b.SetSubmesh(kGlass);
    b.Taper(Vector3(0, (belt + roofY) * 0.5f, (cf + cr) * 0.5f),
            Vector3(W - 0.14f, roofY - belt, len), Vector2(tw, topLen), Vector2(0, -sh.rake));
    b.SetSubmesh(kPaint);
    b.Box(Vector3(0, roofY + 0.03f, (cf + cr) * 0.5f - sh.rake),
          Vector3(tw + 0.04f, 0.06f, topLen + 0.04f));
    // The side pillars stand at half the rake, where the leaning glass is at mid-height.
    for (float x : {-1.0f, 1.0f})
      b.Box(Vector3(x * (W - 0.16f) * 0.5f * 0.92f, (belt + roofY) * 0.5f,
                    (cf + cr) * 0.5f - sh.rake * 0.5f),
            Vector3(0.05f, roofY - belt, 0.08f));
  } else {
    // Roll cage over an open seat.
    b.SetSubmesh(kTrim);
    for (float x : {-1.0f, 1.0f}) {
      b.Box(Vector3(x * W * 0.38f, (belt + top) * 0.5f, cr), Vector3(0.08f, top - belt, 0.08f));
      b.Box(Vector3(x * W * 0.38f, (belt + top) * 0.5f, cf), Vector3(0.08f, top - belt, 0.08f),
            AngleAxis(-20, vec3::right));
      b.Box(Vector3(x * W * 0.38f, top - 0.04f, (cf + cr) * 0.5f), Vector3(0.08f, 0.08f, cf - cr));
    }
    // The posts are centred 0.38 W either side, so 0.76 W plus one post's thickness reaches their
    // outer faces.
    b.Box(Vector3(0, top - 0.04f, cr), Vector3(W * 0.76f + 0.08f, 0.08f, 0.08f));
    b.Box(Vector3(0, belt + 0.2f, (cf + cr) * 0.5f), Vector3(0.5f, 0.4f, std::min(0.6f, cf - cr)));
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
      b.Taper(Vector3(0, belt + 0.06f, (zf + cf) * 0.5f), Vector3(0.5f, 0.12f, 0.7f),
              Vector2(0.35f, 0.4f), Vector2(0, -0.1f));
      b.Box(Vector3(0, belt + 0.001f, 0), Vector3(0.35f, 0.01f, L * 0.98f));  // stripe
      break;
    case BodyStyle::Pickup: {
      // bz0 is the end by the cabin and bz1 the tail, so bz0 - bz1 is positive: cr -0.3 and zr
      // -2.4 give -0.35 and -2.35, a bed 2.0 long.
      float bz0 = cr - 0.05f, bz1 = zr + 0.05f, wallH = 0.35f;
      for (float x : {-1.0f, 1.0f})
        b.Box(Vector3(x * (W / 2 - 0.08f), belt + wallH / 2, (bz0 + bz1) / 2),
              Vector3(0.08f, wallH, bz0 - bz1));
      b.Box(Vector3(0, belt + wallH / 2, bz1), Vector3(W - 0.1f, wallH, 0.08f));
      break;
    }
    case BodyStyle::Truck: {
      // The cargo box rises 10 cm above the roof and starts 15 cm behind the cabin.
      float h = top + 0.1f - belt;
      b.Box(Vector3(0, belt + h * 0.5f, (cr - 0.15f + zr) * 0.5f), Vector3(W, h, cr - 0.15f - zr));
      break;
    }
    case BodyStyle::Suv:
      for (float x : {-1.0f, 1.0f})
        b.Box(Vector3(x * W * 0.36f, top + 0.04f, (cf + cr) * 0.5f),
              Vector3(0.05f, 0.05f, (cf - cr) * 0.6f));
      break;
    case BodyStyle::Van:
      b.Box(Vector3(0, belt - 0.1f, 0), Vector3(W + 0.01f, 0.12f, L * 0.7f));  // side stripe
      break;
    case BodyStyle::Buggy:
      b.Box(Vector3(0, clr - 0.02f, 0), Vector3(W * 0.7f, 0.06f, L * 0.9f));  // skid plate
      break;
    default:
      // The minimum of 0.2 keeps the stripe's length positive even if the cabin reaches the nose.
      b.Box(Vector3(0, belt + 0.002f, (zf + cf) * 0.5f),
            Vector3(0.25f, 0.01f, std::max(zf - cf, 0.2f)));
      break;
  }
  // Bumpers, grille, dark wheel arches.
  b.SetSubmesh(kTrim);
  // A body 0.5 high gets bumpers of 0.175; from about 0.57 up the 0.2 limit holds.
  float bh = std::min(0.2f, s.bodyHeight * 0.35f);
  b.Box(Vector3(0, clr + bh * 0.5f, zf), Vector3(W + 0.04f, bh, 0.14f));
  b.Box(Vector3(0, clr + bh * 0.5f, zr), Vector3(W + 0.04f, bh, 0.14f));
  b.Box(Vector3(0, (clr + bh + belt - sh.noseDrop) * 0.5f, zf - 0.02f),
        Vector3(W * 0.4f, 0.1f, 0.06f));
  // The centre lies half the arch's height above clr, so each arch starts at the body's underside.
  // It stands 15 mm out from the side.
  for (float x : {-1.0f, 1.0f})
    for (float z : {s.frontAxle, s.rearAxle})
      b.Box(Vector3(x * (W / 2 + 0.005f), clr + std::min(r * 0.45f, s.bodyHeight * 0.45f), z),
            Vector3(0.02f, std::min(r * 0.9f, s.bodyHeight * 0.9f), r * 2.3f));
  // Lights.
  const float ly = std::max(clr + bh + 0.07f, belt - sh.noseDrop - 0.1f);
  // Lamps sit 10 cm below the dropped edge, but their lower side stays at least 2 cm above the
  // bumper: 0.07 less half their height of 0.1.
  b.SetSubmesh(kHead);
  for (float x : {-1.0f, 1.0f})
    b.Box(Vector3(x * W * 0.33f, ly, zf - 0.05f), Vector3(W * 0.2f, 0.1f, 0.14f));
  b.SetSubmesh(kBrake);
  const float by = std::max(clr + bh + 0.07f, belt - sh.tailDrop - 0.1f);
  for (float x : {-1.0f, 1.0f})
    b.Box(Vector3(x * W * 0.34f, by, zr + 0.02f), Vector3(W * 0.2f, 0.1f, 0.1f));

  // "CarBody": the physics adds its own "Body" (the collider box) to the same root.
  GameObject* body = root->CreateChild("CarBody");
  AddRenderer(body, b.Build("Body_" + std::to_string(s.id)),
              {paint, trim, glass, head, brake, accent});
  // On closed cars this marks the middle of the roof's upper face, moved along with the rake.
  GameObject* decor = body->CreateChild("DecorPoint");
  decor->transform()->SetLocalPosition(
      Vector3(0, open ? top : roofY + 0.06f, (cf + cr) * 0.5f - sh.rake));

  // Wheels with rims, resting on the ground.
  const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  // Same order as names. A centre height of r puts the tyre's lowest point at y = 0.
  const Vector3 at[4] = {{-s.track / 2, r, s.frontAxle},
                         {s.track / 2, r, s.frontAxle},
                         {-s.track / 2, r, s.rearAxle},
                         {s.track / 2, r, s.rearAxle}};
  MeshBuilder tb;
  tb.Cylinder(Vector3(0), vec3::right, r, s.wheelWidth, 14);
  // One tyre mesh and one rim mesh serve all four wheels.
  auto tyreMesh = tb.Build("Tyre_" + std::to_string(s.id));
  MeshBuilder rb;
  // The rim is 2 cm wider than the tyre and the spokes 5 cm, so both show on either side.
  rb.Cylinder(Vector3(0), vec3::right, r * 0.62f, s.wheelWidth + 0.02f, 10);
  for (int k = 0; k < 5; ++k) {
    // Five spokes 72 degrees apart fill the circle. q turns both the offset and the box, and each
    // spoke runs from 0.025 r to 0.575 r, inside the rim's 0.62 r.
    Quaternion q = AngleAxis(72.0f * k, vec3::right);
    rb.Box(q * Vector3(0, r * 0.3f, 0), Vector3(s.wheelWidth + 0.05f, r * 0.55f, r * 0.12f), q);
  }
  auto rimMesh = rb.Build("Rim_" + std::to_string(s.id));
  for (int i = 0; i < 4; ++i) {
    GameObject* w = root->CreateChild(names[i]);
    w->transform()->SetLocalPosition(at[i]);
    AddRenderer(w, tyreMesh, {tyre});
    AddRenderer(w->CreateChild("Rim"), rimMesh, {rim});
  }

  // Exhaust pipe and the point the smoke leaves from.
  const float ex = W * 0.28f, ey = clr + 0.06f;
  GameObject* exhaust = root->CreateChild("ExhaustPoint");
  // The pipe below ends at zr - 0.13, so this point is 1 cm behind its mouth.
  exhaust->transform()->SetLocalPosition(Vector3(ex, ey, zr - 0.14f));
  // Turns the point's local up to face backwards, out of the pipe.
  exhaust->transform()->SetLocalRotation(FromToRotation(vec3::up, vec3::back));
  MeshBuilder pb;
  // The vertices already hold the pipe's place on the car, so its object stays at the root's
  // origin.
  pb.Cylinder(Vector3(ex, ey, zr - 0.02f), vec3::forward, 0.05f, 0.22f, 8);
  AddRenderer(root->CreateChild("Exhaust"), pb.Build("Exhaust_" + std::to_string(s.id)), {trim});
  return root;
}

}  // namespace assetgen
