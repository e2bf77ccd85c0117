// Level drafts (level_generator.h): road features, the palette of each level, the draft.
//
// clang-format off
// Index of this file:
// [SECTION] names and drafts
// [SECTION] features
// [SECTION] palettes
// [SECTION] drafting
// clang-format on
#include "tools/levelgen/level_generator.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "engine/core/game_object.h"
#include "game/level/level_look.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_path.h"

namespace tools {

// [SECTION] names and drafts

namespace {

using game::LevelObjectDesc;
using game::LevelObjectType;
using game::RacetrackCurveDesc;
using game::RacetrackCurveSettings;

constexpr float kPi = 3.14159265f;

const char* const kNames[60] = {
    "First Gear",      "Sunny Mile",       "Little Hops",     "Meadow Run",     "Cloud Step",
    "Easy Arc",        "Banked Bend",      "Hill Hopper",     "Green Ribbon",   "Sky Garden",
    "Red Rock Gap",    "Dust Devil",       "Mesa Leap",       "Canyon Climb",   "Sandstone Drop",
    "Rattlesnake",     "Sunset Springs",   "Coyote Jump",     "Painted Cliffs", "Desert Crown",
    "Blue Lagoon",     "Wave Rider",       "Coral Rocket",    "Tide Jumper",    "Reef Bounce",
    "Turtle Bay",      "Spray Chase",      "Palm Pad",        "Surf Launch",    "Harbour Lights",
    "Downtown Dash",   "Skyline Squeeze",  "Rooftop Run",     "Neon Alley",     "Tower Hop",
    "Express Lane",    "Bridge Works",     "Traffic Jam",     "Midtown Twist",  "Metro Crown",
    "Frost Bite",      "Ice Ribbon",         "Glacier Gap",     "Snow Drift",     "Polar Circuit",
    "Avalanche",       "Blizzard Bend",    "Crystal Arc",    "Summit Rush",    "Frozen Crown",
    "Night Owl",       "Starlight",        "Laser Lane",      "Moon Jump",      "Comet Circuit",
    "Electric Dream",  "Nebula Narrows",   "Meteor Storm",    "Galaxy Rush",    "Stuntway Legend"};

struct Draft {
  game::LevelDesc desc;
  std::mt19937 rng;
  float d = 0;  // difficulty 0..1
  int number = 1;
  float s = 0;  // metres of road so far
  float yaw = 0;  // heading so far, degrees (flat stretches only)
  std::string road;  // the theme's road template, named again after a feature's own

  float U(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
  int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
  bool Chance(float p) { return U(0, 1) < p; }

  RacetrackCurveSettings& Curve(const std::string& name, float length, eng::Vector3 angles) {
    RacetrackCurveDesc c;
    c.Name = name;
    c.Settings.Length = length;
    c.Settings.Angles = angles;
    desc.Track.Curves.push_back(c);
    s += length;
    yaw += angles.y;
    return desc.Track.Curves.back().Settings;
  }
  void Add(LevelObjectDesc o) { desc.Objects.push_back(o); }
  void Coins(float at, int count, float spacing, float offset = 0, float height = 1,
             float arc = 0) {
    LevelObjectDesc o;
    o.Type = LevelObjectType::Coins;
    o.Distance = at;
    o.Count = count;
    o.Spacing = spacing;
    o.Offset = offset;
    o.Height = height;
    o.Arc = arc;
    Add(o);
  }
  void Revive(float at) {
    LevelObjectDesc o;
    o.Type = LevelObjectType::RevivePoint;
    o.Distance = at;
    Add(o);
  }
  void Pad(LevelObjectType type, float at, float value) {
    LevelObjectDesc o;
    o.Type = type;
    o.Distance = at;
    (type == LevelObjectType::PlatformFast ? o.Speed : o.Force) = value;
    Add(o);
  }
  /// A straight run-up that starts at a revive point, with a coin line down its middle or
  /// (unless `centred`, which draws nothing from the seed) weaving across it.
  void RunUp(float length, bool centred = false) {
    const float start = s;
    Curve("Straight", length, {0, 0, 0});
    if (start > 30) Revive(start + 3);
    const int count = std::max(3, static_cast<int>(length / 12));
    const float offset = !centred && Chance(0.4f) ? U(-2, 2) : 0;
    Coins(start + 10, count, std::min(6.0f, (length - 14) / static_cast<float>(count)), offset);
  }
};

// [SECTION] features

// Each feature starts and ends flat, level and straight.

void Bend(Draft& g) {
  const float angle = (g.Chance(0.5f) ? 1 : -1) * g.U(35, 60 + 60 * g.d);
  const float radius = std::max(24.0f, g.U(55, 80) - 35 * g.d);
  const float bank = -std::copysign(std::min(18.0f, 4 + 14 * g.d), angle) *
                     static_cast<float>(g.number > 5);
  g.RunUp(g.U(40, 70));
  const float at = g.s;
  g.Curve("Bend", radius * std::fabs(angle) * kPi / 180, {0, angle, bank});
  g.Curve("BendExit", 20, {0, 0, 0});
  // The coins sit on the inside of the bend: the short line.
  g.Coins(at + 6, 5, 6, std::copysign(1.8f, angle));
}

void Hill(Draft& g) {
  const float pitch = g.U(6, 8 + 6 * g.d);
  g.RunUp(g.U(40, 60));
  g.Curve("Climb", 30, {-pitch, 0, 0});
  g.Curve("Slope", g.U(20, 50), {-pitch, 0, 0});
  const float crest = g.s;
  g.Curve("Crest", 40, {pitch * 0.8f, 0, 0});
  g.Curve("Drop", g.U(20, 40), {pitch * 0.8f, 0, 0});
  g.Curve("Valley", 30, {0, 0, 0});
  g.Coins(crest + 4, 6, 5, 0, 1.4f);
}

/// A ramp, a gap with no road (a jump curve) and a landing that runs downhill: the flight
/// lands on the slope whatever the speed, within reason.
void Jump(Draft& g, bool speedPad) {
  const float pitch = speedPad ? 10 : g.U(7, 9);
  float gap = speedPad ? g.U(14, 16 + 4 * g.d) : g.U(6, 7 + 6 * g.d);
  g.RunUp(speedPad ? 90 : 70);
  if (speedPad) g.Pad(LevelObjectType::PlatformFast, g.s - 22, 6);
  g.Curve("Ramp", 18, {-pitch, 0, 0});
  const float lip = g.s;
  auto& flight = g.Curve("Gap", gap, {pitch + 4, 0, 0});
  flight.IsJump = true;
  flight.CanRespawn = false;
  g.Curve("Landing", 60, {0, 0, 0});
  g.Curve("RunOut", 25, {0, 0, 0});
  // Coins along the flight, high where the car flies highest.
  g.Coins(lip + 2, std::max(3, static_cast<int>(gap / 3)), 3, 0, 1.5f, 1.5f + gap * 0.08f);
}

/// A bounce pad before a gap in a flat road: it hops the car over.
void Bounce(Draft& g) {
  const float gap = g.U(7, 9 + 4 * g.d);
  g.RunUp(60);
  g.Pad(LevelObjectType::PlatformBounce, g.s - 7, 6.5f);
  const float lip = g.s;
  auto& flight = g.Curve("BounceGap", gap, {0, 0, 0});
  flight.IsJump = true;
  flight.CanRespawn = false;
  g.Curve("BounceLanding", 40, {0, 0, 0});
  g.Coins(lip - 2, 4, gap / 3, 0, 3, 2);
}

/// The road narrows, bends gently while narrow, and widens back out.
void Narrows(Draft& g) {
  const float in = -g.U(1.0f, 1.2f + 0.6f * g.d);
  g.RunUp(40);
  auto& squeeze = g.Curve("Narrowing", 25, {0, 0, 0});
  squeeze.Widening = {in, in};
  const float at = g.s;
  auto& narrow = g.Curve("Narrow", g.U(40, 70), {0, g.U(-20, 20), 0});
  narrow.Widening = {in, in};
  g.Curve("Widening", 25, {0, 0, 0});
  g.Coins(at, 6, 6);
}

/// A wide plaza with a coin line weaving across it.
void Wide(Draft& g) {
  g.RunUp(30);
  auto& out = g.Curve("Opening", 25, {0, 0, 0});
  out.Widening = {3, 3};
  const float at = g.s;
  auto& wide = g.Curve("Plaza", 50, {0, g.U(-30, 30), 0});
  wide.Widening = {3, 3};
  g.Curve("Closing", 25, {0, 0, 0});
  for (int k = 0; k < 3; ++k) g.Coins(at + 4 + 16 * k, 3, 4, k % 2 ? 4.0f : -4.0f);
}

/// A spiral: a full banked turn that climbs, on a road with tall walls, so the way out
/// passes high over the way in. The walls keep a car that runs wide on the road.
void Spiral(Draft& g) {
  const float turn = (g.number % 2 ? 1.0f : -1.0f) * 360;
  const float radius = 30 - 6 * g.d;
  const float climb = -6, bank = -std::copysign(15.0f, turn);
  // Draws nothing from the seed: the features after it are those the level had without it.
  g.RunUp(60, true);
  const float at = g.s;
  auto metres = [&](float degrees) {  // along the turn, in whole segments
    return std::round(std::fabs(degrees) * radius * kPi / 180 * 4) / 4;
  };
  auto& in = g.Curve("SpiralIn", metres(30), {climb, turn / 12, bank});
  in.Template = "road/spiral";
  g.Curve("Spiral", metres(150), {climb, turn * 5 / 12, bank});
  g.Curve("Spiral", metres(150), {climb, turn * 5 / 12, bank});
  g.Curve("SpiralOut", metres(30), {0, turn / 12, 0});
  g.Curve("SpiralExit", 30, {0, 0, 0}).Template = g.road;
  // The short line, on the inside of the turn.
  g.Coins(at + 10, 10, metres(300) / 10, std::copysign(1.8f, turn));
}

/// A vertical loop on the walled, tagged loop road, after a speed pad. It turns a little to
/// one side while upside down, so the way out runs beside the way in.
void Loop(Draft& g) {
  constexpr float kRadius = 15, kSideTurn = 30;  // degrees of heading, out and back
  const float side = g.number % 2 ? 1.0f : -1.0f;
  const float eighth = std::round(kRadius * kPi / 4 * 4) / 4;  // whole segments
  // Draws nothing from the seed: the features after it are those the level had without it.
  g.RunUp(90, true);
  g.Pad(LevelObjectType::PlatformFast, g.s - 30, 6);
  const float at = g.s;
  // Eighths of the turn. The heading swings out round the way up and back in round the way
  // down, where the road stands upright and a change of heading only rolls it; over the top
  // it is held, and the road there runs back beside the way in.
  const float yaw[8] = {0, 0.5f, 0.5f, 0, 0, -0.5f, -0.5f, 0};
  for (int k = 0; k < 8; ++k) {
    auto& c = g.Curve(k == 0 ? "LoopIn" : k == 7 ? "LoopOut" : "Loop", eighth,
                      {-45.0f * static_cast<float>(k + 1), yaw[k] == 0 ? 0 : side * kSideTurn * yaw[k], 0});
    c.CanRespawn = false;
    if (k == 0) c.Template = "road/loop";
  }
  g.Curve("LoopExit", 30, {0, 0, 0}).Template = g.road;
  // Round the top, where the car hangs upside down.
  g.Coins(at + 2.5f * eighth, 6, eighth / 2);
}

/// Where the road ends so far (track space): its position and heading.
void EndPose(const game::LevelDesc& desc, eng::Vector3& position, float& yaw) {
  eng::GameObject* go = eng::GameObject::Create("Draft");
  game::Racetrack* track = game::RacetrackFile::Build(desc.Track, *go);
  auto path = track->Path();
  const auto& segs = path->Segments();
  position = segs.back()->Position;
  yaw = segs.back()->Direction.y;
  eng::DestroyImmediate(go);
}

float RoadLength(const game::LevelDesc& desc) {
  eng::GameObject* go = eng::GameObject::Create("Draft");
  game::Racetrack* track = game::RacetrackFile::Build(desc.Track, *go);
  track->Path();
  float s = 0;
  for (game::RacetrackCurve* k : track->Curves()) s += k->Length;
  eng::DestroyImmediate(go);
  return s;
}

/// A Bezier S-bend: the road steps sideways and carries on the way it was heading.
void SBend(Draft& g) {
  g.RunUp(40);
  eng::Vector3 at;
  float yaw = 0;
  EndPose(g.desc, at, yaw);
  const float ahead = g.U(70, 90) - 15 * g.d, side = (g.Chance(0.5f) ? 1 : -1) * g.U(10, 16);
  const float r = yaw * kPi / 180;
  const eng::Vector3 fwd(std::sin(r), 0, std::cos(r)), right(std::cos(r), 0, -std::sin(r));
  RacetrackCurveDesc c;
  c.Name = "SBend";
  c.Settings.Type = game::RacetrackCurveType::Bezier;
  c.Settings.EndPosition = at + fwd * ahead + right * side;
  c.Settings.StartControlPtDist = 0.45f;
  c.Settings.EndControlPtDist = 0.45f;
  c.Settings.Length = ahead;  // rewritten by the path; a guess for the distances below
  const float start = g.s;
  g.desc.Track.Curves.push_back(c);
  g.s = RoadLength(g.desc);  // the path gives the Bezier its length
  g.Curve("SBendExit", 20, {0, 0, 0});
  g.Coins(start + 8, 8, (g.s - start - 28) / 8, 0);
}

// [SECTION] palettes

using Feature = void (*)(Draft&);

void JumpPlain(Draft& g) {
  Jump(g, false);
}
void JumpLong(Draft& g) {
  Jump(g, true);
}

/// The features a level of this number may use, in the order they were introduced.
std::vector<Feature> Palette(int n) {
  std::vector<Feature> p = {Bend};
  if (n >= 3) p.push_back(JumpPlain);
  if (n >= 8) p.push_back(Hill);
  if (n >= 21) p.push_back(JumpLong);
  if (n >= 24) p.push_back(Bounce);
  if (n >= 31) p.push_back(Narrows);
  if (n >= 32) p.push_back(Wide);
  if (n >= 34) p.push_back(SBend);
  return p;
}

/// The feature a level is about: the newest one of its band, met first and most often.
Feature Signature(int n) {
  if (n >= 34 && n % 4 == 2) return SBend;
  if (n >= 31 && n <= 40 && n % 2) return Narrows;
  if (n >= 24 && n % 5 == 4) return Bounce;
  if (n >= 21 && n % 2 == 0) return JumpLong;
  if (n >= 11) return JumpPlain;
  if (n >= 8 && n % 2 == 0) return Hill;
  return Bend;
}

/// Levels with a spiral, after their second feature.
bool HasSpiral(int n) {
  return n == 35 || n == 41 || n == 47 || n == 52 || n == 57;
}

/// Levels with a vertical loop, after their second feature.
bool HasLoop(int n) {
  return n == 44 || n == 49 || n == 54 || n == 59;
}

/// How many features a level strings together: more as the levels go on, and enough on the
/// first ones for half a minute's drive. Level 56 draws the slowest mix (long jumps and tight
/// bends); two features fewer keep it within two minutes.
/// Level 1, the lesson, keeps four and ends on a long straight instead (FinalStraight).
int FeatureCount(int n) {
  return (n >= 2 && n <= 6 ? 6 : 4 + n / 6) - (n == 56 ? 2 : 0);
}

float FinalStraight(int n) {
  return n == 1 ? 300 : 60;
}

bool IsCircuit(int n) {
  return n == 15 || n == 30 || n == 45 || n == 55;
}

}  // namespace

// [SECTION] drafting

const char* LevelName(int number) {
  return kNames[std::clamp(number, 1, 60) - 1];
}

game::LevelDesc DraftLevel(const LevelDraftOptions& o) {
  Draft g;
  g.number = std::clamp(o.Number, 1, 60);
  g.d = static_cast<float>(g.number - 1) / 59.0f;
  g.rng.seed(o.Seed * 1000003u + static_cast<unsigned>(g.number));
  g.desc.Name = LevelName(g.number);
  g.desc.Gold = 100 + 10 * g.number;
  g.desc.Track.Settings.SegmentLength = 0.25f;
  g.desc.Track.Settings.RemoveInternalFaces = true;
  g.desc.CarDistance = 6;

  const int theme = game::ThemeOfLevel(g.number);
  g.road = game::ThemeOf(theme).Road;
  g.Curve("Start", 40, {0, 0, 0}).Template = g.road;
  g.Coins(14, 4, 5);

  if (IsCircuit(g.number)) {
    // Four sides, three banked corners; the fourth corner closes the lap back to the start.
    for (int side = 0; side < 3; ++side) {
      // The first circuit is the shortest lap: longer sides keep it half a minute's drive.
      g.RunUp(g.U(70, 110) + (g.number < 20 ? 50.0f : 0.0f));
      const float at = g.s;
      g.Curve("Corner", 0.5f * kPi * g.U(30, 40), {0, 90, -10});
      g.Coins(at + 4, 5, 6, 1.8f);
      if (side == 1 && g.number >= 30) JumpPlain(g);
    }
    g.RunUp(g.U(70, 90));
    eng::GameObject* go = eng::GameObject::Create("Draft");
    game::Racetrack* track = game::RacetrackFile::Build(g.desc.Track, *go);
    track->CreateCircuit();
    g.desc.Track = game::RacetrackFile::Describe(*track);
    g.desc.Track.Curves.back().Name = "Closing";
    eng::DestroyImmediate(go);
    g.s = RoadLength(g.desc);
    LevelObjectDesc blast, finish;
    blast.Type = LevelObjectType::FinishBlast;
    blast.Distance = g.s - 40;
    finish.Type = LevelObjectType::Finish;
    finish.Distance = g.s - 16;
    g.Add(blast);
    g.Add(finish);
    return g.desc;
  }

  const std::vector<Feature> palette = Palette(g.number);
  const Feature signature = Signature(g.number);
  const int features = FeatureCount(g.number);
  for (int k = 0; k < features; ++k) {
    const Feature f =
        (k % 2 == 0) ? signature : palette[static_cast<size_t>(g.I(0, static_cast<int>(palette.size()) - 1))];
    f(g);
    if (k == 1 && HasSpiral(g.number)) Spiral(g);
    if (k == 1 && HasLoop(g.number)) Loop(g);
  }
  g.RunUp(FinalStraight(g.number));
  LevelObjectDesc blast, finish;
  blast.Type = LevelObjectType::FinishBlast;
  blast.Distance = g.s - 25;
  finish.Type = LevelObjectType::Finish;
  finish.Distance = g.s - 5;
  g.Add(blast);
  g.Add(finish);
  g.Curve("RunOff", 60, {0, 0, 0});
  return g.desc;
}

}  // namespace tools
