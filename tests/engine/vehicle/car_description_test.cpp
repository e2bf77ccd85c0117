/*
 * Checks car descriptions from JSON text to a driving car. The shipped files are loaded as a
 * folder and compared with one another, then loaded one by one, built through the fixture and
 * driven on a flat road. Other tests feed the parser and the folder loader bad input and read the
 * outcome from the result's error or from a LogCapture, which must exist before the call it
 * observes. The last test builds a car straight from a description made in code.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/engine/vehicle/vehicle_fixture.h"
#include "tests/support/source_dir.h"

namespace eng::testing {
namespace {

std::string CarsDir() {
  return ::test::SourceDir() + "/content/cars";
}

using CarDescriptionTest = VehicleTest;

TEST_F(CarDescriptionTest, TheGameHasTwentyFiveDifferentCars) {
  LogCapture log;
  std::vector<CarDescription> cars = LoadCarDescriptions(CarsDir());
  // Lines()[0] is read only when the check fails, because gtest evaluates the streamed message
  // only then, and by then there is at least one line.
  EXPECT_EQ(log.Lines().size(), 0u) << log.Lines()[0].msg;
  ASSERT_EQ(cars.size(), 25u);
  std::set<std::tuple<float, float, float, float>> feel;
  std::set<std::string> names, colours;
  for (int i = 0; i < 25; ++i) {
    // The list must come back in order of Id, with the Ids running from 0 to 24 without a gap.
    EXPECT_EQ(cars[i].Id, i);
    // The four numbers count as one entry: two cars may share a mass, but not all four values.
    feel.insert({cars[i].Mass, cars[i].Engine.Force, cars[i].Handling.MaxSteerAngle,
                 cars[i].Engine.TopSpeed});
    names.insert(cars[i].Name);
    colours.insert(cars[i].Colors.Body);
  }
  EXPECT_EQ(feel.size(), 25u);
  EXPECT_EQ(names.size(), 25u);
  EXPECT_EQ(colours.size(), 25u);
}

// Every car of the game meets the arcade targets on a flat road.
class EveryCar : public VehicleTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryCar, ReachesTopSpeedStopsShortAndLandsADrop) {
  CarDescriptionResult r =
      LoadCarDescription(CarsDir() + "/car_" + std::to_string(GetParam()) + ".json");
  ASSERT_TRUE(r.ok) << r.error;
  FlatRoad();
  CarController* car = SpawnCar(r.car);
  // The default road runs to z = 1500. Even at 35 units/s, 14 s uses at most 490, which leaves
  // room for the stop and the drop.
  Drive(car, 1, 14);
  EXPECT_GE(car->ForwardSpeed(), 25) << r.car.Name;
  EXPECT_LE(car->ForwardSpeed(), 35) << r.car.Name;
  float from = car->transform()->position().z;
  Drive(car, 0, 3, 0, 1, 1);
  EXPECT_LT(car->Speed(), 0.05f) << r.car.Name;
  // Short cars get a floor of 25 units: a body 4 long would be allowed 24 and gets 25, one 5 long
  // gets 30.
  EXPECT_LT(car->transform()->position().z - from, std::max(6 * r.car.Body.Length, 25.0f))
      << r.car.Name;
  // Lifted 8 units and levelled, the car falls for about 1.3 s and has the rest of the 4 s to
  // settle. Both brakes are still on from the last Drive.
  car->transform()->SetPositionAndRotation(car->transform()->position() + Vector3(0, 8, 0),
                                           Identity());
  Simulate(4);
  EXPECT_EQ(car->GroundedWheelCount(), 4) << r.car.Name;
  EXPECT_GT(Dot(car->transform()->up(), vec3::up), 0.995f) << r.car.Name;
  EXPECT_LT(car->Speed(), 0.1f) << r.car.Name;
}

// Range leaves out its end, so the parameters are 0 to 24, matching the file numbers.
INSTANTIATE_TEST_SUITE_P(Content, EveryCar, ::testing::Range(0, 25));

TEST_F(CarDescriptionTest, BadDescriptionsNameTheMemberAndTheValue) {
  struct Row {
    const char* text;
    const char* error;  // expected part of the message
  } rows[] = {
      {R"({"Mass": -5})", "car.json: Mass must be above 0 and at most 100000 (got -5)"},
      {R"({"Wheels": {"Radius": 0}})", "Wheels.Radius must be above 0"},
      {R"({"Wheels": {"FrontAxle": -2, "RearAxle": 1}})", "Wheels.FrontAxle must be above 1"},
      {R"({"Engine": {"FrontDrive": 1.5}})",
       "Engine.FrontDrive must be at least 0 and at most 1 (got 1.5)"},
      {R"({"Handling": {"MaxSteerAngle": 90}})",
       "Handling.MaxSteerAngle must be above 0 and at most 80"},
      {R"({"Colors": {"Body": "red"}})",
       "Colors.Body must be a colour like \"#C8322A\" (got \"red\")"},
      {R"({"Mass": "heavy"})", "Mass"},
      {R"({"Id": -1})", "Id must be 0 or more"},
      {R"([1, 2])", "a car description is a JSON object"},
      {R"({"Mass": 10)", "car.json: "},
  };
  for (const Row& row : rows) {
    CarDescriptionResult r = ParseCarDescription(row.text, "car.json");
    EXPECT_FALSE(r.ok) << row.text;
    // Only a part of the message has to match, so a row can leave out the file name or the value.
    // For the text with the missing brace only the "car.json: " prefix is required, not the
    // wording of the syntax error.
    EXPECT_NE(r.error.find(row.error), std::string::npos) << r.error;
  }
  LogCapture log;
  // A misspelt member is no error: the rest of the description is still read, Radius keeps its
  // default and a log line names the unknown member.
  CarDescriptionResult r =
      ParseCarDescription(R"({"Mass": 900, "Wheels": {"Radus": 0.3}})", "car.json");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.car.Mass, 900);
  EXPECT_EQ(r.car.Wheels.Radius, CarWheelsDescription{}.Radius);
  EXPECT_TRUE(log.Contains("car.json: unknown member Wheels.Radus is ignored"));
  EXPECT_FALSE(LoadCarDescription("/nonexistent/car.json").ok);
}

TEST_F(CarDescriptionTest, FolderLoadLeavesOutBadFilesAndRepeatedIds) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  fs::path dir = fs::temp_directory_path() / ("cars-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // folder is loaded.
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
  write("a.json", R"({"Id": 2, "Name": "Two"})");
  write("b.json", R"({"Id": 1, "Name": "One"})");
  // Repeats the Id of a.json; the file that comes later by name is the one left out.
  write("c.json", R"({"Id": 2, "Name": "Again"})");
  write("d.json", R"({"Id": 3, "Mass": 0})");
  write("notes.txt", "not a car");
  LogCapture log;
  std::vector<CarDescription> cars = LoadCarDescriptions(dir.string());
  // The folder is removed before the checks, since a failing ASSERT_EQ returns from the test at
  // once.
  fs::remove_all(dir);
  ASSERT_EQ(cars.size(), 2u);
  // Id 1 comes from b.json and Id 2 from a.json, so the result follows the Ids and not the file
  // names.
  EXPECT_EQ(cars[0].Name, "One");
  EXPECT_EQ(cars[1].Name, "Two");
  EXPECT_EQ(log.Count(LogLevel::Error, "c.json: Id 2 is already used by"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "d.json: Mass must be above 0"), 1);
}

TEST_F(CarDescriptionTest, BuildCarMakesABodyFourWheelsAndAController) {
  CarDescription d;
  d.Mass = 1500;
  d.Handling.MaxSteerAngle = 28;
  GameObject* root = GameObject::Create("Car");
  CarController* car = BuildCar(*root, d);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->Rigidbody()->mass(), 1500);
  EXPECT_EQ(car->MaxSteerAngle, 28);
  EXPECT_NE(root->transform()->Find("Body"), nullptr);
  int steered = 0;
  for (CarWheel* w : car->Wheels()) steered += w->Steered;
  EXPECT_EQ(car->WheelCount(), 4);
  EXPECT_EQ(steered, 2);
  EXPECT_NE(root->transform()->Find("WheelFrontLeft"), nullptr);

  LogCapture log;
  d.Mass = -1;
  // A description changed in code has not been through the parser, so BuildCar checks it itself,
  // logs the reason and returns null.
  EXPECT_EQ(BuildCar(*GameObject::Create("Bad"), d), nullptr);
  EXPECT_TRUE(log.Contains("BuildCar 'Bad': Mass must be above 0"));
  // Each pair of hex digits is divided by 255: FF gives 1, 80 gives 128/255 and 00 gives 0. Four
  // digits instead of six give an empty result.
  EXPECT_EQ(ParseHexColor("#FF8000"), Vector3(1, 128 / 255.0f, 0));
  EXPECT_FALSE(ParseHexColor("#FF80"));
}

}  // namespace
}  // namespace eng::testing
