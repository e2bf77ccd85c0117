/*
 * Computes small tileable or graded images for surfaces and the sky, without reading any file.
 * GeneratedTexture picks a size and a colour function by name, and Make calls that function for
 * each pixel. The grainy ones take their variation from Fbm, which sums layers of Noise, which in
 * turn blends values of Hash, so the same name gives the same image on each run. Finished textures
 * stay in a cache and are shared by later callers.
 */
#include "tools/assetgen/textures.h"

#include <cmath>
#include <cstdint>
#include <map>

namespace assetgen {

using eng::Color;
using eng::Texture2D;

namespace {

// Unsigned arithmetic lets the products wrap without undefined behaviour; the low 16 bits become a
// value from 0 to 1.
float Hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Tileable value noise with period `period` cells.
float Noise(float x, float y, int period, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto h = [&](int a, int b) {
    // The second remainder handles negative cells: with period 8, -1 gives -1, then 7.
    return Hash(((a % period) + period) % period, ((b % period) + period) % period, seed);
  };
  // Smoothstep weights, flat at both ends, so the cell borders don't show as creases.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = h(x0, y0) + (h(x0 + 1, y0) - h(x0, y0)) * sx;
  float b = h(x0, y0 + 1) + (h(x0 + 1, y0 + 1) - h(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

float Fbm(float u, float v, int base, int seed) {
  float sum = 0, amp = 0.5f;
  for (int o = 0; o < 4; ++o) {
    // Periods double with the frequency, so each layer repeats exactly over u and v from 0 to 1.
    int p = base << o;
    sum += amp * Noise(u * p, v * p, p, seed + o);
    amp *= 0.5f;
  }
  // The four amplitudes add up to 0.9375, so this brings the range back to 0 to 1.
  return sum / 0.9375f;
}

std::shared_ptr<Texture2D> Make(int w, int h, Color (*fn)(float u, float v, int x, int y)) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, fn((x + 0.5f) / w, (y + 0.5f) / h, x, y));
  return t;
}

Color Asphalt(float u, float v, int, int) {
  float n =
      Fbm(u, v, 8, 1) * 0.5f + Hash(static_cast<int>(u * 512), static_cast<int>(v * 512), 9) * 0.5f;
  float g = 0.20f + 0.08f * n;
  Color c(g, g, g * 1.04f, 1);
  // Edge lines and a dashed centre line (v runs along the road).
  float edge = std::min(std::abs(u - 0.04f), std::abs(u - 0.96f));
  if (edge < 0.012f) c = Color(0.9f, 0.9f, 0.88f, 1);
  // Each half of v is painted for its first 0.25, which gives two dashes per image.
  if (std::abs(u - 0.5f) < 0.01f && std::fmod(v, 0.5f) < 0.25f) c = Color(0.95f, 0.85f, 0.25f, 1);
  return c;
}
Color Kerb(float, float v, int, int) {
  return v < 0.5f ? Color(0.85f, 0.1f, 0.08f, 1) : Color(0.96f, 0.96f, 0.96f, 1);
}
Color Grass(float u, float v, int, int) {
  float n = Fbm(u, v, 8, 3);
  float d = Hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 4) * 0.08f;
  return Color(0.22f + 0.12f * n + d, 0.48f + 0.16f * n + d, 0.16f + 0.06f * n, 1);
}
Color Sky(float, float v, int, int) {
  Color top(0.22f, 0.45f, 0.85f, 1), horizon(0.72f, 0.84f, 0.95f, 1);
  // v = 0 is the top colour and v = 1 the horizon.
  float t = std::pow(1.0f - v, 0.6f);
  return horizon + (top - horizon) * t;
}
Color Wall(float u, float v, int, int) {
  float n = Fbm(u, v, 8, 5);
  float g = 0.58f + 0.14f * n;
  if (std::fmod(u, 0.25f) < 0.008f || std::fmod(v, 0.5f) < 0.008f) g *= 0.7f;
  return Color(g, g * 0.98f, g * 0.95f, 1);
}
Color Ramp(float u, float v, int, int) {
  return std::fmod(u + v, 0.25f) < 0.125f ? Color(1.0f, 0.8f, 0.1f, 1) : Color(0.1f, 0.1f, 0.1f, 1);
}
Color Checker(float u, float v, int, int) {
  int cx = static_cast<int>(u * 8), cy = static_cast<int>(v * 8);
  return (cx + cy) % 2 ? Color(0.05f, 0.05f, 0.05f, 1) : Color(0.97f, 0.97f, 0.97f, 1);
}

}  // namespace

const char* const* TextureNames() {
  static const char* names[] = {"asphalt", "kerb", "grass",   "sky",
                                "wall",    "ramp", "checker", nullptr};
  return names;
}

std::shared_ptr<Texture2D> GeneratedTexture(const std::string& name) {
  static std::map<std::string, std::shared_ptr<Texture2D>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Texture2D> t;
  if (name == "asphalt") t = Make(512, 512, Asphalt);
  if (name == "kerb") t = Make(32, 64, Kerb);
  if (name == "grass") t = Make(256, 256, Grass);
  if (name == "sky") t = Make(64, 256, Sky);
  if (name == "wall") t = Make(256, 256, Wall);
  if (name == "ramp") t = Make(128, 128, Ramp);
  if (name == "checker") t = Make(128, 128, Checker);
  if (t) {
    t->name = name;
    if (name == "kerb") t->filterMode = eng::FilterMode::Bilinear;
  }
  // An unknown name is stored as null as well, and callers get that null.
  return cache[name] = t;
}

}  // namespace assetgen
