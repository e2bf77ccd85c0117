// What the generator needs to know about a car: its size, wheels, colours and body style.
#pragma once

#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/vehicle/car_description.h"

namespace assetgen {

enum class BodyStyle { Hatch, Sedan, Sports, Muscle, Pickup, Suv, Van, Buggy, Coupe, Truck };

// Car space: the root on the ground under the car's centre, +Z forward (as the vehicle
// package builds the physics of the same car).
struct CarSpec {
  int id = 0;
  std::string name;
  float length = 4.2f;  // the lower body box
  float width = 1.8f;
  float bodyHeight = 0.7f;
  float clearance = 0.3f;  // ground to the bottom of the body
  float cabinHeight = 0.55f;
  float cabinLength = 2.1f;
  float cabinOffset = -0.2f;  // cabin centre along Z from the body's centre
  float wheelRadius = 0.36f;
  float wheelWidth = 0.26f;
  float track = 1.6f;  // between left and right wheel centres
  float frontAxle = 1.35f;
  float rearAxle = -1.3f;
  eng::Color body{0.8f, 0.1f, 0.1f, 1};
  eng::Color trim{0.1f, 0.1f, 0.1f, 1};
  eng::Color tyre{0.17f, 0.17f, 0.17f, 1};
  BodyStyle style = BodyStyle::Sedan;
};

inline constexpr int kCarCount = 25;

/// The cars 0..kCarCount-1 from CONTENT_DIR/cars/car_<id>.json, read by LoadCarDescription as
/// the game reads them; a car without a file, or whose file is refused (reported on stderr),
/// is drawn with the description's defaults, as the game then drives it.
std::vector<CarSpec> LoadCarSpecs(const std::string& contentDir);
/// The picture's measures and colours of a description.
CarSpec CarSpecFrom(const eng::CarDescription& car);
/// The body style that fits the proportions (open buggies, pickups, vans, sports cars...).
BodyStyle StyleFor(const CarSpec& s);

}  // namespace assetgen
