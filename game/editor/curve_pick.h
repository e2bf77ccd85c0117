// Where each curve of a track runs in the world, sampled along its path, and which curve a
// ray from the screen points at: the one with the path point nearest the ray.
#pragma once

#include <vector>

#include "engine/math/math.h"

namespace game {

class Racetrack;

/// One curve's stretch of road: world points on its centre line and the road's up there.
struct CurvePath {
  float StartDistance = 0;  // metres along the road to the curve's first segment
  std::vector<eng::Vector3> Points;
  std::vector<eng::Vector3> Ups;
};

/// The path of every curve of `track` (in its order), a point about every `step` metres and
/// at both ends. A curve without segments (length 0) gets its start point only.
std::vector<CurvePath> CurvePaths(Racetrack& track, float step = 1.0f);

/// The index of the curve with the path point nearest the ray (origin, unit direction), or -1
/// when no point lies within `tolerance` of it (the tolerance grows by `spread` per metre of
/// distance along the ray, so far curves are as easy to hit on screen as near ones).
int PickCurve(const std::vector<CurvePath>& paths, eng::Vector3 origin, eng::Vector3 direction,
              float tolerance = 1.5f, float spread = 0.03f);

}  // namespace game
