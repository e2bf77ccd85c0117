// Car descriptions (car_description.h): checking, reading and building a car.
//
// clang-format off
// Index of this file:
// [SECTION] checks
// [SECTION] reading
// [SECTION] building
// clang-format on
#include "engine/vehicle/car_description.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_wheel.h"

namespace eng {

// [SECTION] checks

namespace {

// Members of `text` that the description does not have, as "Wheels.Radus".
void UnknownMembers(const json::Json& given, const json::Json& known, const std::string& path,
                    std::vector<std::string>& out) {
  // Walks both trees side by side and ends at plain values. It goes deeper only into members found
  // in both, so an unknown group is listed once, by its own name. Values of the wrong type are not
  // noticed here.
  if (!given.is_object() || !known.is_object()) return;
  for (auto it = given.begin(); it != given.end(); ++it) {
    std::string name = path.empty() ? it.key() : path + "." + it.key();
    auto k = known.find(it.key());
    if (k == known.end())
      out.push_back(name);
    else
      UnknownMembers(it.value(), *k, name, out);
  }
}

// std::to_string writes six decimals, so 0.360000 becomes 0.36 and 20.000000 becomes 20. The
// decimal point stops the trimming, which keeps the zeros of 100000.
std::string Num(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

// Takes exactly seven characters, with hex digits in either case; short forms such as "#FFF" give
// nothing. "#C8322A" is 200, 50 and 42, so about 0.784, 0.196 and 0.165.
std::optional<Vector3> ParseHexColor(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Vector3 out;
  for (int i = 0; i < 3; ++i) {
    int hi = hex(text[1 + 2 * i]), lo = hex(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return out;
}

// Stops at the first failure, in the order of the table, then Id, then colours, so the message
// names one member even when several are wrong.
std::string ValidateCarDescription(const CarDescription& c) {
  struct Check {
    const char* member;
    float value;
    float lo, hi;  // inclusive
    bool above;    // the value must be greater than lo, not equal
  };
  // For members without a tighter upper limit; the message then gives the lower bound alone.
  const float big = 1e6f;
  // Some bounds come from other members: a Length of 4.2 allows a CabinOffset from -2.1 to 2.1,
  // and the front axle must lie ahead of the rear one. Body.Length stands before the rows that use
  // it, so a bad length is reported under its own name.
  const Check checks[] = {
      {"Mass", c.Mass, 0, 100000, true},
      {"Body.Width", c.Body.Width, 0, 20, true},
      {"Body.Height", c.Body.Height, 0, 20, true},
      {"Body.Length", c.Body.Length, 0, 40, true},
      {"Body.GroundClearance", c.Body.GroundClearance, 0, 5, false},
      {"Body.CabinHeight", c.Body.CabinHeight, 0, 20, false},
      {"Body.CabinLength", c.Body.CabinLength, 0, c.Body.Length, false},
      {"Body.CabinOffset", c.Body.CabinOffset, -c.Body.Length / 2, c.Body.Length / 2, false},
      {"Wheels.Radius", c.Wheels.Radius, 0, 3, true},
      {"Wheels.Track", c.Wheels.Track, 0, 20, true},
      {"Wheels.FrontAxle", c.Wheels.FrontAxle, c.Wheels.RearAxle, big, true},
      {"Wheels.SuspensionTravel", c.Wheels.SuspensionTravel, 0, 3, true},
      {"Wheels.SuspensionFrequency", c.Wheels.SuspensionFrequency, 0, 20, true},
      {"Wheels.SuspensionDamping", c.Wheels.SuspensionDamping, 0, 5, false},
      {"Engine.Force", c.Engine.Force, 0, big, false},
      {"Engine.TopSpeed", c.Engine.TopSpeed, 0, 200, true},
      {"Engine.ReverseTopSpeed", c.Engine.ReverseTopSpeed, 0, 200, false},
      {"Engine.FrontDrive", c.Engine.FrontDrive, 0, 1, false},
      {"Brakes.Force", c.Brakes.Force, 0, big, false},
      {"Brakes.HandbrakeForce", c.Brakes.HandbrakeForce, 0, big, false},
      {"Handling.MaxSteerAngle", c.Handling.MaxSteerAngle, 0, 80, true},
      {"Handling.Grip", c.Handling.Grip, 0, 10, true},
      {"Handling.BrakeGrip", c.Handling.BrakeGrip, 0, 10, true},
      {"Handling.CenterOfMassHeight", c.Handling.CenterOfMassHeight, 0, 10, false},
      {"Handling.CenterOfMassOffset", c.Handling.CenterOfMassOffset, -c.Body.Length / 2,
       c.Body.Length / 2, false},
  };
  for (const Check& k : checks) {
    bool ok =
        std::isfinite(k.value) && (k.above ? k.value > k.lo : k.value >= k.lo) && k.value <= k.hi;
    if (!ok) {
      std::string range =
          std::string(k.above ? "above " : "at least ") + Num(k.lo) + " and at most " + Num(k.hi);
      if (k.hi >= big) range = std::string(k.above ? "above " : "at least ") + Num(k.lo);
      return std::string(k.member) + " must be " + range + " (got " + Num(k.value) + ")";
    }
  }
  if (c.Id < 0) return "Id must be 0 or more (got " + std::to_string(c.Id) + ")";
  const std::pair<const char*, const std::string*> colors[] = {{"Colors.Body", &c.Colors.Body},
                                                               {"Colors.Trim", &c.Colors.Trim},
                                                               {"Colors.Wheels", &c.Colors.Wheels}};
  for (auto& [member, value] : colors)
    if (!ParseHexColor(*value))
      return std::string(member) + " must be a colour like \"#C8322A\" (got \"" + *value + "\")";
  return "";
}

// [SECTION] reading

namespace {

// The one reading of a description: `error.File` names it in every message.
CarDescriptionResult Read(std::string_view text, json::Error error) {
  CarDescriptionResult result;
  // An empty reason means the JSON call has already filled in `error`. A reason given here
  // replaces that one and clears the member and position, so the message does not point to a place
  // it is not about.
  auto fail = [&](std::string reason) {
    if (!reason.empty()) {
      error.Member.clear();
      error.Position.reset();
      error.Reason = std::move(reason);
    }
    result.error = error.Message();
    return result;
  };
  json::Json doc;
  if (!json::Parse(text, doc, &error)) return fail("");
  if (!doc.is_object()) return fail("a car description is a JSON object");
  CarDescription car;
  if (!json::FromJson(doc, car, &error)) return fail("");
  // The defaults written out as JSON serve as the list of known members, so a member added to a
  // description's ENG_REFLECT needs no second list here.
  const json::Json defaults = json::ToJson(CarDescription{});
  std::vector<std::string> unknown;
  UnknownMembers(doc, defaults, "", unknown);
  for (auto& m : unknown) Log::Warning(error.File + ": unknown member " + m + " is ignored");
  // A member left out keeps its default; a whole group left out is more likely a mistake.
  for (const auto& [group, value] : defaults.items())
    if (value.is_object() && !doc.contains(group))
      Log::Warning(error.File + ": no " + group + " given; the defaults are used");
  // Comes after the warnings, so a misspelt member is still logged when the values are then
  // rejected.
  if (std::string why = ValidateCarDescription(car); !why.empty()) return fail(why);
  result.ok = true;
  // Handed over only after all checks, which is why a failed result still holds the defaults.
  result.car = std::move(car);
  return result;
}

}  // namespace

CarDescriptionResult ParseCarDescription(std::string_view text, std::string_view source) {
  return Read(text, json::Error{std::string(source), {}, {}, std::nullopt});
}

CarDescriptionResult LoadCarDescription(const std::string& path) {
  std::string text;
  json::Error error;
  if (!json::ReadFile(path, text, &error)) {
    CarDescriptionResult r;
    r.error = error.Message();
    return r;
  }
  // Must be set before Read, which takes the file name for its warnings and errors from here.
  error.File = path;
  return Read(text, std::move(error));
}

std::vector<CarDescription> LoadCarDescriptions(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  // The calls with `ec` report a failure instead of throwing. The loop ends at the first one, and
  // files found before it are still loaded. Subfolders are not entered.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json")
      files.push_back(it->path().string());
  if (ec) Log::Error(dir + ": cannot list the car descriptions (" + ec.message() + ")");
  // Directory order is unspecified, and the first file to use an Id keeps it, so sorting makes the
  // same file win on each run. Paths compare as text: car_10.json comes before car_2.json.
  std::sort(files.begin(), files.end());
  std::map<int, std::string> seen;
  std::vector<CarDescription> out;
  for (const std::string& f : files) {
    CarDescriptionResult r = LoadCarDescription(f);
    if (!r.ok) {
      Log::Error(r.error + "; the car is left out");
      continue;
    }
    // emplace leaves an existing entry alone, so on a repeat `it` still points to the file that
    // came first. Rejected files never get here and so do not claim an Id.
    auto [it, added] = seen.emplace(r.car.Id, f);
    if (!added) {
      Log::Error(f + ": Id " + std::to_string(r.car.Id) + " is already used by " + it->second +
                 "; the car is left out");
      continue;
    }
    out.push_back(std::move(r.car));
  }
  // Ids are unique by now, so the order is fully determined.
  std::sort(out.begin(), out.end(),
            [](const CarDescription& a, const CarDescription& b) { return a.Id < b.Id; });
  return out;
}

// [SECTION] building

CarController* BuildCar(GameObject& root, const CarDescription& car) {
  // Checked before the first change to `root`, so a failed call leaves it as it was. It also
  // covers descriptions filled in by code, which have not been through Read.
  if (std::string why = ValidateCarDescription(car); !why.empty()) {
    Log::Error("BuildCar '" + root.name + "': " + why + "; nothing was built");
    return nullptr;
  }
  const CarBodyDescription& b = car.Body;
  const CarWheelsDescription& w = car.Wheels;

  // One box for the body: a single collider, so a trigger sees the car enter once, and box
  // contacts stay exact against large boxes of the level where hull contacts drift. The
  // cabin is left to the picture.
  GameObject* body = root.CreateChild("Body");
  auto* box = body->AddComponent<BoxCollider>();
  box->SetSize({b.Width, b.Height, b.Length});
  // The root is at ground level, so the centre sits half a box above the clearance: 0.3 + 0.7 / 2
  // = 0.65.
  box->SetCenter({0, b.GroundClearance + b.Height / 2, 0});
  box->SetFriction(0.5f);

  auto* rb = root.AddComponent<Rigidbody>();
  rb->SetMass(car.Mass);
  rb->SetDrag(0.02f);
  rb->SetAngularDrag(0.3f);
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
  rb->SetContinuousCollision(true);
  rb->SetCenterOfMass({0, car.Handling.CenterOfMassHeight, car.Handling.CenterOfMassOffset});

  // The controller looks for its Rigidbody on its own object, so both go on the root.
  // HandbrakeSlide, RollInfluence and RollingResistance are not part of a description and keep the
  // controller's defaults.
  auto* cc = root.AddComponent<CarController>();
  cc->MaxSteerAngle = car.Handling.MaxSteerAngle;
  cc->EngineForce = car.Engine.Force;
  cc->TopSpeed = car.Engine.TopSpeed;
  cc->ReverseTopSpeed = car.Engine.ReverseTopSpeed;
  cc->FrontDrive = car.Engine.FrontDrive;
  cc->BrakeForce = car.Brakes.Force;
  cc->HandbrakeForce = car.Brakes.HandbrakeForce;
  cc->Grip = car.Handling.Grip;
  cc->BrakeGrip = car.Handling.BrakeGrip;

  // Mount height so that, under a quarter of the weight, the wheel bottoms sit at y = 0.
  const float g = Magnitude(Physics::gravity());
  const float omega = 6.2831853f * w.SuspensionFrequency;
  // The mass cancels out: the controller's stiffness is share * omega², so the weight compresses
  // the spring by g / omega². At 1.8 Hz and a gravity of 9.81 that is about 0.077, which puts the
  // mount at 0.36 + 0.3 - 0.077 = 0.583. For soft springs the cap leaves a fifth of the travel
  // free; the checks above rule out a frequency of 0.
  const float settle = std::min(g / (omega * omega), 0.8f * w.SuspensionTravel);
  const float mountY = w.Radius + w.SuspensionTravel - settle;
  struct Place {
    const char* name;
    float x, z;
    bool front;
  } places[] = {{"WheelFrontLeft", -w.Track / 2, w.FrontAxle, true},
                {"WheelFrontRight", w.Track / 2, w.FrontAxle, true},
                {"WheelRearLeft", -w.Track / 2, w.RearAxle, false},
                {"WheelRearRight", w.Track / 2, w.RearAxle, false}};
  for (const Place& p : places) {
    GameObject* go = root.CreateChild(p.name);
    // This point is the top of the suspension travel; the controller casts its ray down from here.
    go->transform()->SetLocalPosition({p.x, mountY, p.z});
    auto* wheel = go->AddComponent<CarWheel>();
    wheel->Radius = w.Radius;
    wheel->SuspensionTravel = w.SuspensionTravel;
    wheel->SuspensionFrequency = w.SuspensionFrequency;
    wheel->SuspensionDamping = w.SuspensionDamping;
    // Sets more than steering: the controller splits the drive by this flag and applies the
    // handbrake to unsteered wheels, here the rear pair.
    wheel->Steered = p.front;
  }
  return cc;
}

}  // namespace eng
