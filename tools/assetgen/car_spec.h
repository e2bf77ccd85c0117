// What the generator needs to know about a car: its size, wheels, colours and body style.
#pragma once

#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace assetgen {

enum class BodyStyle { Hatch, Sedan, Sports, Muscle, Pickup, Suv, Van, Buggy, Coupe, Truck };

struct CarSpec {
  int id = 0;
  std::string name;
  float length = 4.2f;   // metres, bumper to bumper (along +Z)
  float width = 1.8f;    // metres, without mirrors
  float height = 1.45f;  // metres, ground to roof
  float wheelRadius = 0.36f;
  float wheelWidth = 0.26f;
  float wheelBase = 2.6f;  // front to rear axle
  float track = 1.55f;     // left to right wheel centre
  eng::Color body{0.8f, 0.1f, 0.1f, 1};
  eng::Color accent{0.1f, 0.1f, 0.1f, 1};
  BodyStyle style = BodyStyle::Hatch;
};

/// The 25 cars: content/cars/car_<id>.json where present (fields listed in car_spec.cpp),
/// defaults per id otherwise. Problems with a file are printed and its defaults kept.
std::vector<CarSpec> LoadCarSpecs(const std::string& contentDir);
CarSpec DefaultCarSpec(int id);

}  // namespace assetgen
