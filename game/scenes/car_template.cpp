/*
 * Assembles a car from its description file: physics, picture, recovery sensors and the gameplay
 * components that tie them together. The garage's display car shares the description and picture
 * steps but gets no physics. Parts are linked by object or material name, so names must agree
 * between the steps, and the picture must exist before its wheels, brake lights and decoration
 * point can be found. A missing or faulty file leads to default settings or boxes instead of
 * ending the build.
 */
#include "game/scenes/car_template.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/gltf.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/particle_effects.h"
#include "engine/render/renderer.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_description.h"
#include "engine/vehicle/car_wheel.h"
#include "game/car/car_brake.h"
#include "game/car/car_decor.h"
#include "game/car/car_exhaust.h"
#include "game/car/car_loop.h"
#include "game/car/car_rim_manager.h"
#include "game/car/cars.h"
#include "game/framework/game_settings.h"
#include "game/framework/tags.h"
#include "game/level/level_builder.h"
#include "game/scenes/car_recovery_template.h"
#include "game/track/racetrack_progress_tracker.h"

namespace game {

namespace {

constexpr const char* kBrakeMaterial = "CarBrakeLight";

// The template and the garage's display car read the same file: an unchanged file is read,
// and its faults are told, once.
eng::CarDescription Describe(int id) {
  eng::CarDescription car;
  car.Id = id;
  const std::string path = eng::ContentPath("cars/car_" + std::to_string(id) + ".json");
  std::error_code ec;
  // An absent file gives the defaults without a log line and is not cached, so a file added later
  // is read on the next call.
  if (!std::filesystem::exists(path, ec)) return car;
  struct Read {
    std::filesystem::file_time_type written;
    eng::CarDescription car;
  };
  static std::map<std::string, Read> cache;
  const auto written = std::filesystem::last_write_time(path, ec);
  // A changed write time forces a new read. If the time could not be obtained, `ec` is set and the
  // cache is neither used here nor filled below.
  if (auto it = cache.find(path); it != cache.end() && !ec && it->second.written == written)
    return it->second.car;
  eng::CarDescriptionResult read = eng::LoadCarDescription(path);
  if (!read.ok)
    eng::Log::Error(read.error + "; car " + std::to_string(id) +
                    " drives with the default settings");
  else
    car = read.car;
  // Assigning the loaded description replaced the whole struct, so the id is set again and the
  // caller's number wins.
  car.Id = id;
  // Defaults from a failed read are cached as well; that keeps the same error from being logged
  // again until the file changes.
  if (!ec) cache[path] = {written, car};
  return car;
}

std::shared_ptr<eng::Material> Paint(const std::string& name, const std::string& hex,
                                     eng::Color fallback) {
  auto m = std::make_shared<eng::Material>(name);
  auto rgb = eng::ParseHexColor(hex);
  // A parsed colour is made fully opaque; text that does not parse takes the fallback.
  m->SetColor(rgb ? eng::Color(rgb->x, rgb->y, rgb->z, 1) : fallback);
  return m;
}

/// Boxes in the car's colours, for a build without the generated models.
void BuildBoxModel(eng::GameObject& model, const eng::CarDescription& car) {
  const eng::CarBodyDescription& b = car.Body;
  eng::render::MeshBuilder body;
  body.SetSubmesh(0);
  body.Box({0, b.GroundClearance + b.Height / 2, 0}, {b.Width, b.Height, b.Length});
  if (b.CabinHeight > 0)
    body.Taper({0, b.GroundClearance + b.Height + b.CabinHeight / 2, b.CabinOffset},
               {b.Width * 0.85f, b.CabinHeight, b.CabinLength},
               {b.Width * 0.75f, b.CabinLength * 0.7f});
  // The two rear lamps get a submesh of their own, which takes the second material below, the one
  // the brake code searches for. At a Width of 2 they are centred at x = -0.68 and 0.68. Each is
  // 0.06 deep and centred 0.02 behind the body, so it stands out by 0.05 and is not hidden inside
  // it.
  body.SetSubmesh(1);
  for (float x : {-1.0f, 1.0f})
    body.Box({x * b.Width * 0.34f, b.GroundClearance + b.Height * 0.7f, -b.Length / 2 - 0.02f},
             {b.Width * 0.2f, 0.1f, 0.06f});
  eng::GameObject* go = model.CreateChild("Body");
  go->AddComponent<eng::MeshFilter>(body.Build("CarBody"));
  go->AddComponent<eng::MeshRenderer>()->sharedMaterials = {
      Paint("CarPaint", car.Colors.Body, eng::Color(0.8f, 0.2f, 0.15f, 1)),
      Paint(kBrakeMaterial, "#731010", eng::Color(0.45f, 0.05f, 0.05f, 1))};

  eng::render::MeshBuilder tyre;
  tyre.Cylinder(eng::Vector3(0), eng::vec3::right, car.Wheels.Radius, 0.26f, 14);
  std::shared_ptr<eng::Mesh> tyreMesh = tyre.Build("CarTyre");
  auto wheels = Paint("Tyre", car.Colors.Wheels, eng::Color(0.15f, 0.15f, 0.15f, 1));
  // BuildModel looks the wheel pictures up by these names, so boxes and a generated model are
  // linked in the same way.
  for (const char* name : {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"}) {
    eng::GameObject* w = model.CreateChild(name);
    w->AddComponent<eng::MeshFilter>(tyreMesh);
    w->AddComponent<eng::MeshRenderer>()->sharedMaterials = {wheels};
  }
}

/// The car's picture under `root`: the generated model, or boxes without it.
eng::GameObject* BuildPicture(eng::GameObject& root, const eng::CarDescription& car, int id) {
  eng::GameObject* model = root.CreateChild("Model");
  const std::string path = eng::AssetPath("cars/car_" + std::to_string(id) + ".glb");
  std::string error;
  std::error_code ec;
  // An absent file skips LoadGltf and leaves `error` empty, so the boxes appear without a warning;
  // a warning needs the loader's message.
  if (!std::filesystem::exists(path, ec) || !eng::render::LoadGltf(path, *model, error)) {
    static std::set<std::string> told;  // the template and the display car: once
    // The key includes the message, so a different fault in the same file is still reported.
    if (!error.empty() && told.insert(path + error).second)
      eng::Log::Warning("Car " + std::to_string(id) + ": " + error + "; drawn as boxes");
    BuildBoxModel(*model, car);
  }
  return model;
}

// Searches the whole tree depth first, testing each child before its descendants. `t` itself is
// not tested, and null means no match.
eng::Transform* FindDeep(eng::Transform* t, std::string_view name) {
  for (eng::Transform* c : t->children()) {
    if (c->gameObject()->name == name) return c;
    if (eng::Transform* found = FindDeep(c, name)) return found;
  }
  return nullptr;
}

/// Exhaust smoke over the road, rims shown together, and the decoration point on the body.
void AddAppearance(eng::GameObject& root, eng::GameObject& model) {
  if (eng::Transform* point = FindDeep(model.transform(), "ExhaustPoint")) {
    eng::GameObject* smoke = point->gameObject()->CreateChild("ExhaustSmoke");
    eng::render::effects::ExhaustSmoke(*smoke);
    smoke->SetActive(false);
    point->gameObject()->AddComponent<CarExhaust>()->Exhaust = smoke;
  }
  auto* rims = root.AddComponent<CarRimManager>();
  // Children without a "Rim" are passed over, so the box model, which has none, leaves RimList
  // empty.
  for (eng::Transform* wheel : model.transform()->children())
    if (eng::Transform* rim = wheel->Find("Rim")) rims->RimList.emplace_back(rim->gameObject());
  eng::Transform* decorPoint = FindDeep(model.transform(), "DecorPoint");
  // FindDeep returns only descendants of the model, so a point that was found has a parent.
  // Without one the decoration goes on the model itself.
  eng::GameObject& body = decorPoint ? *decorPoint->parent()->gameObject() : model;
  // Reads the id from the Cars component on `root`; if that has not been added yet, Id becomes 0,
  // which is also a real car's id.
  body.AddComponent<CarDecor>()->Id = root.GetComponent<Cars>() ? root.GetComponent<Cars>()->id : 0;
}

void BuildModel(eng::GameObject& root, const eng::CarDescription& car, int id) {
  eng::GameObject* model = BuildPicture(root, car, id);
  // The controller places and spins the wheel pictures.
  const struct {
    const char* wheel;
    const char* picture;
  } pairs[] = {{"WheelFrontLeft", "Wheel_FL"},
               {"WheelFrontRight", "Wheel_FR"},
               {"WheelRearLeft", "Wheel_RL"},
               {"WheelRearRight", "Wheel_RR"}};
  for (const auto& p : pairs) {
    eng::Transform* wheel = root.transform()->Find(p.wheel);
    eng::Transform* picture = model->transform()->Find(p.picture);
    // A wheel or picture that is missing is left unlinked without stopping the other pairs.
    if (wheel && picture)
      if (auto* w = wheel->gameObject()->GetComponent<eng::CarWheel>()) w->Visual = picture;
  }
}

}  // namespace

void BuildCarTemplate(eng::GameObject& root, int id) {
  root.tag = Tags::Vehicle;
  const eng::CarDescription car = Describe(id);
  // A failure is only logged: the picture and the remaining components are still added.
  if (!eng::BuildCar(root, car))
    eng::Log::Error("Car " + std::to_string(id) + ": no physics; it will not drive");
  // Follows BuildCar because it looks for the physics wheels under `root`; BuildCarRecovery
  // likewise collects the CarWheel components.
  BuildModel(root, car, id);
  BuildCarRecovery(root, car);
  root.AddComponent<CarLoop>();

  auto* cars = root.AddComponent<Cars>();
  cars->id = id;
  // A mask has one bit per layer, so layer 3, for example, would give 8. This one selects the
  // layer the coins are placed on.
  cars->ItemMask = 1u << ItemLayer;
  auto* brake = root.AddComponent<CarBrake>();
  // The search below accepts this text anywhere in a material's name, so "CarBrakeLight.001"
  // matches too, and it keeps the first renderer found.
  brake->BrakeMaterialName = kBrakeMaterial;
  // The body is the renderer that carries the brake-light material.
  for (eng::MeshRenderer* r : root.GetComponentsInChildren<eng::MeshRenderer>(true))
    for (const auto& m : r->sharedMaterials)
      if (m && m->name.find(kBrakeMaterial) != std::string::npos && !brake->CarRenderer)
        brake->CarRenderer = r;
  cars->CarBrake = brake;
  // Follows the car along the level's road and puts it back on it after a while off it.
  auto* tracker = root.AddComponent<RacetrackProgressTracker>();
  tracker->RayOffset = eng::Vector3(0, 1, 0);
  // Runs after Cars has been added and given its id, since the decoration takes its Id from there.
  if (eng::Transform* model = root.transform()->Find("Model")) AddAppearance(root, *model->gameObject());
}

eng::GameObject* BuildCarDisplay(eng::GameObject& parent, int id) {
  eng::GameObject* display = parent.CreateChild("DisplayCar" + std::to_string(id));
  // Goes straight to BuildPicture, as a display car has no physics wheels for BuildModel to link.
  BuildPicture(*display, Describe(id), id);
  return display;
}

}  // namespace game
