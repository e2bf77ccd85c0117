// The car controller on real physics: driving, steering, contacts, roads and wheel pictures.
//
// clang-format off
// Index of this file:
// [SECTION] driving and braking
// [SECTION] steering and inputs
// [SECTION] falls, triggers and contacts
// [SECTION] roads and sleep
// [SECTION] wheel pictures and errors
// clang-format on
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/engine/vehicle/vehicle_fixture.h"
#include "tests/support/contact_log.h"

namespace eng::testing {
namespace {

using CarControllerTest = VehicleTest;

using ::test::ContactLog;

// [SECTION] driving and braking

TEST_F(CarControllerTest, RestsOnItsWheelsAndReportsTheirContact) {
  GameObject* road = FlatRoad();
  CarController* car = SpawnCar();
  // One second of stepping before the checks gives the suspension time to carry the weight and the
  // wheels time to record their ground hits.
  Simulate(1);
  EXPECT_NEAR(car->transform()->position().y, 0, 0.02f);  // built settled
  ASSERT_EQ(car->WheelCount(), 4);
  EXPECT_EQ(car->GroundedWheelCount(), 4);
  float load = 0;
  for (CarWheel* w : car->Wheels()) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, road->GetComponent<Collider>());
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    load += hit.force;
  }
  // The four wheel forces together must hold the car up against gravity, within 5%: a 1000 kg car
  // needs 9810 N, give or take 490.5.
  EXPECT_NEAR(load, car->Rigidbody()->mass() * 9.81f, 0.05f * car->Rigidbody()->mass() * 9.81f);
}

TEST_F(CarControllerTest, AcceleratesForwardAndReverses) {
  struct Row {
    float throttle;
    float minSpeed, maxSpeed;  // along the car's forward axis after 12 s
  } rows[] = {
      {1, 25, 35},     // an arcade car on a flat road
      {-1, -15, -5},   // reverse is slower
      {0.5f, 25, 35},  // half throttle still gets there, later
  };
  for (const Row& row : rows) {
    // SpawnCar puts the car at the origin by default, so the world is reset first or the cars of
    // two rows would overlap.
    Engine::Reset();
    // The road reaches far behind the start for the reverse row: 15 units/s for 12 s is up to 180
    // units back, well past the default start at -50. Forward, 35 units/s for 12 s needs at most
    // 420.
    FlatRoad(-600, 600);
    CarController* car = SpawnCar();
    Drive(car, row.throttle, 12);
    EXPECT_GE(car->ForwardSpeed(), row.minSpeed) << row.throttle;
    EXPECT_LE(car->ForwardSpeed(), row.maxSpeed) << row.throttle;
    EXPECT_NEAR(car->transform()->position().x, 0, 0.5f) << "drives straight";
    EXPECT_EQ(car->GroundedWheelCount(), 4);
  }
}

TEST_F(CarControllerTest, BrakeAndHandbrakeStopItWithinAFewCarLengths) {
  FlatRoad();
  CarController* car = SpawnCar();
  Drive(car, 1, 12);
  ASSERT_GT(car->Speed(), 25);
  float from = car->transform()->position().z;
  // Throttle and steer go to 0 while brake and handbrake are both fully on for 3 s.
  Drive(car, 0, 3, 0, 1, 1);
  float distance = car->transform()->position().z - from;
  EXPECT_LT(distance, 6 * CarDescription{}.Body.Length);
  EXPECT_LT(car->Speed(), 0.05f);
  // Drive only writes the inputs before it steps, so both brakes are still held during these 3 s.
  Simulate(3);  // and stays put
  EXPECT_NEAR(car->transform()->position().z - from, distance, 0.05f);
}

// [SECTION] steering and inputs

TEST_F(CarControllerTest, SteersBySignOfTheSteerInput) {
  struct Row {
    float steer;
    float sideSign;  // +1: ends up to the right (+X), -1 to the left, 0 straight on
  } rows[] = {{1, 1}, {-1, -1}, {0.3f, 1}, {-0.3f, -1}, {0, 0}};
  for (const Row& row : rows) {
    Engine::Reset();
    FlatRoad();
    CarController* car = SpawnCar();
    Drive(car, 0.6f, 2.5f, row.steer);
    float x = car->transform()->position().x;
    // DeltaAngle gives a signed turn from 0, so a left turn whose yaw reads 340 counts as -20.
    float yaw = DeltaAngle(0, car->transform()->eulerAngles().y);
    if (row.sideSign == 0) {
      EXPECT_NEAR(x, 0, 0.2f);
      EXPECT_NEAR(yaw, 0, 1);
    } else {
      // Multiplying by the expected sign lets one comparison serve both sides: x = -4 with
      // sideSign -1 gives 4, which is above 1.
      EXPECT_GT(x * row.sideSign, 1) << row.steer;
      EXPECT_GT(yaw * row.sideSign, 10) << row.steer;  // heading turned the same way
    }
  }
}

TEST_F(CarControllerTest, InputsAreLimitedToTheirRanges) {
  FlatRoad();
  CarController* car = SpawnCar();
  car->MaxSteerAngle = 30;
  struct Row {
    float steer, angle;
  } rows[] = {{3, 30}, {1, 30}, {-0.5f, -15}, {-7, -30}, {NAN, 0}};
  // The steer input is limited to -1..1 and then scaled by MaxSteerAngle: 3 becomes 1 and gives 30
  // degrees, -0.5 gives -15, -7 becomes -1 and gives -30. NAN counts as no steering, so it can't
  // spread into the wheel angles.
  for (const Row& row : rows) {
    car->Steer = row.steer;
    // The angles are worked out while stepping, so one fixed step must run between setting the
    // input and reading them.
    Engine::Tick(Time::kFixedDeltaTime);
    EXPECT_FLOAT_EQ(car->SteerAngle(), row.angle) << row.steer;
    for (CarWheel* w : car->Wheels()) EXPECT_FLOAT_EQ(w->SteerAngle(), w->Steered ? row.angle : 0);
  }
  // Throttle beyond 1 drives like 1.
  car->Steer = 0;
  car->Throttle = 5;
  Engine::Tick(Time::kFixedDeltaTime);
  float over = car->Wheels()[0]->DriveForce();
  car->Throttle = 1;
  Engine::Tick(Time::kFixedDeltaTime);
  // The two forces are read one step apart, with the car slightly faster the second time, hence a
  // tolerance of 1 instead of equality.
  EXPECT_NEAR(car->Wheels()[0]->DriveForce(), over, 1);
}

// The anti-stuck factor multiplies the steered wheels' tyre forces under forward throttle
// and the unsteered wheels' under reverse throttle; at 1 or below it does nothing.
TEST_F(CarControllerTest, AntiStuckFactorBoostsTheWheelsOfTheDrivenDirection) {
  struct Row {
    float throttle, factor;
    float front, rear;  // expected multiple of the plain drive force
  } rows[] = {{1, 3, 3, 1}, {-1, 3, 1, 3}, {1, 12, 12, 1}, {1, 0.5f, 1, 1}, {1, 1, 1, 1}};
  // Measures the summed drive force of the steered (front) and unsteered (rear) wheels on a fresh
  // car. Both calls for a row settle for the same half second and take one driven step, so the
  // factor is the only difference between them.
  auto driveForces = [](float throttle, float factor, float& front, float& rear) {
    Engine::Reset();
    FlatRoad();
    CarController* car = SpawnCar();
    Simulate(0.5f);
    car->Throttle = throttle;
    car->AntiStuckForceFactor = factor;
    Engine::Tick(Time::kFixedDeltaTime);
    front = rear = 0;
    for (CarWheel* w : car->Wheels()) (w->Steered ? front : rear) += w->DriveForce();
  };
  for (const Row& row : rows) {
    float front0, rear0, front, rear;
    driveForces(row.throttle, 1, front0, rear0);
    driveForces(row.throttle, row.factor, front, rear);
    // front0 is a divisor below. The ratio removes the actual engine force from the check: for the
    // row {1, 12} the front ratio is 12 and the rear ratio stays 1.
    ASSERT_NE(front0, 0);
    EXPECT_NEAR(front / front0, row.front, 1e-3f) << row.throttle << " x" << row.factor;
    EXPECT_NEAR(rear / rear0, row.rear, 1e-3f) << row.throttle << " x" << row.factor;
  }
}

// [SECTION] falls, triggers and contacts

TEST_F(CarControllerTest, FallsWhenDrivenOffTheEdge) {
  // The short road ends at z = 30, which full throttle passes well within 5 s. A free fall of 5
  // units takes about 1 s, so the depth check leaves time to spare.
  FlatRoad(-50, 30);
  CarController* car = SpawnCar();
  Drive(car, 1, 5);
  EXPECT_EQ(car->GroundedWheelCount(), 0);
  EXPECT_LT(car->transform()->position().y, -5);
  EXPECT_GT(car->transform()->position().z, 30);
}

TEST_F(CarControllerTest, PassingThroughATriggerEntersAndExitsOnce) {
  FlatRoad();
  GameObject* gate = GameObject::Create("Gate");
  gate->transform()->SetPosition({0, 1.5f, 40});
  auto* box = gate->AddComponent<BoxCollider>();
  // Centred at y = 1.5 and z = 40, the box stands on the road, 3 high, and fills z 39 to 41. The
  // car has to be well beyond that before an exit can be expected.
  box->SetSize({10, 3, 2});
  box->SetIsTrigger(true);
  auto* gateLog = gate->AddComponent<ContactLog>();
  CarController* car = SpawnCar();
  auto* carLog = car->gameObject()->AddComponent<ContactLog>();
  Drive(car, 1, 6);
  ASSERT_GT(car->transform()->position().z, 60);
  // The whole lists are compared, so a second enter, for example one per wheel, would fail the
  // test. The log on the car's root object still gets the events, while the gate sees the name
  // "Body" and not the root's name "Car".
  EXPECT_EQ(carLog->events, (std::vector<std::string>{"TriggerEnter Gate", "TriggerExit Gate"}));
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"TriggerEnter Body", "TriggerExit Body"}));
}

TEST_F(CarControllerTest, HittingTheRoadReportsContactPoints) {
  FlatRoad();
  CarController* car = SpawnCar(CarDescription{}, {0, 10, 0});
  auto* log = car->gameObject()->AddComponent<ContactLog>();
  // A fall of 10 units takes about 1.4 s, so 3 s covers the drop and the landing.
  Simulate(3);
  ASSERT_EQ(log->enterCollisions.size(), 1u);
  const Collision& hit = log->enterCollisions[0];
  EXPECT_TRUE(hit.gameObject->CompareTag("Road"));
  ASSERT_GT(hit.contactCount(), 0);
  // The normal points up, from the road towards the car that holds the log.
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f);
  EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.2f);
}

TEST_F(CarControllerTest, LandsAJumpOnItsWheels) {
  FlatRoad();
  GameObject* ramp = GameObject::Create("Ramp");
  // The pitch of -15 degrees lifts the far end. The near end of the top lies below the road
  // surface, so the car meets no step, and the far end is about 2 units up (6 sin 15 + 0.5 cos
  // 15).
  ramp->transform()->SetPositionAndRotation({0, 0, 60}, Euler(-15, 0, 0));
  ramp->AddComponent<BoxCollider>()->SetSize({8, 1, 12});
  CarController* car = SpawnCar();
  car->Throttle = 1;
  bool flew = false;
  float highest = 0;
  for (int i = 0; i < 60 * 8; ++i) {
    Engine::Tick(1.0f / 60);
    // The ramp ends just before z = 66, so wheels off the ground count as a jump only beyond it.
    flew = flew || (car->GroundedWheelCount() == 0 && car->transform()->position().z > 66);
    highest = std::max(highest, car->transform()->position().y);
  }
  EXPECT_TRUE(flew);
  EXPECT_GT(highest, 2);
  EXPECT_EQ(car->GroundedWheelCount(), 4);
  // A dot product above 0.99 means the car is tilted by less than about 8 degrees.
  EXPECT_GT(Dot(car->transform()->up(), vec3::up), 0.99f);
  EXPECT_GT(car->ForwardSpeed(), 20);  // drives on
}

TEST_F(CarControllerTest, FlippedCarLiesOnItsRoofUntilRighted) {
  FlatRoad();
  CarController* car = SpawnCar(CarDescription{}, {0, 2, 0}, Euler(0, 0, 180));
  Simulate(3);
  EXPECT_EQ(car->GroundedWheelCount(), 0);
  // Below -0.9 the car is within about 26 degrees of fully upside down.
  EXPECT_LT(Dot(car->transform()->up(), vec3::up), -0.9f);
  EXPECT_LT(car->Speed(), 0.12f);
  // What a flip recovery does: lift it and set it upright.
  Vector3 p = car->transform()->position();
  // Position and rotation change in one call, and the lift keeps the wheels clear of the road as
  // the car turns over. Identity() also drops any heading it had.
  car->transform()->SetPositionAndRotation(p + Vector3(0, 0.6f, 0), Identity());
  Simulate(2);
  EXPECT_EQ(car->GroundedWheelCount(), 4);
  EXPECT_GT(Dot(car->transform()->up(), vec3::up), 0.999f);
}

// [SECTION] roads and sleep

TEST_F(CarControllerTest, DrivesOnATriangleMeshRoad) {
  GameObject* road = GameObject::Create("Road");
  std::vector<Vector3> v;
  std::vector<int> t;
  // 201 pairs of vertices, 2 units apart, run from z = -20 to 380. The height is 0 at z = 0, where
  // the car is spawned, and the slope never exceeds 0.025.
  for (int i = 0; i <= 200; ++i) {
    float z = -20.0f + i * 2.0f, y = 0.5f * std::sin(z * 0.05f);  // gentle hills
    v.push_back({-6, y, z});
    v.push_back({6, y, z});
  }
  // Two triangles join one vertex pair to the next: i = 0 gives 0, 2, 1 and 1, 2, 3. In this order
  // (b - a) x (c - a) points up for both, so the two halves face the same way.
  for (int i = 0; i < 200; ++i)
    t.insert(t.end(), {2 * i, 2 * i + 2, 2 * i + 1, 2 * i + 1, 2 * i + 2, 2 * i + 3});
  road->AddComponent<MeshCollider>()->SetMesh(v, t);
  CarController* car = SpawnCar();
  Simulate(0.5f);
  car->Throttle = 1;
  int airborneSteps = 0;
  for (int i = 0; i < 60 * 8; ++i) {
    Engine::Tick(1.0f / 60);
    if (car->GroundedWheelCount() == 0) {
      ++airborneSteps;
      // ADD_FAILURE does not stop the test, so one run lists the place of each airborne frame,
      // which helps to find the mesh edge that threw the car.
      ADD_FAILURE() << "airborne at z " << car->transform()->position().z << " frame " << i;
    }
  }
  EXPECT_EQ(airborneSteps, 0);
  EXPECT_GT(car->transform()->position().z, 150);
}

TEST_F(CarControllerTest, ParkedCarSleepsAndWakesOnThrottle) {
  FlatRoad();
  CarController* car = SpawnCar();
  Simulate(5);
  EXPECT_TRUE(car->Rigidbody()->IsSleeping());
  EXPECT_EQ(car->GroundedWheelCount(), 4);  // contact still known
  // Drive only sets input fields and steps, so the throttle alone has to wake the sleeping body.
  Drive(car, 1, 1);
  EXPECT_GT(car->ForwardSpeed(), 3);
}

// [SECTION] wheel pictures and errors

TEST_F(CarControllerTest, WheelPicturesFollowTheWheels) {
  FlatRoad();
  CarController* car = SpawnCar();
  CarWheel* wheel = car->Wheels()[0];
  GameObject* picture = car->gameObject()->CreateChild("Tyre");
  wheel->Visual = picture->transform();
  Drive(car, 1, 1, 1);
  // The wheel's transform is the suspension mount; the picture hangs below it by the current
  // suspension length, along the car's own up axis and not the world's.
  Vector3 expected =
      wheel->transform()->position() - car->transform()->up() * wheel->SuspensionLength();
  EXPECT_LT(Distance(picture->transform()->position(), expected), 1e-3f);
  EXPECT_GT(std::abs(wheel->Rpm()), 50);
  // Read from right to left: spin about the axle, then steer about the upright axis, then the
  // car's rotation. With spin and steer swapped, the steered wheel would wobble as it rolls.
  EXPECT_NEAR(Angle(picture->transform()->rotation(), car->transform()->rotation() *
                                                          Euler(0, wheel->SteerAngle(), 0) *
                                                          Euler(wheel->SpinAngle(), 0, 0)),
              0, 0.1f);
}

TEST_F(CarControllerTest, ControllerWithoutABodySaysSoOnce) {
  LogCapture log;
  GameObject* go = GameObject::Create("Shell");
  auto* car = go->AddComponent<CarController>();
  car->Throttle = 1;
  // The controller is stepped many times here, so a count of 1 shows that the error is not
  // repeated.
  Simulate(0.5f);
  EXPECT_EQ(log.Count(LogLevel::Error, "CarController on 'Shell' needs a Rigidbody"), 1);
  EXPECT_EQ(car->Rigidbody(), nullptr);
  EXPECT_EQ(car->Speed(), 0);
}

}  // namespace
}  // namespace eng::testing
