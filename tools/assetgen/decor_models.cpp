// The 34 decorations a car can carry and the five steering wheels.
//
// clang-format off
// Index of this file:
// [SECTION] prop parts
// [SECTION] decorations by id
// [SECTION] decoration and steering wheel objects
// clang-format on
#include <cmath>

#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "tools/assetgen/models.h"

namespace assetgen {

using namespace eng;
using render::MeshBuilder;

// [SECTION] prop parts

namespace {

// Up to three colours per prop: submeshes 0, 1, 2.
struct Prop {
  MeshBuilder b;
  // A prop that sets fewer colours keeps these: id 1 changes only c[0], so its posts stay
  // near-black, and the band of id 12 takes the white of c[2]. Colours are read only after Build
  // returns, so they may be set before or after the shapes.
  Color c[3] = {Color(0.85f, 0.1f, 0.1f, 1), Color(0.1f, 0.1f, 0.1f, 1),
                Color(0.95f, 0.95f, 0.95f, 1)};
  // One value for the whole prop, shared by the materials of all its submeshes.
  float gloss = 0.3f;
};

const Color kRed(0.88f, 0.12f, 0.1f, 1), kBlue(0.1f, 0.35f, 0.9f, 1), kGreen(0.15f, 0.65f, 0.2f, 1),
    kBlack(0.08f, 0.08f, 0.09f, 1), kWhite(0.95f, 0.95f, 0.95f, 1), kGold(1.0f, 0.78f, 0.15f, 1),
    kYellow(1.0f, 0.88f, 0.1f, 1), kGrey(0.55f, 0.56f, 0.6f, 1), kOrange(1.0f, 0.5f, 0.08f, 1),
    kBrown(0.45f, 0.28f, 0.12f, 1), kPink(0.98f, 0.55f, 0.7f, 1), kPurple(0.55f, 0.2f, 0.8f, 1);

// The wing's centre is at height h and the posts are h tall, centred at h / 2, so they run from
// the ground up to it. For h = 0.3 and w = 1.2 the posts stand at x = -0.42 and 0.42. Submesh 1 is
// still selected on return, so a caller that adds shapes must select its own.
void Spoiler(Prop& p, float h, float w) {
  p.b.Box(Vector3(0, h, 0), Vector3(w, 0.06f, 0.35f), AngleAxis(-8, vec3::right));
  p.b.SetSubmesh(1);
  for (float x : {-1.0f, 1.0f})
    p.b.Box(Vector3(x * w * 0.35f, h * 0.5f, 0), Vector3(0.06f, h, 0.15f));
}

// The cloth is a grid of 4 by 3 boxes, each 0.12 by 0.1, beside a pole of height 1. Columns are
// centred at x = 0.12 to 0.48 and rows at y = 0.87 down to 0.67. Colour b shows only on a
// checkered flag.
void Flag(Prop& p, Color a, Color b, bool checkered) {
  p.b.SetSubmesh(1);
  p.b.Cylinder(Vector3(0, 0.5f, 0), vec3::up, 0.025f, 1.0f, 6);
  p.c[1] = kGrey;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) {
      // Odd sums of column and row take the second colour, so neighbouring cells differ: (0,0) is
      // plain, (0,1) and (1,0) are alternate, (1,1) is plain again.
      bool alt = checkered && ((i + j) % 2 == 1);
      p.b.SetSubmesh(alt ? 2 : 0);
      // Shifts a whole column in depth, by 0 at the pole and about 0.039, 0.013 and -0.035 further
      // out, which makes the cloth look rippled.
      float wave = 0.04f * std::sin(i * 1.4f);
      p.b.Box(Vector3(0.06f + 0.12f * i + 0.06f, 0.92f - 0.1f * j - 0.05f, wave),
              Vector3(0.12f, 0.1f, 0.02f));
    }
  p.c[0] = a;
  p.c[2] = b;
}

// The base is 0.1 high and the lamp, 0.2 high and centred at 0.2, stands exactly on it. Both
// colours are set here, so callers pass just the light's.
void Siren(Prop& p, Color light) {
  p.b.SetSubmesh(1);
  p.b.Box(Vector3(0, 0.05f, 0), Vector3(0.5f, 0.1f, 0.3f));
  p.b.SetSubmesh(0);
  p.b.Cylinder(Vector3(0, 0.2f, 0), vec3::up, 0.13f, 0.2f, 10);
  p.c[0] = light;
  p.c[1] = kBlack;
}

// [SECTION] decorations by id

void Build(int id, Prop& p) {
  // An alias of p.b, so shapes added here and by the helpers land in one mesh. A selected submesh
  // stays in force until the next SetSubmesh, so the order of calls decides which colour a shape
  // gets.
  MeshBuilder& b = p.b;
  switch (id) {
    case 0:
      Spoiler(p, 0.3f, 1.2f);
      p.c[0] = kBlack;
      p.c[1] = kGrey;
      break;
    case 1:
      Spoiler(p, 0.55f, 1.3f);
      p.c[0] = kRed;
      break;
    case 2:
      b.Taper(Vector3(0, 0.2f, 0), Vector3(0.7f, 0.4f, 1.3f), Vector2(0.6f, 1.1f));
      p.c[0] = kBlack;
      p.gloss = 0.5f;
      b.SetSubmesh(1);
      for (float x : {-1.0f, 1.0f}) b.Box(Vector3(x * 0.3f, 0.02f, 0), Vector3(0.05f, 0.04f, 1.4f));
      p.c[1] = kGrey;
      break;
    case 3:  // bull horns
      b.SetSubmesh(1);
      b.Box(Vector3(0, 0.06f, 0), Vector3(0.4f, 0.12f, 0.2f));
      p.c[1] = kBrown;
      b.SetSubmesh(2);
      for (float x : {-1.0f, 1.0f}) {
        // Two cones make one bent horn. The first runs 0.3 outwards from (0.18, 0.08) and ends
        // near (0.47, 0.15) with radius 0.05; the second starts there with the same radius and
        // turns up to a point. Change both together or the joint opens.
        b.Cone(Vector3(x * 0.18f, 0.08f, 0), Vector3(x, 0.25f, 0), 0.07f, 0.05f, 0.3f, 8);
        b.Cone(Vector3(x * 0.46f, 0.16f, 0), Vector3(x * 0.4f, 1, 0), 0.05f, 0.0f, 0.35f, 8);
      }
      p.c[2] = Color(0.95f, 0.9f, 0.8f, 1);
      break;
    case 4:
      Flag(p, kRed, kWhite, false);
      break;
    case 5:
      Flag(p, kBlue, kWhite, false);
      break;
    case 6:
      Flag(p, kGreen, kWhite, false);
      break;
    case 7:
      Flag(p, kWhite, kBlack, true);
      break;
    case 8:
      b.SetSubmesh(1);
      b.Cylinder(Vector3(0, 0.45f, 0), vec3::up, 0.015f, 0.9f, 6);
      p.c[1] = kBlack;
      b.SetSubmesh(0);
      b.Sphere(Vector3(0, 0.92f, 0), 0.08f);
      p.c[0] = kOrange;
      break;
    case 9:
      Siren(p, kBlue);
      break;
    case 10:
      Siren(p, kRed);
      break;
    case 11:
      b.Taper(Vector3(0, 0.15f, 0), Vector3(0.6f, 0.3f, 0.3f), Vector2(0.5f, 0.15f));
      p.c[0] = kYellow;
      b.SetSubmesh(1);
      // The taper has narrowed to a depth of about 0.22 at this height, so a bar 0.28 deep stands
      // out about 0.03 on the front and the back.
      b.Box(Vector3(0, 0.16f, 0), Vector3(0.42f, 0.08f, 0.28f));
      p.c[1] = kBlack;
      break;
    case 12:
      b.Cone(Vector3(0, 0.05f, 0), vec3::up, 0.2f, 0.02f, 0.7f, 12);
      p.c[0] = kOrange;
      b.SetSubmesh(2);
      // The band's radius is the cone's own at height 0.4: 0.2 - 0.18 * 0.35 / 0.7 = 0.11.
      b.Cylinder(Vector3(0, 0.4f, 0), vec3::up, 0.11f, 0.1f, 12);
      b.SetSubmesh(1);
      b.Box(Vector3(0, 0.025f, 0), Vector3(0.5f, 0.05f, 0.5f));
      p.c[1] = kBlack;
      break;
    case 13:
      p.c[0] = kGold;
      p.gloss = 0.8f;
      b.Cylinder(Vector3(0, 0.12f, 0), vec3::up, 0.3f, 0.24f, 12);
      for (int k = 0; k < 6; ++k) {
        // 1.0472 radians is 60 degrees, so six cones close the circle.
        float a = k * 1.0472f;
        b.Cone(Vector3(std::cos(a) * 0.25f, 0.24f, std::sin(a) * 0.25f), vec3::up, 0.08f, 0, 0.25f,
               6);
      }
      b.SetSubmesh(1);
      p.c[1] = kRed;
      for (int k = 0; k < 6; ++k) {
        // The extra 0.52 is half of a 60 degree step, which puts the small spheres midway between
        // the cones.
        float a = k * 1.0472f + 0.52f;
        b.Sphere(Vector3(std::cos(a) * 0.3f, 0.12f, std::sin(a) * 0.3f), 0.04f, 4, 6);
      }
      break;
    case 14:
      p.c[0] = kYellow;
      b.Sphere(Vector3(0, 0.25f, 0), 0.25f);
      b.Sphere(Vector3(0, 0.58f, 0.12f), 0.15f);
      b.SetSubmesh(1);
      p.c[1] = kOrange;
      b.Taper(Vector3(0, 0.56f, 0.3f), Vector3(0.12f, 0.05f, 0.14f), Vector2(0.1f, 0.08f),
              Vector2(0, 0.02f));
      b.SetSubmesh(2);
      p.c[2] = kBlack;
      // These centres lie about 0.151 from the centre of the upper sphere, whose radius is 0.15,
      // so roughly half of each small sphere shows. Moving or resizing that sphere means moving
      // these too.
      for (float x : {-1.0f, 1.0f}) b.Sphere(Vector3(x * 0.07f, 0.64f, 0.24f), 0.025f, 3, 5);
      break;
    case 15:
      p.c[0] = kGold;
      p.gloss = 0.7f;
      for (int k = 0; k < 5; ++k) {
        // Five cones share one base point and fan out in the XY plane, 5 * 72 = 360 degrees.
        Quaternion q = AngleAxis(72.0f * k, vec3::forward);
        b.Cone(Vector3(0, 0.45f, 0), q * vec3::up, 0.12f, 0, 0.35f, 4);
      }
      b.Cylinder(Vector3(0, 0.45f, 0), vec3::forward, 0.14f, 0.1f, 10);
      b.SetSubmesh(1);
      p.c[1] = kGrey;
      b.Cylinder(Vector3(0, 0.05f, 0), vec3::up, 0.03f, 0.1f, 6);
      break;
    // The braces end the scope of c before the next label; without them the switch would jump past
    // its initialisation, which C++ rejects.
    case 16: {
      // The first four corners are the bottom and the last four the top, in the same order around.
      // The bottom spans z from -0.4 to 0.3 and the top only -0.45 to -0.3, so the shape leans
      // back as it thins from 0.1 to 0.02.
      Vector3 c[8] = {{-0.05f, 0, -0.4f},   {0.05f, 0, -0.4f},      {0.05f, 0, 0.3f},
                      {-0.05f, 0, 0.3f},    {-0.01f, 0.6f, -0.45f}, {0.01f, 0.6f, -0.45f},
                      {0.01f, 0.6f, -0.3f}, {-0.01f, 0.6f, -0.3f}};
      b.Hexahedron(c);
      p.c[0] = kGrey;
      break;
    }
    case 17:
      b.Cylinder(Vector3(0, 0.2f, 0), vec3::forward, 0.14f, 0.8f, 10);
      b.SetSubmesh(2);
      b.Cone(Vector3(0, 0.2f, 0.4f), vec3::forward, 0.14f, 0, 0.3f, 10);
      p.c[2] = kRed;
      p.c[0] = kWhite;
      b.SetSubmesh(1);
      p.c[1] = kOrange;
      // This cone points backwards from the body's rear end at z = -0.4, so its radius grows from
      // 0.1 to 0.14 away from the body.
      b.Cone(Vector3(0, 0.2f, -0.4f), vec3::back, 0.1f, 0.14f, 0.15f, 10);
      for (float x : {-1.0f, 1.0f})
        b.Box(Vector3(x * 0.18f, 0.2f, -0.3f), Vector3(0.15f, 0.03f, 0.2f));
      break;
    case 18:
      b.SetSubmesh(1);
      b.Cylinder(Vector3(0, 0.2f, 0), vec3::up, 0.03f, 0.4f, 6);
      p.c[1] = kGrey;
      b.SetSubmesh(0);
      for (int k = 0; k < 3; ++k) {
        Quaternion q = AngleAxis(120.0f * k, vec3::up);
        // The same q turns both the blade's position and the blade, which keeps it radial. The 15
        // degree pitch is on the right of the product, so it applies first, about the blade's own
        // length. A blade reaches from 0.025 to 0.575 from the axis.
        b.Box(Vector3(0, 0.42f, 0) + q * Vector3(0.3f, 0, 0), Vector3(0.55f, 0.02f, 0.1f),
              q * AngleAxis(15, vec3::right));
      }
      p.c[0] = kBlue;
      break;
    case 19:
      b.SetSubmesh(1);
      b.Cylinder(Vector3(0, 0.15f, 0), vec3::up, 0.04f, 0.3f, 6);
      p.c[1] = kGrey;
      b.SetSubmesh(0);
      b.Cone(Vector3(0, 0.45f, 0.05f), Normalized(Vector3(0, 0.5f, -1)), 0.05f, 0.35f, 0.12f, 14);
      p.c[0] = kWhite;
      break;
    case 20:
      b.Taper(Vector3(0, 0.05f, 0), Vector3(0.45f, 0.06f, 1.5f), Vector2(0.4f, 1.4f));
      p.c[0] = kYellow;
      b.SetSubmesh(1);
      // The board's top is at 0.05 + 0.03 = 0.08, so a stripe 0.01 thick centred at 0.085 lies
      // right on it.
      b.Box(Vector3(0, 0.085f, 0), Vector3(0.08f, 0.01f, 1.4f));
      p.c[1] = kRed;
      break;
    case 21:
      b.SetSubmesh(1);
      b.Box(Vector3(0, 0.06f, 0), Vector3(1.2f, 0.1f, 0.15f));
      p.c[1] = kBlack;
      b.SetSubmesh(0);
      // Lamps at x = -0.45, -0.15, 0.15 and 0.45, with gaps of 0.08. Their front faces reach z =
      // 0.08, just ahead of the bar's 0.075.
      for (int k = 0; k < 4; ++k)
        b.Box(Vector3(-0.45f + 0.3f * k, 0.13f, 0.03f), Vector3(0.22f, 0.08f, 0.1f));
      p.c[0] = Color(1, 0.95f, 0.7f, 1);
      break;
    case 22:
      b.SetSubmesh(1);
      for (float z : {-0.3f, 0.3f}) b.Box(Vector3(0, 0.05f, z), Vector3(1.0f, 0.06f, 0.06f));
      p.c[1] = kGrey;
      b.SetSubmesh(0);
      for (float x : {-0.3f, -0.1f, 0.1f, 0.3f})
        b.Box(Vector3(x, 0.1f, 0), Vector3(0.08f, 0.03f, 1.4f));
      p.c[0] = kPurple;
      break;
    case 23:
      b.Box(Vector3(0, 0.3f, 0), Vector3(0.8f, 0.45f, 0.06f));
      p.c[0] = kRed;
      b.SetSubmesh(2);
      // The panel's front face is at z = 0.03 and the disc spans 0.025 to 0.045: slightly sunk in,
      // and standing out by 0.015.
      b.Cylinder(Vector3(0, 0.32f, 0.035f), vec3::forward, 0.17f, 0.02f, 10);
      p.c[2] = kYellow;
      b.SetSubmesh(1);
      b.Box(Vector3(0, 0.04f, 0), Vector3(0.6f, 0.08f, 0.2f));
      p.c[1] = kBlack;
      break;
    case 24:
      p.c[0] = kRed;
      p.c[1] = kWhite;
      p.c[2] = kBlue;
      for (int k = 0; k < 6; ++k) {
        // Opposite cones share a colour, since k and k + 3 give the same submesh and lie 180
        // degrees apart.
        b.SetSubmesh(k % 3);
        Quaternion q = AngleAxis(60.0f * k, vec3::up);
        b.Cone(Vector3(0, 0.05f, 0), q * Normalized(Vector3(1, 1.2f, 0)), 0.01f, 0.24f, 0.3f, 3);
      }
      // Submesh 2 is still selected from k = 5, so the sphere is blue.
      b.Sphere(Vector3(0, 0.35f, 0), 0.3f);
      break;
    case 25:
      p.c[0] = kBrown;
      for (float x : {-1.0f, 1.0f}) {
        // The angle changes sign with x, so the two sides lean outwards as mirror images instead
        // of both leaning the same way.
        b.Box(Vector3(x * 0.2f, 0.25f, 0), Vector3(0.05f, 0.5f, 0.05f),
              AngleAxis(x * -15, vec3::forward));
        for (float h : {0.25f, 0.4f})
          b.Box(Vector3(x * (0.3f + h * 0.3f), h, 0), Vector3(0.2f, 0.04f, 0.04f),
                AngleAxis(x * 30, vec3::forward));
      }
      break;
    case 26:
      p.c[0] = kPink;
      p.c[1] = kBlack;
      for (float x : {-1.0f, 1.0f}) {
        // Selected again on each pass, because the first side leaves submesh 0 active and the
        // second side's outer cone would otherwise be pink.
        b.SetSubmesh(1);
        b.Cone(Vector3(x * 0.25f, 0, 0), vec3::up, 0.18f, 0, 0.4f, 4);
        b.SetSubmesh(0);
        b.Cone(Vector3(x * 0.25f, 0.05f, 0.06f), vec3::up, 0.1f, 0, 0.28f, 4);
      }
      break;
    case 27:
      p.c[0] = kBlack;
      p.c[1] = kRed;
      b.Cylinder(Vector3(0, 0.02f, 0), vec3::up, 0.4f, 0.04f, 14);
      b.Cylinder(Vector3(0, 0.3f, 0), vec3::up, 0.24f, 0.55f, 14);
      b.SetSubmesh(1);
      // A radius 0.005 above that of the tall cylinder keeps the two surfaces from coinciding,
      // which would flicker between colours.
      b.Cylinder(Vector3(0, 0.1f, 0), vec3::up, 0.245f, 0.08f, 14);
      break;
    case 28:
      p.c[0] = kGreen;
      b.Cylinder(Vector3(0, 0.4f, 0), vec3::up, 0.1f, 0.8f, 8);
      b.Sphere(Vector3(0, 0.8f, 0), 0.1f, 4, 8);
      for (float x : {-1.0f, 1.0f}) {
        // The arm spans x from 0.09 to 0.23: its inner end is buried in the stem of radius 0.1 and
        // its outer end meets the upright part at 0.22.
        b.Cylinder(Vector3(x * 0.16f, 0.35f, 0), vec3::right, 0.06f, 0.14f, 6);
        b.Cylinder(Vector3(x * 0.22f, 0.5f, 0), vec3::up, 0.06f, 0.3f, 6);
      }
      b.SetSubmesh(1);
      b.Cone(Vector3(0, 0, 0), vec3::up, 0.2f, 0.16f, 0.15f, 10);
      p.c[1] = kOrange;
      break;
    case 29:
      p.c[0] = kGold;
      p.gloss = 0.9f;
      b.Cone(Vector3(0, 0.35f, 0), vec3::up, 0.08f, 0.25f, 0.3f, 12);
      b.Cylinder(Vector3(0, 0.22f, 0), vec3::up, 0.04f, 0.2f, 8);
      for (float x : {-1.0f, 1.0f})
        b.Box(Vector3(x * 0.28f, 0.5f, 0), Vector3(0.05f, 0.15f, 0.04f));
      b.SetSubmesh(1);
      p.c[1] = kBlack;
      b.Box(Vector3(0, 0.06f, 0), Vector3(0.3f, 0.12f, 0.3f));
      break;
    case 30:
      Spoiler(p, 0.7f, 1.6f);
      p.c[0] = kWhite;
      p.c[1] = kBlack;
      b.SetSubmesh(2);
      // The plates repeat the Spoiler arguments: x is half the width of 1.6 and y the height of
      // 0.7. Change them together.
      for (float x : {-1.0f, 1.0f}) b.Box(Vector3(x * 0.8f, 0.7f, 0), Vector3(0.03f, 0.25f, 0.45f));
      p.c[2] = kRed;
      break;
    case 31:
      p.c[0] = kGreen;
      p.c[1] = kGrey;
      b.Taper(Vector3(0, 0.35f, 0), Vector3(1.1f, 0.7f, 1.4f), Vector2(0.05f, 1.4f));
      b.SetSubmesh(1);
      b.Box(Vector3(0, 0.03f, 0), Vector3(1.2f, 0.06f, 1.5f));
      break;
    case 32:
      p.c[0] = kGrey;
      p.gloss = 0.7f;
      b.Cone(Vector3(0, 0.25f, -0.3f), vec3::forward, 0.06f, 0.22f, 0.6f, 12);
      b.SetSubmesh(1);
      p.c[1] = kBlack;
      b.Box(Vector3(0, 0.1f, -0.2f), Vector3(0.1f, 0.2f, 0.1f));
      break;
    case 33:
      p.c[0] = kWhite;
      p.c[1] = kBlack;
      b.Box(Vector3(-0.2f, 0.15f, 0), Vector3(0.3f, 0.3f, 0.3f), AngleAxis(20, vec3::up));
      b.Box(Vector3(0.2f, 0.15f, 0.05f), Vector3(0.3f, 0.3f, 0.3f), AngleAxis(-35, vec3::up));
      b.SetSubmesh(1);
      // The tops of the boxes are at 0.3, so spheres centred at 0.305 show as small domes. The
      // first box gets two, at (-0.25, -0.05) and (-0.15, 0.05) in x and z; the second gets one in
      // its middle.
      for (float s : {-1.0f, 1.0f})
        b.Sphere(Vector3(-0.2f + s * 0.05f, 0.305f, s * 0.05f), 0.03f, 3, 5);
      b.Sphere(Vector3(0.2f, 0.305f, 0.05f), 0.03f, 3, 5);
      break;
    // An id outside 0 to 33 still gives a visible model, a cube in the default red.
    default:
      b.Box(Vector3(0, 0.25f, 0), Vector3(0.5f, 0.5f, 0.5f));
      break;
  }
}

}  // namespace

// [SECTION] decoration and steering wheel objects

GameObject* BuildDecor(int id) {
  // The named root holds no mesh itself; the geometry hangs on its child. The caller has to
  // destroy the returned root.
  Prop p;
  Build(id, p);
  GameObject* root = GameObject::Create("cs_" + std::to_string(id));
  GameObject* go = root->CreateChild("Decor");
  auto mesh = p.b.Build("Decor_" + std::to_string(id));
  go->AddComponent<MeshFilter>(mesh);
  std::vector<std::shared_ptr<Material>> mats;
  // Material i colours submesh i, so the order matters. At least one material is made, and % 3
  // keeps the index inside the three colours.
  for (int i = 0; i < std::max(1, mesh->subMeshCount()); ++i)
    mats.push_back(
        MakeMaterial("Decor" + std::to_string(id) + "_" + std::to_string(i), p.c[i % 3], p.gloss));
  go->AddComponent<MeshRenderer>()->sharedMaterials = mats;
  return root;
}

// The switch only chooses sizes, colours and shape flags; the geometry after it is shared. Submesh
// 0 holds the rim, 1 the hub and spokes, 2 the coloured marks, in the order of the materials at
// the end. An unknown id gives the same shape as id 0.
GameObject* BuildSteeringWheel(int id) {
  MeshBuilder b;
  Color ring = Color(0.1f, 0.1f, 0.11f, 1), hub = Color(0.6f, 0.6f, 0.65f, 1),
        mark = Color(0.9f, 0.15f, 0.1f, 1);
  int spokes = 3, segments = 28;
  float R = 0.45f, thick = 0.06f;
  bool flatBottom = false, yoke = false;
  switch (id) {
    case 0:
      break;  // classic three-spoke
    case 1:
      spokes = 2;
      flatBottom = true;
      mark = Color(1, 0.8f, 0.1f, 1);
      break;  // sport
    case 2:
      spokes = 4;
      ring = Color(0.45f, 0.26f, 0.12f, 1);
      hub = Color(0.85f, 0.75f, 0.5f, 1);
      break;  // wood
    case 3:
      yoke = true;
      ring = Color(0.15f, 0.15f, 0.18f, 1);
      mark = Color(0.1f, 0.6f, 1, 1);
      break;  // racing yoke
    case 4:
      spokes = 6;
      thick = 0.08f;
      ring = Color(0.85f, 0.1f, 0.1f, 1);
      hub = Color(0.95f, 0.95f, 0.95f, 1);
      break;  // rally
    default:
      break;
  }
  // The rim: boxes around the circle in the XY plane (facing -Z).
  for (int i = 0; i < segments; ++i) {
    float a0 = 6.2831853f * i / segments, a1 = 6.2831853f * (i + 1) / segments;
    float am = (a0 + a1) * 0.5f;
    Vector3 c(std::cos(am) * R, std::sin(am) * R, 0);
    // Keeps the segments within about 33 degrees of horizontal: their middles lie at 6.4, 19.3 and
    // 32.1 degrees, so 12 of the 28 remain, six on each side.
    if (yoke && std::abs(std::sin(am)) > 0.55f) continue;  // open top and bottom
    // Drops the six segments whose middles lie more than about 48.6 degrees below horizontal.
    if (flatBottom && std::sin(am) < -0.75f) continue;     // the flat bar is added below
    // The chord of one segment, 0.9 * sin(180 / 28 degrees) = 0.101, plus 0.01 so that neighbours
    // overlap.
    float len = 2 * R * std::sin(3.14159265f / segments) + 0.01f;
    // Segment 28 / 4 = 7 begins at 90 degrees, so the mark sits at the top. A yoke has no rim
    // there and gets its marks on the grips instead.
    b.SetSubmesh(i == segments / 4 && !yoke ? 2 : 0);
    // Local Y radial, so the box's length (X) runs along the rim.
    b.Box(c, Vector3(len, thick * 1.4f, thick * 1.4f),
          LookRotation(vec3::forward, Vector3(std::cos(am), std::sin(am), 0)));
  }
  if (flatBottom) {
    b.SetSubmesh(0);
    // The segments kept on either side end near 45 degrees down, about 0.71 R below and beside the
    // centre, so a bar at -0.72 R with half length 0.675 R meets them.
    b.Box(Vector3(0, -R * 0.72f, 0), Vector3(R * 1.35f, thick * 1.4f, thick * 1.4f));
  }
  if (yoke)
    for (float x : {-1.0f, 1.0f}) {
      b.SetSubmesh(0);
      b.Box(Vector3(x * R * 0.85f, 0, 0), Vector3(0.12f, R * 1.05f, thick * 1.6f));
      b.SetSubmesh(2);
      // Sits at the upper end of the grip, which is at 0.525 R, and is slightly deeper than it
      // (1.7 against 1.6) so the colour shows in front and behind.
      b.Box(Vector3(x * R * 0.85f, R * 0.52f, 0), Vector3(0.12f, 0.04f, thick * 1.7f));
    }
  b.SetSubmesh(1);
  b.Cylinder(Vector3(0, 0, 0.02f), vec3::forward, 0.12f, 0.08f, 14);
  for (int k = 0; k < (yoke ? 2 : spokes); ++k) {
    // A yoke has one spoke to each side, whatever the spoke count. Two spokes lie level at 0 and
    // 180 degrees; other counts start straight down, so three stand at -90, 30 and 150 degrees.
    float a = yoke ? (k ? 0.0f : 3.14159265f)
                   : (spokes == 2 ? 3.14159265f * k : -1.5708f + 6.2831853f * k / spokes);
    // With its middle at 0.55 R and length 0.85 R, a spoke runs from 0.056 to 0.439: it starts
    // inside the hub of radius 0.12 and ends inside the rim. Local Y is the tangent here, so the
    // box's length is radial.
    Vector3 mid(std::cos(a) * R * 0.55f, std::sin(a) * R * 0.55f, 0.01f);
    b.Box(mid, Vector3(R * 0.85f, 0.07f, 0.03f),
          LookRotation(vec3::forward, Vector3(-std::sin(a), std::cos(a), 0)));
  }
  b.SetSubmesh(2);
  // The hub's front face is at z = 0.02 - 0.04 = -0.02, and this cap fills -0.04 to -0.02, so it
  // sits on the side that faces the viewer.
  b.Cylinder(Vector3(0, 0, -0.03f), vec3::forward, 0.06f, 0.02f, 12);
  GameObject* root = GameObject::Create("steering_wheel_" + std::to_string(id));
  GameObject* go = root->CreateChild("SteeringWheel");
  go->AddComponent<MeshFilter>(b.Build("SteeringWheel_" + std::to_string(id)));
  go->AddComponent<MeshRenderer>()->sharedMaterials = {MakeMaterial("WheelRing", ring, 0.4f),
                                                       MakeMaterial("WheelHub", hub, 0.6f),
                                                       MakeMaterial("WheelMark", mark, 0.2f)};
  return root;
}

}  // namespace assetgen
