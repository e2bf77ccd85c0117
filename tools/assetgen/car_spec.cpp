// Reads the car descriptions. Fields read (all optional, any of the spellings):
//   "id"; "name"; "length", "width", "height" (top level, or inside "dimensions"/"size" as an
//   object, or "size": [width, height, length]); "wheelRadius"/"wheel_radius",
//   "wheelWidth"/"wheel_width", "wheelBase"/"wheelbase", "track" (top level or inside
//   "wheels": {"radius", "width", "base"/"wheelbase", "track"}); "color"/"colour"/"bodyColor"
//   and "accentColor" as "#rrggbb" or [r, g, b] (0..1 or 0..255); "style" (hatch, sedan,
//   sports, muscle, pickup, suv, van, buggy, coupe, truck).
#include "tools/assetgen/car_spec.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace assetgen {

using eng::Color;
using nlohmann::json;

CarSpec DefaultCarSpec(int id) {
  static const BodyStyle styles[] = {
      BodyStyle::Hatch,  BodyStyle::Sedan, BodyStyle::Sports, BodyStyle::Pickup, BodyStyle::Suv,
      BodyStyle::Muscle, BodyStyle::Van,   BodyStyle::Buggy,  BodyStyle::Coupe,  BodyStyle::Truck};
  static const Color paints[] = {
      {0.85f, 0.12f, 0.10f, 1}, {0.10f, 0.35f, 0.85f, 1}, {0.98f, 0.75f, 0.08f, 1},
      {0.15f, 0.65f, 0.25f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.12f, 0.12f, 0.14f, 1},
      {0.95f, 0.45f, 0.05f, 1}, {0.55f, 0.15f, 0.75f, 1}, {0.05f, 0.70f, 0.75f, 1},
      {0.75f, 0.75f, 0.78f, 1}, {0.95f, 0.35f, 0.55f, 1}, {0.40f, 0.25f, 0.12f, 1},
      {0.60f, 0.85f, 0.15f, 1}};
  CarSpec s;
  s.id = id;
  s.name = "car_" + std::to_string(id);
  s.style = styles[id % 10];
  s.body = paints[(id * 7) % 13];
  s.accent = id % 3 == 0   ? Color(0.08f, 0.08f, 0.09f, 1)
             : id % 3 == 1 ? Color(0.95f, 0.95f, 0.95f, 1)
                           : Color(0.1f, 0.1f, 0.1f, 1);
  float v = static_cast<float>((id * 37) % 11) / 10.0f;  // 0..1, varies the proportions
  switch (s.style) {
    case BodyStyle::Hatch:
      s.length = 3.7f + 0.3f * v;
      s.width = 1.7f;
      s.height = 1.45f;
      s.wheelRadius = 0.32f;
      break;
    case BodyStyle::Sedan:
      s.length = 4.5f + 0.3f * v;
      s.width = 1.8f;
      s.height = 1.42f;
      s.wheelRadius = 0.34f;
      break;
    case BodyStyle::Sports:
      s.length = 4.3f + 0.3f * v;
      s.width = 1.95f;
      s.height = 1.15f;
      s.wheelRadius = 0.35f;
      break;
    case BodyStyle::Muscle:
      s.length = 4.7f + 0.2f * v;
      s.width = 1.9f;
      s.height = 1.3f;
      s.wheelRadius = 0.37f;
      break;
    case BodyStyle::Pickup:
      s.length = 5.0f + 0.3f * v;
      s.width = 1.95f;
      s.height = 1.8f;
      s.wheelRadius = 0.42f;
      break;
    case BodyStyle::Suv:
      s.length = 4.6f + 0.3f * v;
      s.width = 1.95f;
      s.height = 1.8f;
      s.wheelRadius = 0.42f;
      break;
    case BodyStyle::Van:
      s.length = 4.8f + 0.3f * v;
      s.width = 1.95f;
      s.height = 2.0f;
      s.wheelRadius = 0.36f;
      break;
    case BodyStyle::Buggy:
      s.length = 3.6f + 0.3f * v;
      s.width = 1.9f;
      s.height = 1.5f;
      s.wheelRadius = 0.45f;
      break;
    case BodyStyle::Coupe:
      s.length = 4.2f + 0.3f * v;
      s.width = 1.85f;
      s.height = 1.3f;
      s.wheelRadius = 0.34f;
      break;
    case BodyStyle::Truck:
      s.length = 5.2f + 0.3f * v;
      s.width = 2.1f;
      s.height = 2.1f;
      s.wheelRadius = 0.5f;
      break;
  }
  s.wheelWidth = 0.22f + 0.1f * s.wheelRadius;
  s.wheelBase = s.length * 0.6f;
  s.track = s.width - s.wheelWidth * 0.5f;  // tyres stand a little proud of the body
  return s;
}

namespace {

const json* Member(const json& j, std::initializer_list<const char*> names) {
  if (!j.is_object()) return nullptr;
  for (const char* n : names) {
    auto it = j.find(n);
    if (it != j.end()) return &*it;
  }
  return nullptr;
}

bool ReadFloat(const json& j, std::initializer_list<const char*> names, float& out) {
  const json* m = Member(j, names);
  if (!m || !m->is_number()) return false;
  float v = m->get<float>();
  if (!(v > 0.01f && v < 100.0f)) return false;
  out = v;
  return true;
}

bool ReadColor(const json& j, std::initializer_list<const char*> names, Color& out) {
  const json* m = Member(j, names);
  if (!m) return false;
  if (m->is_string()) {
    std::string s = m->get<std::string>();
    if (s.size() == 7 && s[0] == '#') {
      unsigned v = 0;
      if (std::sscanf(s.c_str() + 1, "%6x", &v) != 1) return false;
      out = Color(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1);
      return true;
    }
    return false;
  }
  if (m->is_array() && m->size() >= 3 && (*m)[0].is_number()) {
    float r = (*m)[0].get<float>(), g = (*m)[1].get<float>(), b = (*m)[2].get<float>();
    float k = (r > 1 || g > 1 || b > 1) ? 1.0f / 255.0f : 1.0f;
    out = Color(r * k, g * k, b * k, 1);
    return true;
  }
  return false;
}

void Apply(const json& j, CarSpec& s) {
  if (auto* n = Member(j, {"name"}); n && n->is_string()) s.name = n->get<std::string>();
  for (const json* dims : {&j, Member(j, {"dimensions", "size", "body"})}) {
    if (!dims) continue;
    if (dims->is_array() && dims->size() == 3 && (*dims)[0].is_number()) {
      s.width = (*dims)[0].get<float>();
      s.height = (*dims)[1].get<float>();
      s.length = (*dims)[2].get<float>();
      continue;
    }
    ReadFloat(*dims, {"length"}, s.length);
    ReadFloat(*dims, {"width"}, s.width);
    ReadFloat(*dims, {"height"}, s.height);
  }
  bool base = false, track = false;
  for (const json* w : {&j, Member(j, {"wheels", "wheel"})}) {
    if (!w) continue;
    ReadFloat(*w, {"wheelRadius", "wheel_radius", "radius"}, s.wheelRadius);
    ReadFloat(*w, {"wheelWidth", "wheel_width", "width"}, s.wheelWidth);
    base |= ReadFloat(*w, {"wheelBase", "wheelbase", "wheel_base", "base"}, s.wheelBase);
    track |= ReadFloat(*w, {"track", "trackWidth", "track_width"}, s.track);
  }
  // The top-level "width" is the body's; a wheel width read from it would be wrong.
  if (s.wheelWidth > s.width * 0.4f) s.wheelWidth = 0.22f + 0.1f * s.wheelRadius;
  if (!base) s.wheelBase = s.length * 0.6f;
  if (!track) s.track = s.width - s.wheelWidth * 0.5f;
  ReadColor(j, {"color", "colour", "bodyColor", "body_color"}, s.body);
  if (auto* c = Member(j, {"colors", "colours"}); c && c->is_array() && !c->empty()) {
    json first = json::object({{"c", (*c)[0]}});
    ReadColor(first, {"c"}, s.body);
  }
  ReadColor(j, {"accentColor", "accent_color", "accent"}, s.accent);
  if (auto* st = Member(j, {"style", "bodyStyle", "body_style"}); st && st->is_string()) {
    static const std::pair<const char*, BodyStyle> names[] = {
        {"hatch", BodyStyle::Hatch},   {"sedan", BodyStyle::Sedan},   {"sports", BodyStyle::Sports},
        {"muscle", BodyStyle::Muscle}, {"pickup", BodyStyle::Pickup}, {"suv", BodyStyle::Suv},
        {"van", BodyStyle::Van},       {"buggy", BodyStyle::Buggy},   {"coupe", BodyStyle::Coupe},
        {"truck", BodyStyle::Truck}};
    for (auto& [n, v] : names)
      if (st->get<std::string>() == n) s.style = v;
  }
}

}  // namespace

std::vector<CarSpec> LoadCarSpecs(const std::string& contentDir) {
  std::vector<CarSpec> out;
  for (int id = 0; id < 25; ++id) {
    CarSpec s = DefaultCarSpec(id);
    std::filesystem::path p =
        std::filesystem::path(contentDir) / "cars" / ("car_" + std::to_string(id) + ".json");
    std::ifstream f(p);
    if (f) {
      try {
        json j = json::parse(f);
        Apply(j, s);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s: not valid JSON (%s); using the default car %d\n",
                     p.c_str(), e.what(), id);
      }
    }
    out.push_back(s);
  }
  return out;
}

}  // namespace assetgen
