// Car descriptions: what content/cars/*.json says about a car's body, wheels, engine, brakes,
// handling and colours, read and checked before any object is made, then built into the
// physics side of a car (body, colliders, controller, wheels) on a template root.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/reflect.h"
#include "engine/math/math.h"

namespace eng {

class CarController;
class GameObject;

// Lengths in world units, with the car's root on the ground under its centre, +Z forward.
struct CarBodyDescription {
  float Width = 1.8f;
  float Height = 0.7f;  // the lower box
  float Length = 4.2f;
  float GroundClearance = 0.3f;  // from the ground to the bottom of the box
  float CabinHeight = 0.55f;     // box on top (0: none), for the picture only
  float CabinLength = 2.1f;
  float CabinOffset = -0.2f;  // along Z from the body's centre
};
ENG_REFLECT(CarBodyDescription, Width, Height, Length, GroundClearance, CabinHeight, CabinLength,
            CabinOffset);

struct CarWheelsDescription {
  float Radius = 0.36f;
  float Track = 1.6f;       // between left and right wheel centres
  float FrontAxle = 1.35f;  // Z of the front wheels
  float RearAxle = -1.3f;   // Z of the rear wheels
  float SuspensionTravel = 0.3f;
  float SuspensionFrequency = 1.8f;  // Hz
  float SuspensionDamping = 0.5f;    // share of critical damping
};
ENG_REFLECT(CarWheelsDescription, Radius, Track, FrontAxle, RearAxle, SuspensionTravel,
            SuspensionFrequency, SuspensionDamping);

struct CarEngineDescription {
  float Force = 9000;   // newtons
  float TopSpeed = 31;  // units/s
  float ReverseTopSpeed = 12;
  float FrontDrive = 0.5f;  // 0 rear-wheel drive .. 1 front-wheel drive
};
ENG_REFLECT(CarEngineDescription, Force, TopSpeed, ReverseTopSpeed, FrontDrive);

struct CarBrakesDescription {
  float Force = 30000;           // newtons over all wheels
  float HandbrakeForce = 16000;  // newtons over the rear wheels
};
ENG_REFLECT(CarBrakesDescription, Force, HandbrakeForce);

struct CarHandlingDescription {
  float MaxSteerAngle = 32;          // degrees
  float Grip = 1.5f;                 // sideways tyre friction
  float BrakeGrip = 2.4f;            // lengthwise tyre friction
  float CenterOfMassHeight = 0.45f;  // above the ground
  float CenterOfMassOffset = 0;      // along Z
};
ENG_REFLECT(CarHandlingDescription, MaxSteerAngle, Grip, BrakeGrip, CenterOfMassHeight,
            CenterOfMassOffset);

/// Colours as "#RRGGBB".
struct CarColors {
  std::string Body = "#C8322A";
  std::string Trim = "#1E1E1E";
  std::string Wheels = "#2B2B2B";
};
ENG_REFLECT(CarColors, Body, Trim, Wheels);

struct CarDescription {
  int Id = 0;
  std::string Name;
  float Mass = 1200;  // kilograms
  CarBodyDescription Body;
  CarWheelsDescription Wheels;
  CarEngineDescription Engine;
  CarBrakesDescription Brakes;
  CarHandlingDescription Handling;
  CarColors Colors;
};
ENG_REFLECT(CarDescription, Id, Name, Mass, Body, Wheels, Engine, Brakes, Handling, Colors);

struct CarDescriptionResult {
  bool ok = false;
  CarDescription car;  // defaults when !ok
  std::string error;   // json::Error::Message(): "content/cars/car_3.json: Wheels.Radius must
                       // be above 0 (got -1)"
};

/// Reads and checks one description. `source` names it in messages. Members left out keep
/// their defaults; unknown members are logged as warnings (they are likely typos).
CarDescriptionResult ParseCarDescription(std::string_view text, std::string_view source);
CarDescriptionResult LoadCarDescription(const std::string& path);
/// Every *.json of a folder, sorted by Id. Bad files and repeated ids are logged and left out.
std::vector<CarDescription> LoadCarDescriptions(const std::string& dir);
/// "" when the description is sound, else what is wrong (member and value).
std::string ValidateCarDescription(const CarDescription& car);

/// "#RRGGBB" as 0..1 components, or nothing.
std::optional<Vector3> ParseHexColor(std::string_view text);

/// Adds the physics of `car` to `root`: a Rigidbody, a "Body" child with its box collider,
/// the CarController and four "Wheel*" children with their CarWheel. The root stays on the
/// ground: the suspension is built already settled under the car's weight.
CarController* BuildCar(GameObject& root, const CarDescription& car);

}  // namespace eng
