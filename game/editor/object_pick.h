// Which level object a ray from the screen points at: the one whose marker has a point nearest
// the ray, as curves are picked (curve_pick.h).
#pragma once

#include <vector>

#include "engine/math/math.h"

namespace game {

class LevelEditObject;

/// World points over the top of an object's marker, about a metre apart along and across it
/// through its middle, so a long line of coins or a finish across the road is hit anywhere.
std::vector<eng::Vector3> ObjectPickPoints(const LevelEditObject& object);

/// The index in `objects` of the object whose marker lies nearest the ray (origin, unit
/// direction), or -1 when none lies within `tolerance` (growing by `spread` per metre).
int PickObject(const std::vector<LevelEditObject*>& objects, eng::Vector3 origin,
               eng::Vector3 direction, float tolerance = 1.0f, float spread = 0.02f);

}  // namespace game
