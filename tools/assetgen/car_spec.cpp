// The picture of each car from the same description, read the same way, as its physics.
#include "tools/assetgen/car_spec.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace assetgen {

using eng::Color;

// The tests run in order and the first match wins, so a later test can assume the earlier ones
// failed. The default measures (length 4.2, cabin offset -0.2, cabin 2.1 long, heights 0.7 + 0.55)
// pass none of them and end as a Sedan.
BodyStyle StyleFor(const CarSpec& s) {
  if (s.length < 3.0f || (s.clearance >= 0.4f && s.bodyHeight <= 0.5f)) return BodyStyle::Buggy;
  // Must come before the Pickup test, whose lower limit a truck also exceeds: at length 4 the
  // limits are 0.72 and 0.4, so an offset of 0.5 gives Pickup and 0.8 gives Truck.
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

CarSpec CarSpecFrom(const eng::CarDescription& car) {
  auto color = [](const std::string& hex) {
    std::optional<eng::Vector3> rgb = eng::ParseHexColor(hex);
    // A colour that does not parse becomes bright magenta, which is easy to spot in the picture.
    return rgb ? Color(rgb->x, rgb->y, rgb->z, 1) : Color(1, 0, 1, 1);
  };
  CarSpec s;
  s.id = car.Id;
  s.name = car.Name.empty() ? "car_" + std::to_string(car.Id) : car.Name;
  s.length = car.Body.Length;
  s.width = car.Body.Width;
  s.bodyHeight = car.Body.Height;
  s.clearance = car.Body.GroundClearance;
  s.cabinHeight = car.Body.CabinHeight;
  s.cabinLength = car.Body.CabinLength;
  s.cabinOffset = car.Body.CabinOffset;
  s.wheelRadius = car.Wheels.Radius;
  // Derived from the radius: 0.36 gives 0.18 + 0.072 = 0.252.
  s.wheelWidth = 0.18f + 0.2f * s.wheelRadius;
  s.track = car.Wheels.Track;
  s.frontAxle = car.Wheels.FrontAxle;
  s.rearAxle = car.Wheels.RearAxle;
  s.body = color(car.Colors.Body);
  s.trim = color(car.Colors.Trim);
  s.tyre = color(car.Colors.Wheels);
  // Set last, because StyleFor reads the measures copied above.
  s.style = StyleFor(s);
  return s;
}

std::vector<CarSpec> LoadCarSpecs(const std::string& contentDir) {
  std::vector<CarSpec> out;
  for (int id = 0; id < kCarCount; ++id) {
    // As the game builds the car's physics: the file when it reads, else the defaults.
    eng::CarDescription car;
    std::filesystem::path p =
        std::filesystem::path(contentDir) / "cars" / ("car_" + std::to_string(id) + ".json");
    // With an error code, exists() reports a failed lookup as false instead of throwing, so the
    // car keeps its defaults.
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) {
      eng::CarDescriptionResult read = eng::LoadCarDescription(p.string());
      if (read.ok)
        car = std::move(read.car);
      else
        std::fprintf(stderr, "assetgen: %s; drawing car %d with the default settings\n",
                     read.error.c_str(), id);
    }
    // The loop index replaces whatever id the file gave, so ids stay unique and match positions in
    // the list.
    car.Id = id;
    out.push_back(CarSpecFrom(car));
  }
  return out;
}

}  // namespace assetgen
