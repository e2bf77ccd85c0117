/*
 * Samples a track's built path into one line of points per curve, then finds the curve a ray
 * points at by testing those points. CurvePaths walks the segments in road order and closes each
 * curve's line where the next curve begins. PickCurve returns an index into that list, which has
 * the order of track.Curves().
 */
#include "game/editor/curve_pick.h"

#include <algorithm>
#include <limits>

#include "game/track/racetrack.h"
#include "game/track/racetrack_curve.h"
#include "game/track/racetrack_path.h"

namespace game {

std::vector<CurvePath> CurvePaths(Racetrack& track, float step) {
  const std::vector<RacetrackCurve*> curves = track.Curves();
  std::vector<CurvePath> out(curves.size());
  const std::shared_ptr<const RacetrackPath> path = track.Path();
  // Without a path each curve still has its empty entry, so indexes keep matching the curves.
  if (!path) return out;
  const eng::Matrix4x4 world = path->Params().Transform;
  const std::vector<RacetrackSegmentPtr>& segs = path->Segments();
  const float segLength = path->Params().SegmentLength;
  // Samples every n-th segment: step 1 and segments of 0.3 m give 3, a point each 0.9 m. The
  // minimum of 1 keeps the modulo below valid when segments are longer than step.
  const int every = std::max(1, static_cast<int>(step / std::max(segLength, 1e-3f)));
  auto indexOf = [&](const RacetrackCurve* c) {
    auto it = std::find(curves.begin(), curves.end(), c);
    return it == curves.end() ? -1 : static_cast<int>(it - curves.begin());
  };
  auto add = [&](CurvePath& p, const RacetrackSegment& s, float z) {
    const eng::Matrix4x4 m = world * s.GetSegmentToTrack(z);
    p.Points.push_back(eng::MultiplyPoint3x4(m, eng::Vector3(0)));
    p.Ups.push_back(eng::Normalized(eng::MultiplyVector(m, eng::vec3::up)));
  };
  int last = -1, run = 0;
  for (size_t i = 0; i < segs.size(); ++i) {
    const int c = indexOf(segs[i]->Curve.Get());
    if (c < 0) continue;
    CurvePath& p = out[c];
    if (c != last) {
      if (last >= 0) add(out[last], *segs[i], 0);  // the previous curve ends where this begins
      // Set only at the curve's first point: segment 40 at 0.5 m each starts at 20 m.
      if (p.Points.empty()) p.StartDistance = static_cast<float>(i) * segLength;
      // Restarting the count makes the curve's first segment a sample whatever the spacing.
      run = 0;
    }
    if (run++ % every == 0) add(p, *segs[i], 0);
    last = c;
  }
  // No curve follows the last one, so its line ends at the far end of the final segment.
  if (last >= 0 && !segs.empty()) add(out[last], *segs.back(), segs.back()->Length);
  // Curves without segments sit where the next one starts.
  for (size_t c = 0; c < out.size(); ++c)
    if (out[c].Points.empty() && c + 1 < out.size() && !out[c + 1].Points.empty()) {
      out[c].StartDistance = out[c + 1].StartDistance;
      out[c].Points.push_back(out[c + 1].Points.front());
      out[c].Ups.push_back(out[c + 1].Ups.front());
    }
  return out;
}

int PickCurve(const std::vector<CurvePath>& paths, eng::Vector3 origin, eng::Vector3 direction,
              float tolerance, float spread) {
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (size_t c = 0; c < paths.size(); ++c)
    for (const eng::Vector3& p : paths[c].Points) {
      const eng::Vector3 v = p - origin;
      // Depth along the ray, in metres only because direction has unit length.
      const float along = eng::Dot(v, direction);
      if (along <= 0) continue;  // behind the camera
      const float off = eng::Magnitude(v - direction * along);
      // With the default arguments, 1.8 m is allowed at a depth of 10 m and 4.5 m at 100 m.
      const float allowed = tolerance + spread * along;
      // Scored against what is allowed at that depth, so a near curve is not beaten by a far
      // one that lies a little closer to the ray in metres.
      const float score = off / allowed;
      if (score <= 1 && score < bestScore) {
        bestScore = score;
        best = static_cast<int>(c);
      }
    }
  return best;
}

}  // namespace game
