/*
 * Assigns mesh vertices to generators by material and by how far their triangles tilt from facing
 * straight up or down. A generator's materials are matched to the renderer's slots, the slot
 * numbers serve as submesh numbers, and each qualifying triangle there claims its three vertices.
 * Generators run in list order, so a later one takes over vertices it shares with an earlier one.
 */
#include "game/track_mesh/racetrack_uv_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/track_mesh/detail/vector_math.h"

namespace game {

std::vector<int> RacetrackUVGenerator::SubmeshIndices() const {
  std::vector<int> out;
  auto* renderer = GetComponent<eng::Renderer>();
  if (!renderer) return out;
  const auto& shared = renderer->sharedMaterials;
  for (const auto& m : Materials) {
    if (!m) continue;
    auto it = std::find(shared.begin(), shared.end(), m);
    if (it == shared.end()) continue;
    int index = static_cast<int>(it - shared.begin());
    if (std::find(out.begin(), out.end(), index) == out.end()) out.push_back(index);
  }
  return out;
}

bool RacetrackUVGenerator::AssignVertices(const eng::Mesh& mesh, std::span<const eng::Vector3> t,
                                          std::span<RacetrackUVGenerator* const> generators,
                                          std::vector<int>& claims) {
  // Starts every vertex at -1, meaning unclaimed, whatever the caller's vector held.
  claims.assign(t.size(), -1);
  bool any = false;
  const int n = static_cast<int>(t.size());
  for (size_t j = 0; j < generators.size(); ++j) {
    const RacetrackUVGenerator* g = generators[j];
    if (!g) continue;
    // MaxAngle is in degrees: 45 gives 0.707, so a triangle tilted by 30 degrees, with ny 0.866,
    // qualifies as up.
    const float cosMax = std::cos(g->MaxAngle * 0.017453292f);
    for (int submesh : g->SubmeshIndices()) {
      const std::vector<int>& tris = mesh.GetTriangles(submesh);
      for (size_t k = 0; k + 2 < tris.size(); k += 3) {
        int i0 = tris[k], i1 = tris[k + 1], i2 = tris[k + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
        // Only Y of the normalised normal matters: detail::Normalize's Y, on its own.
        const eng::Vector3 c = glm::cross(t[i1] - t[i0], t[i2] - t[i0]);
        const float m = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
        // A triangle with almost no area has no usable normal; an ny of 0 keeps it out while
        // MaxAngle is below 90.
        const float ny = m > 1e-5f ? c.y / m : 0.0f;
        bool up = ny >= cosMax, down = -ny >= cosMax;
        bool qualifies = false;
        switch (g->Side) {
          case RacetrackUVGenerationSide::Top:
            qualifies = up;
            break;
          case RacetrackUVGenerationSide::Bottom:
            qualifies = down;
            break;
          case RacetrackUVGenerationSide::TopAndBottom:
            qualifies = up || down;
            break;
        }
        if (!qualifies) continue;
        claims[i0] = claims[i1] = claims[i2] = static_cast<int>(j);
        any = true;
      }
    }
  }
  return any;
}

}  // namespace game
