/*
 * Turns each object's marker into a group of world points and lets PickNearest, the search used
 * for curves, choose among the groups. The points come from the bounds of the marker's child
 * meshes, so they follow the box the editor shows.
 */
#include "game/editor/object_pick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "game/editor/curve_pick.h"
#include "game/editor/level_edit_object.h"

namespace game {

std::vector<eng::Vector3> ObjectPickPoints(const LevelEditObject& object) {
  std::vector<eng::Vector3> out;
  const eng::Transform* marker = object.transform();
  // The marker's own position is a point too, so an object without a mesh can still be picked.
  out.push_back(marker->position());
  for (eng::Transform* child : marker->children()) {
    auto* filter = child->gameObject()->GetComponent<eng::MeshFilter>();
    if (!filter || !filter->mesh()) continue;
    const eng::Bounds b = filter->mesh()->bounds();
    const eng::Vector3 lo = b.min(), hi = b.max();
    const float top = hi.y;
    // Across (x) and along (z) through the middle of the top face.
    for (int axis : {0, 2}) {
      const float from = lo[axis], to = hi[axis];
      // A side of 8 gives 8 steps and 9 points; one of 0.2 gives a single step and its two ends.
      // At least one step avoids dividing by zero on a flat box.
      const int steps = std::max(1, static_cast<int>(std::ceil(to - from)));
      for (int i = 0; i <= steps; ++i) {
        eng::Vector3 p(b.center.x, top, b.center.z);
        p[axis] = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back(child->TransformPoint(p));
      }
    }
  }
  return out;
}

int PickObject(const std::vector<LevelEditObject*>& objects, eng::Vector3 origin,
               eng::Vector3 direction, float tolerance, float spread) {
  std::vector<std::vector<eng::Vector3>> points;
  points.reserve(objects.size());
  for (const LevelEditObject* o : objects) points.push_back(ObjectPickPoints(*o));
  std::vector<const std::vector<eng::Vector3>*> groups;
  // Pointers are taken once points is complete, so they stay valid. One group per object keeps the
  // result an index into objects.
  for (const auto& p : points) groups.push_back(&p);
  return PickNearest(groups, origin, direction, tolerance, spread);
}

}  // namespace game
