// Interface sprites (sprites.h): shapes on a canvas, the sprites, the atlas files.
//
// clang-format off
// Index of this file:
// [SECTION] canvas and shapes
// [SECTION] buttons and panels
// [SECTION] interface sprites
// [SECTION] atlas files
// clang-format on
#include "tools/assetgen/sprites.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/math/math.h"
#include "engine/render/image_io.h"

namespace assetgen {

using eng::Vector2;
using eng::Vector4;

// [SECTION] canvas and shapes

namespace {

// Pixels are stored row by row from the top, so y grows downwards in all shape coordinates.
// Colours have straight alpha in 0 to 1, the canvas starts fully transparent, and each Fill paints
// over the earlier ones, so the order of calls is the order of layers.
struct Canvas {
  int w, h;
  std::vector<Vector4> px;
  Canvas(int width, int height)
      : w(width), h(height), px(static_cast<size_t>(width) * height, Vector4(0)) {}
  // Paints colour `c` where the signed distance `sd` (pixels, negative inside) says, with a
  // one-pixel soft edge; `shade` may vary the colour over the shape.
  void Fill(const std::function<float(Vector2)>& sd, Vector4 c,
            const std::function<Vector4(Vector2, Vector4)>& shade = nullptr) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Distances are measured at the pixel's centre, which keeps shapes symmetrical about whole
        // coordinates such as the middle of an even-sized canvas.
        Vector2 p(x + 0.5f, y + 0.5f);
        // A distance of -0.5 or less covers the pixel fully, 0 covers half of it, and 0.5 or more
        // leaves it alone.
        float cov = eng::Clamp01(0.5f - sd(p));
        if (cov <= 0) continue;
        Vector4 col = shade ? shade(p, c) : c;
        float a = col.a * cov;
        Vector4& d = px[static_cast<size_t>(y) * w + x];
        // Source-over blending with straight alpha: the sum is divided by the new alpha, so a soft
        // edge on an empty canvas keeps its full colour instead of darkening. White at 0.5 over
        // opaque black gives alpha 1 and grey 0.5.
        float out = a + d.a * (1 - a);
        // Two fully transparent colours would otherwise divide by zero.
        if (out <= 0) continue;
        Vector4 rgb =
            (Vector4(col.r, col.g, col.b, 0) * a + Vector4(d.r, d.g, d.b, 0) * d.a * (1 - a)) / out;
        d = Vector4(rgb.r, rgb.g, rgb.b, out);
      }
  }
  // Converts to 8 bits by clamping and rounding to nearest, so 0.5 becomes 128. The one border
  // value is used for all four sides.
  Picture ToPicture(const std::string& name, float border = 0) const {
    Picture p;
    p.name = name;
    p.width = w;
    p.height = h;
    p.rgba.resize(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i)
      for (int k = 0; k < 4; ++k)
        p.rgba[i * 4 + k] = static_cast<std::uint8_t>(eng::Clamp01(px[i][k]) * 255.0f + 0.5f);
    for (float& b : p.border) b = border;
    return p;
  }
};

// `half` is the full half size with the corners included, so r must not exceed its smaller side.
// Outside, the first term measures to the corner arc or side; inside, the second gives the depth.
// At the centre of a 94 x 36 half size with r = 24, q is (-70, -12) and the result is -12 - 24 =
// -36, the distance to the nearest side.
float RoundRect(Vector2 p, Vector2 c, Vector2 half, float r) {
  Vector2 q = glm::abs(p - c) - half + Vector2(r);
  return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Circle(Vector2 p, Vector2 c, float r) {
  return glm::length(p - c) - r;
}
// Clamping t to the ends gives the line round caps of radius r. The two ends must differ, or the
// division is by zero.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
  Vector2 pa = p - a, ba = b - a;
  float t = eng::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * t) - r;
}
// Convex polygon (any winding), by half-planes.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
  // The largest distance to any edge line decides, so a point is inside only when it is behind
  // them all. Past a corner this is less than the true distance, so an outline made by subtracting
  // a few pixels keeps pointed corners. Neighbouring points must differ for the normal to exist.
  float d = -1e9f;
  Vector2 centre(0);
  for (auto& q : v) centre += q / static_cast<float>(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    Vector2 a = v[i], b = v[(i + 1) % v.size()];
    Vector2 n = glm::normalize(Vector2(b.y - a.y, a.x - b.x));
    // Turning the normal away from the centre is what makes the winding irrelevant.
    if (glm::dot(n, centre - a) > 0) n = -n;
    d = std::max(d, glm::dot(p - a, n));
  }
  return d;
}
// Heart with its bottom tip at `tip`, about 1.1 x `s` tall.
float Heart(Vector2 p, Vector2 tip, float s) {
  // Moves to a unit heart with its tip at the origin and y upwards; the absolute value of x then
  // lets one half serve for both.
  Vector2 q((p.x - tip.x) / s, (tip.y - p.y) / s);
  q.x = std::abs(q.x);
  float d;
  // Beyond the line x + y = 1 the outline is a circle around (0.25, 0.75) with radius sqrt(2) / 4.
  // Its top is at about 1.104, hence the height of 1.1 x `s`.
  if (q.y + q.x > 1.0f) {
    d = glm::length(q - Vector2(0.25f, 0.75f)) - 0.35355f;
  } else {
    // Below that line the nearest outline point is either the notch at (0, 1) or the foot of the
    // perpendicular on the 45 degree side. Points with x < y lie inside and get a negative sign.
    float a = glm::length(q - Vector2(0, 1));
    float b = glm::length(q - Vector2(0.5f * std::max(q.x + q.y, 0.0f)));
    d = std::min(a, b) * (q.x - q.y < 0 ? -1.0f : 1.0f);
  }
  // Back to pixels, so that the one-pixel edge and outlines of a few pixels come out right at any
  // size.
  return d * s;
}

// Takes 0xRRGGBB: 0x7bd43a gives 123, 212 and 58, each divided by 255.
Vector4 Hex(unsigned v, float a = 1) {
  return Vector4(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a);
}

// [SECTION] buttons and panels

Picture Button(const std::string& name, Vector4 top, Vector4 bottom) {
  // Built from the back: a shadow 3 px lower, a darkened rim, the face and a shine. The shadow
  // ends at y = 79, just inside the 80 px canvas.
  Canvas c(192, 80);
  Vector2 ctr(96, 40);
  c.Fill([&](Vector2 p) { return RoundRect(p, ctr + Vector2(0, 3), Vector2(94, 36), 24); },
         Vector4(0, 0, 0, 0.35f));
  c.Fill([&](Vector2 p) { return RoundRect(p, ctr, Vector2(94, 36), 24); },
         bottom * Vector4(0.7f, 0.7f, 0.7f, 1));
  // Smaller than the rim and raised by 2 px, the face leaves 2 px of rim above and 6 px below,
  // which makes the button look thick. The gradient runs from y = 8 to y = 68.
  c.Fill([&](Vector2 p) { return RoundRect(p, ctr - Vector2(0, 2), Vector2(90, 32), 21); }, top,
         [&](Vector2 p, Vector4) { return glm::mix(top, bottom, eng::Clamp01((p.y - 8) / 60)); });
  c.Fill([&](Vector2 p) { return RoundRect(p, Vector2(96, 20), Vector2(80, 8), 8); },
         Vector4(1, 1, 1, 0.22f));
  // The border of 30 px contains the rounded corners, which end 26 px from the left and right
  // sides, so stretching the middle leaves them undistorted.
  return c.ToPicture(name, 30);
}

Picture Panel(const std::string& name, Vector4 fill, Vector4 edge, float edgeWidth) {
  Canvas c(128, 128);
  Vector2 ctr(64, 64);
  c.Fill([&](Vector2 p) { return RoundRect(p, ctr, Vector2(62, 62), 28); }, edge);
  c.Fill(
      [&](Vector2 p) {
        // The radius shrinks by the same amount as the half size, so the edge is equally wide
        // around the corners: with 6 px the inner shape is 56 with radius 22. The edge colour lies
        // under the whole fill and shows through a translucent one.
        return RoundRect(p, ctr, Vector2(62 - edgeWidth, 62 - edgeWidth), 28 - edgeWidth);
      },
      fill);
  // The corners end 2 + 28 = 30 px from the side, within this border.
  return c.ToPicture(name, 36);
}

// A round level badge of the map: shadow, dark rim, a vertical gradient and a shine.
Picture Badge(const std::string& name, Vector4 top, Vector4 bottom, bool ring) {
  Canvas c(128, 128);
  Vector2 ctr(64, 62);
  c.Fill([&](Vector2 p) { return Circle(p, ctr + Vector2(0, 5), 58); }, Vector4(0, 0, 0, 0.35f));
  // With a ring, a white disc of radius 60 goes under the rim, and rim and face shrink by 6 px so
  // that the ring stays visible around them.
  if (ring) c.Fill([&](Vector2 p) { return Circle(p, ctr, 60); }, Hex(0xffffff));
  c.Fill([&](Vector2 p) { return Circle(p, ctr, ring ? 54.0f : 58.0f); },
         bottom * Vector4(0.65f, 0.65f, 0.65f, 1));
  c.Fill([&](Vector2 p) { return Circle(p, ctr - Vector2(0, 2), ring ? 48.0f : 52.0f); }, top,
         [&](Vector2 p, Vector4) { return glm::mix(top, bottom, eng::Clamp01((p.y - 14) / 96)); });
  c.Fill([&](Vector2 p) { return RoundRect(p, Vector2(64, 34), Vector2(30, 9), 9); },
         Vector4(1, 1, 1, 0.28f));
  return c.ToPicture(name);
}

// A switch of the settings: a white glyph on a green disc when on, on a grey disc crossed
// out in red when off.
void SettingIcon(std::vector<Picture>& out, const std::string& name,
                 const std::function<float(Vector2)>& glyph) {
  // Pushes two pictures for each glyph, "_on" first and then "_off".
  for (int on = 1; on >= 0; --on) {
    Canvas c(128, 128);
    Vector2 ctr(64, 64);
    Vector4 top = on ? Hex(0x7bd43a) : Hex(0xb4b8c0), bottom = on ? Hex(0x3f9a1c) : Hex(0x7a7e88);
    c.Fill([&](Vector2 p) { return Circle(p, ctr + Vector2(0, 4), 60); }, Vector4(0, 0, 0, 0.3f));
    c.Fill([&](Vector2 p) { return Circle(p, ctr, 60); }, Hex(0xffffff));
    c.Fill([&](Vector2 p) { return Circle(p, ctr, 54); }, top,
           [&](Vector2 p, Vector4) { return glm::mix(top, bottom, eng::Clamp01((p.y - 12) / 100)); });
    // The glyph grown by 3 px makes a faint dark halo, which sets the white shape off from the
    // lighter disc.
    c.Fill([&](Vector2 p) { return glyph(p) - 3; }, Vector4(0, 0, 0, 0.18f));
    c.Fill(glyph, Hex(0xffffff));
    if (!on) {
      auto slash = [](Vector2 p) { return Segment(p, Vector2(32, 32), Vector2(96, 96), 6); };
      // The slash goes over the glyph, and its white outline, 4 px wider on each side, must be
      // painted before the red bar.
      c.Fill([&](Vector2 p) { return slash(p) - 4; }, Hex(0xffffff));
      c.Fill(slash, Hex(0xe53935));
    }
    out.push_back(c.ToPicture(name + (on ? "_on" : "_off")));
  }
}

void DrawMenuSprites(std::vector<Picture>& out) {
  out.push_back(Badge("level_pass", Hex(0x5cc0ff), Hex(0x1f6fd0), false));
  out.push_back(Badge("level_current", Hex(0xffdc4a), Hex(0xf08a10), true));
  out.push_back(Badge("level_locked", Hex(0xb8bcc4), Hex(0x6b7078), false));
  SettingIcon(out, "music", [](Vector2 p) {
    float heads = std::min(Circle(p, Vector2(46, 86), 11), Circle(p, Vector2(82, 78), 11));
    // Each stem stands 9 px to the right of its head's centre, within the head's radius of 11, so
    // the parts join into one note.
    float stems = std::min(Segment(p, Vector2(55, 86), Vector2(55, 38), 4),
                           Segment(p, Vector2(91, 78), Vector2(91, 30), 4));
    float beam = Polygon(p, {{51, 34}, {95, 24}, {95, 36}, {51, 46}});
    // The smallest of several distances is their union; the glyphs below are put together the same
    // way.
    return std::min({heads, stems, beam});
  });
  SettingIcon(out, "sound", [](Vector2 p) {
    float box = RoundRect(p, Vector2(40, 64), Vector2(10, 12), 2);
    float cone = Polygon(p, {{46, 52}, {66, 34}, {66, 94}, {46, 76}});
    float waves = 1e9f;
    // Each wave is a 7 px wide ring, and the largest distance keeps only what lies in all three
    // shapes: the ring, the area right of x = 72 and a band around the middle. For r = 14 the band
    // reaches 10.5 px up and down.
    for (float r : {14.0f, 26.0f})
      waves = std::min(waves, std::max({std::abs(Circle(p, Vector2(68, 64), r)) - 3.5f,
                                        72 - p.x, std::abs(p.y - 64) - r * 0.75f}));
    return std::min({box, cone, waves});
  });
  SettingIcon(out, "vibration", [](Vector2 p) {
    // The largest of one distance and another one negated cuts the second shape out, here the
    // screen from the phone's body.
    float phone = std::max(RoundRect(p, Vector2(64, 64), Vector2(17, 28), 6),
                           -RoundRect(p, Vector2(64, 62), Vector2(11, 18), 2));
    float buzz = 1e9f;
    // One zigzag on each side of the phone, mirrored by s: on the right it swings between x = 92
    // and x = 100, on the left between 36 and 28.
    for (float s : {-1.0f, 1.0f}) {
      float x0 = 64 + s * 28, x1 = 64 + s * 36;
      buzz = std::min({buzz, Segment(p, Vector2(x0, 44), Vector2(x1, 54), 3),
                       Segment(p, Vector2(x1, 54), Vector2(x0, 64), 3),
                       Segment(p, Vector2(x0, 64), Vector2(x1, 74), 3),
                       Segment(p, Vector2(x1, 74), Vector2(x0, 84), 3)});
    }
    return std::min(phone, buzz);
  });
  // A screen with arrows out to its four corners.
  SettingIcon(out, "fullscreen", [](Vector2 p) {
    // The absolute distance to the rectangle's outline, less 3.5, leaves a frame 7 px wide.
    float frame = std::abs(RoundRect(p, Vector2(64, 64), Vector2(30, 22), 4)) - 3.5f;
    float arrows = 1e9f;
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        // The signs pick a corner: (1, 1) puts the tip at (84, 77). The two short strokes run back
        // from the tip along the axes and form the arrowhead.
        Vector2 tip(64 + sx * 20, 64 + sy * 13), back(64 + sx * 8, 64 + sy * 5);
        arrows = std::min({arrows, Segment(p, back, tip, 3),
                           Segment(p, tip, tip - Vector2(sx * 9, 0), 3),
                           Segment(p, tip, tip - Vector2(0, sy * 7), 3)});
      }
    return std::min(frame, arrows);
  });
}

}  // namespace

// [SECTION] interface sprites

std::vector<Picture> DrawUiSprites() {
  std::vector<Picture> out;
  out.push_back(Button("button_green", Hex(0x7bd43a), Hex(0x3f9a1c)));
  out.push_back(Button("button_blue", Hex(0x4fb3ff), Hex(0x1f6fd0)));
  out.push_back(Button("button_red", Hex(0xff6a5a), Hex(0xc9281e)));
  out.push_back(Button("button_yellow", Hex(0xffd84a), Hex(0xe59a10)));
  out.push_back(Button("button_orange", Hex(0xffa040), Hex(0xdd5f10)));
  out.push_back(Button("button_purple", Hex(0xc07cff), Hex(0x7a35c8)));
  out.push_back(Button("button_grey", Hex(0xc8c8cc), Hex(0x86868c)));
  out.push_back(Panel("panel", Hex(0xfff6e4), Hex(0x6b4a2b), 6));
  out.push_back(
      Panel("panel_dark", Vector4(0.05f, 0.07f, 0.12f, 0.72f), Vector4(1, 1, 1, 0.25f), 3));
  out.push_back(Panel("panel_header", Hex(0xffb020), Hex(0x8a4b10), 5));
  out.push_back(Panel("slot", Hex(0xffffff), Hex(0x9aa0ad), 5));
  out.push_back(Panel("slot_selected", Hex(0xfffbe0), Hex(0xffb000), 8));
  {
    Canvas c(96, 96);
    // The shackle is a whole ring; the body is painted afterwards and hides its lower part.
    c.Fill([](Vector2 p) { return std::abs(Circle(p, Vector2(48, 38), 17)) - 6; }, Hex(0x9aa2ad));
    c.Fill([](Vector2 p) { return RoundRect(p, Vector2(48, 60), Vector2(30, 24), 7); },
           Hex(0xffc21a),
           [](Vector2 p, Vector4 col) {
             return glm::mix(col, Hex(0xe08a00), eng::Clamp01((p.y - 40) / 44));
           });
    c.Fill(
        [](Vector2 p) {
          return std::min(Circle(p, Vector2(48, 56), 7),
                          RoundRect(p, Vector2(48, 66), Vector2(3, 9), 2));
        },
        Hex(0x5a3a10));
    out.push_back(c.ToPicture("lock"));
  }
  {
    Canvas c(96, 96);
    // The coloured disc on top has a radius 5 px smaller, which leaves this one visible as a white
    // ring.
    c.Fill([](Vector2 p) { return Circle(p, Vector2(48, 48), 44); }, Hex(0xffffff));
    c.Fill([](Vector2 p) { return Circle(p, Vector2(48, 48), 39); }, Hex(0x3fb82a));
    c.Fill(
        [](Vector2 p) {
          return std::min(Segment(p, Vector2(28, 50), Vector2(42, 64), 6),
                          Segment(p, Vector2(42, 64), Vector2(70, 34), 6));
        },
        Hex(0xffffff));
    out.push_back(c.ToPicture("equip"));
  }
  for (int k = 0; k < 2; ++k) {
    Canvas c(96, 96);
    Vector4 fill = k == 0 ? Hex(0xf0323c) : Hex(0x80828a);
    // The heart grown by 3 px goes first and stays visible as a white outline around the coloured
    // one.
    c.Fill([](Vector2 p) { return Heart(p, Vector2(48, 84), 66) - 3; }, Hex(0xffffff));
    c.Fill([](Vector2 p) { return Heart(p, Vector2(48, 84), 66); }, fill);
    c.Fill([](Vector2 p) { return Circle(p, Vector2(32, 32), 7); }, Vector4(1, 1, 1, 0.45f));
    out.push_back(c.ToPicture(k == 0 ? "life" : "life_empty"));
  }
  {
    Canvas c(96, 96);
    c.Fill([](Vector2 p) { return Circle(p, Vector2(48, 48), 44); }, Hex(0xc77f00));
    // Raised by 2 px on a disc that is 4 px larger, the face leaves 2 px of dark rim at the top
    // and 6 px at the bottom.
    c.Fill([](Vector2 p) { return Circle(p, Vector2(48, 46), 40); }, Hex(0xffcf2e));
    c.Fill([](Vector2 p) { return std::abs(Circle(p, Vector2(48, 46), 29)) - 3; }, Hex(0xe9a10a));
    c.Fill([](Vector2 p) { return RoundRect(p, Vector2(48, 46), Vector2(7, 18), 3); },
           Hex(0xe9a10a));
    c.Fill([](Vector2 p) { return Circle(p, Vector2(34, 30), 8); }, Vector4(1, 1, 1, 0.5f));
    out.push_back(c.ToPicture("coin"));
  }
  {
    Canvas c(96, 96);
    std::vector<Vector2> tips;
    for (int i = 0; i < 10; ++i) {
      // Starts at -90 degrees, which is up because y grows downwards, and moves on by 36 degrees.
      // Even points are the tips at radius 44, the first at (48, 6); odd ones are the notches at
      // radius 19.
      float a = -1.5708f + i * 0.6283185f, r = i % 2 ? 19.0f : 44.0f;
      tips.push_back(Vector2(48 + std::cos(a) * r, 50 + std::sin(a) * r));
    }
    // A star is not convex: paint its five points as triangles over a pentagon.
    std::vector<Vector2> inner;
    for (int i = 1; i < 10; i += 2) inner.push_back(tips[i]);
    auto star = [&](Vector2 p) {
      float d = Polygon(p, inner);
      // Each tip forms a triangle with the notches on both sides. For the first tip (i + 9) % 10
      // wraps round to point 9, and i + 1 stays in range because i ends at 8.
      for (int i = 0; i < 10; i += 2)
        d = std::min(d, Polygon(p, {tips[(i + 9) % 10], tips[i], tips[i + 1]}));
      return d;
    };
    c.Fill([&](Vector2 p) { return star(p) - 3; }, Hex(0xb86e00));
    c.Fill(star, Hex(0xffd21f));
    out.push_back(c.ToPicture("star"));
  }
  {
    Canvas c(96, 96);
    c.Fill([](Vector2 p) { return Circle(p, Vector2(48, 48), 44); }, Hex(0xffffff));
    c.Fill([](Vector2 p) { return Circle(p, Vector2(48, 48), 39); }, Hex(0xe53935));
    c.Fill(
        [](Vector2 p) {
          return std::min(Segment(p, Vector2(33, 33), Vector2(63, 63), 6),
                          Segment(p, Vector2(63, 33), Vector2(33, 63), 6));
        },
        Hex(0xffffff));
    out.push_back(c.ToPicture("close"));
  }
  for (int k = 0; k < 2; ++k) {
    Canvas c(96, 96);
    // Mirrors the triangle: the left arrow has its tip at x = 18 and its base at 66, the right one
    // 78 and 30.
    float s = k == 0 ? -1.0f : 1.0f;
    std::vector<Vector2> tri = {{48 + s * 30, 48}, {48 - s * 18, 18}, {48 - s * 18, 78}};
    c.Fill([&](Vector2 p) { return Polygon(p, tri) - 4; }, Vector4(0, 0, 0, 0.3f));
    c.Fill([&](Vector2 p) { return Polygon(p, tri); }, Hex(0xffffff));
    out.push_back(c.ToPicture(k == 0 ? "arrow_left" : "arrow_right"));
  }
  {
    Canvas c(96, 96);
    c.Fill([](Vector2 p) { return RoundRect(p, Vector2(48, 48), Vector2(42, 32), 12); },
           Hex(0xff4d6d));
    c.Fill([](Vector2 p) { return Polygon(p, {{38, 30}, {38, 66}, {66, 48}}); }, Hex(0xffffff));
    out.push_back(c.ToPicture("video"));
  }
  {
    Canvas c(96, 96);
    auto gear = [](Vector2 p) {
      Vector2 d = p - Vector2(48, 48);
      float a = std::atan2(d.y, d.x);
      // The cosine of 8a gives eight teeth. Multiplying by 3 before clamping flattens tops and
      // gaps and leaves short slanted flanks, so the outer radius changes between 31 and 41.
      float teeth = std::clamp(std::cos(a * 8) * 3.0f, -1.0f, 1.0f) * 5.0f;
      // The negated second distance cuts out the hole of radius 13.
      return std::max(glm::length(d) - 36 - teeth, -(glm::length(d) - 13));
    };
    c.Fill(gear, Hex(0x5d6b7a));
    out.push_back(c.ToPicture("settings"));
  }
  {
    Canvas c(64, 64);
    c.Fill([](Vector2 p) { return Circle(p, Vector2(32, 32), 30); }, Hex(0xffffff));
    out.push_back(c.ToPicture("circle"));
  }
  {
    // The shine behind a reward: twelve soft rays that fade towards the rim.
    Canvas c(256, 256);
    Vector2 ctr(128, 128);
    c.Fill(
        [&](Vector2 p) {
          Vector2 d = p - ctr;
          float r = glm::length(d);
          // The angle to the axis of the nearest ray, the axes being 30 degrees apart, so it is at
          // most about 0.262.
          float wedge = std::abs(std::remainder(std::atan2(d.y, d.x), 0.5235988f));
          // An angle times the radius is roughly a distance in pixels, which Fill needs for its
          // soft edge. Without the lower limit of 8, the product would approach 0 near the centre
          // and half cover the pixels in every direction.
          return std::max(r - 126, (wedge - 0.11f) * std::max(r, 8.0f));
        },
        Hex(0xffffff),
        [&](Vector2 p, Vector4 col) {
          // The alpha stays at 0.8 up to a tenth of the radius and then falls evenly to 0.08 at
          // the rim.
          float r = glm::length(p - ctr) / 126;
          return Vector4(col.r, col.g, col.b, col.a * eng::Clamp01(1.1f - r) * 0.8f);
        });
    out.push_back(c.ToPicture("rays"));
  }
  {
    Canvas c(8, 8);
    // A constant well below zero covers every pixel fully, so no soft edge appears at the border.
    c.Fill([](Vector2) { return -10.0f; }, Hex(0xffffff));
    out.push_back(c.ToPicture("white"));
  }
  {
    Canvas c(128, 32);
    c.Fill([](Vector2 p) { return RoundRect(p, Vector2(64, 16), Vector2(63, 15), 15); },
           Vector4(0, 0, 0, 0.45f));
    out.push_back(c.ToPicture("bar_bg", 15));
    Canvas f(128, 32);
    // The same canvas size as "bar_bg" but 2 px smaller on each side, so a dark rim stays visible
    // when one lies over the other.
    f.Fill([](Vector2 p) { return RoundRect(p, Vector2(64, 16), Vector2(61, 13), 13); },
           Hex(0x7bd43a),
           [](Vector2 p, Vector4 col) {
             return glm::mix(col, Hex(0x3f9a1c), eng::Clamp01((p.y - 4) / 24));
           });
    out.push_back(f.ToPicture("bar_fill", 15));
  }
  DrawMenuSprites(out);
  return out;
}

// [SECTION] atlas files

bool WriteAtlas(const std::string& dir, const std::string& atlas,
                const std::vector<Picture>& pictures, std::string& error) {
  // Shelf packing, tallest first, into a width of 1024 (wider for big icon sets).
  std::vector<size_t> order(pictures.size());
  // Only indices are sorted, so the JSON keeps the order of the input. The stable sort keeps
  // pictures of equal height in that order too, and the layout is the same on each run.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return pictures[a].height > pictures[b].height; });
  int width = 1024;
  // The widest picture and its margins must fit into one row, since a shelf can't be split.
  for (auto& p : pictures) width = std::max(width, p.width + 2);
  // The area with margins decides on doubling: 150 icons of 128 x 128 need 150 x 130 x 130 =
  // 2535000 pixels, more than 1024 x 1024, so the width becomes 2048.
  int total = 0;
  for (auto& p : pictures) total += (p.width + 2) * (p.height + 2);
  while (width < 4096 && total > width * width) width *= 2;
  struct Place {
    int x, y;
  };
  std::vector<Place> at(pictures.size());
  // Starting at 1 and stepping by 2 more than the size leaves 1 px at the image's sides and 2 px
  // between pictures, so that filtered sampling doesn't pick up a neighbour.
  int x = 1, y = 1, row = 0;
  for (size_t i : order) {
    const Picture& p = pictures[i];
    // A new shelf starts below the tallest picture of the last one. After the reset every picture
    // fits, because of the minimum width chosen above.
    if (x + p.width + 1 > width) {
      x = 1;
      y += row + 2;
      row = 0;
    }
    at[i] = {x, y};
    x += p.width + 2;
    row = std::max(row, p.height);
  }
  // The last shelf plus the bottom margin; an empty list still gives an image 2 px high.
  int height = y + row + 1;
  std::vector<std::uint8_t> img(static_cast<size_t>(width) * height * 4, 0);
  nlohmann::json j;
  j["name"] = atlas;
  j["texture"] = atlas + ".png";
  j["sprites"] = nlohmann::json::array();
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    // Copied row by row because the atlas is wider than the picture; each picture must hold width
    // x height x 4 bytes.
    for (int py = 0; py < p.height; ++py)
      std::copy_n(&p.rgba[static_cast<size_t>(py) * p.width * 4], static_cast<size_t>(p.width) * 4,
                  &img[(static_cast<size_t>(at[i].y + py) * width + at[i].x) * 4]);
    j["sprites"].push_back({{"name", p.name},
                            {"x", at[i].x},
                            {"y", at[i].y},
                            {"w", p.width},
                            {"h", p.height},
                            {"border", {p.border[0], p.border[1], p.border[2], p.border[3]}}});
  }
  if (!eng::render::WritePng(dir + "/" + atlas + ".png", width, height, img, error)) return false;
  std::ofstream f(dir + "/" + atlas + ".json");
  f << j.dump(1) << "\n";
  // One check covers opening and writing, as a stream that failed to open stays failed. The PNG is
  // already on disk by then.
  if (!f) {
    error = "cannot write " + dir + "/" + atlas + ".json";
    return false;
  }
  return true;
}

}  // namespace assetgen
