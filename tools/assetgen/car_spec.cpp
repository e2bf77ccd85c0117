// Reads the car descriptions of content/cars. Fields read: "Name"; "Body": "Width", "Height",
// "Length", "GroundClearance", "CabinHeight", "CabinLength", "CabinOffset"; "Wheels":
// "Radius", "Track", "FrontAxle", "RearAxle"; "Colors": "Body", "Trim", "Wheels" ("#RRGGBB").
#include "tools/assetgen/car_spec.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace assetgen {

using eng::Color;
using nlohmann::json;

BodyStyle StyleFor(const CarSpec& s) {
  if (s.length < 3.0f || (s.clearance >= 0.4f && s.bodyHeight <= 0.5f)) return BodyStyle::Buggy;
  if (s.cabinOffset > 0.18f * s.length) return BodyStyle::Truck;
  if (s.cabinOffset > 0.1f * s.length) return BodyStyle::Pickup;
  if (s.cabinLength > 0.6f * s.length) return BodyStyle::Van;
  if (s.clearance >= 0.38f) return BodyStyle::Suv;
  if (s.bodyHeight + s.cabinHeight < 1.01f) return BodyStyle::Sports;
  if (s.cabinOffset <= -0.4f && s.length > 4.5f) return BodyStyle::Muscle;
  if (s.cabinOffset <= -0.4f) return BodyStyle::Coupe;
  if (s.length < 4.0f) return BodyStyle::Hatch;
  return BodyStyle::Sedan;
}

CarSpec DefaultCarSpec(int id) {
  static const Color paints[] = {
      {0.85f, 0.12f, 0.10f, 1}, {0.10f, 0.35f, 0.85f, 1}, {0.98f, 0.75f, 0.08f, 1},
      {0.15f, 0.65f, 0.25f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.12f, 0.12f, 0.14f, 1},
      {0.95f, 0.45f, 0.05f, 1}, {0.55f, 0.15f, 0.75f, 1}, {0.05f, 0.70f, 0.75f, 1}};
  CarSpec s;
  s.id = id;
  s.name = "car_" + std::to_string(id);
  s.body = paints[(id * 7) % 9];
  float v = static_cast<float>((id * 37) % 11) / 10.0f;  // 0..1, varies the proportions
  s.length = 3.8f + 1.0f * v;
  s.cabinLength = s.length * 0.45f;
  s.frontAxle = s.length * 0.31f;
  s.rearAxle = -s.length * 0.3f;
  s.style = StyleFor(s);
  return s;
}

namespace {

bool ReadFloat(const json& j, const char* name, float& out, std::string& why) {
  auto it = j.find(name);
  if (it == j.end()) return true;
  if (!it->is_number() || !(it->get<float>() > -50.0f && it->get<float>() < 50.0f)) {
    why = std::string(name) + " is not a sensible number";
    return false;
  }
  out = it->get<float>();
  return true;
}

bool ReadColor(const json& j, const char* name, Color& out, std::string& why) {
  auto it = j.find(name);
  if (it == j.end()) return true;
  unsigned v = 0;
  if (!it->is_string() || it->get<std::string>().size() != 7 || it->get<std::string>()[0] != '#' ||
      std::sscanf(it->get<std::string>().c_str() + 1, "%6x", &v) != 1) {
    why = std::string("Colors.") + name + " is not \"#RRGGBB\"";
    return false;
  }
  out = Color(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1);
  return true;
}

bool Apply(const json& j, CarSpec& s, std::string& why) {
  if (!j.is_object()) {
    why = "not a JSON object";
    return false;
  }
  if (auto n = j.find("Name"); n != j.end() && n->is_string()) s.name = n->get<std::string>();
  if (auto b = j.find("Body"); b != j.end() && b->is_object()) {
    if (!ReadFloat(*b, "Width", s.width, why) || !ReadFloat(*b, "Height", s.bodyHeight, why) ||
        !ReadFloat(*b, "Length", s.length, why) ||
        !ReadFloat(*b, "GroundClearance", s.clearance, why) ||
        !ReadFloat(*b, "CabinHeight", s.cabinHeight, why) ||
        !ReadFloat(*b, "CabinLength", s.cabinLength, why) ||
        !ReadFloat(*b, "CabinOffset", s.cabinOffset, why))
      return false;
  }
  if (auto w = j.find("Wheels"); w != j.end() && w->is_object()) {
    if (!ReadFloat(*w, "Radius", s.wheelRadius, why) || !ReadFloat(*w, "Track", s.track, why) ||
        !ReadFloat(*w, "FrontAxle", s.frontAxle, why) ||
        !ReadFloat(*w, "RearAxle", s.rearAxle, why))
      return false;
  }
  if (auto c = j.find("Colors"); c != j.end() && c->is_object()) {
    if (!ReadColor(*c, "Body", s.body, why) || !ReadColor(*c, "Trim", s.trim, why) ||
        !ReadColor(*c, "Wheels", s.tyre, why))
      return false;
  }
  if (s.width <= 0.2f || s.length <= 0.5f || s.bodyHeight <= 0.05f || s.wheelRadius <= 0.05f) {
    why = "the body or wheels are too small to draw";
    return false;
  }
  return true;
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
      CarSpec read = s;
      std::string why;
      try {
        if (Apply(json::parse(f), read, why))
          s = read;
        else
          std::fprintf(stderr, "assetgen: %s: %s; drawing the default car %d\n", p.c_str(),
                       why.c_str(), id);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s: not valid JSON (%s); drawing the default car %d\n",
                     p.c_str(), e.what(), id);
      }
    }
    s.wheelWidth = 0.18f + 0.2f * s.wheelRadius;
    s.style = StyleFor(s);
    out.push_back(s);
  }
  return out;
}

}  // namespace assetgen
