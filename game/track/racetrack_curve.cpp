/*
 * Finds a curve's track through the parent object and loads its road template. Neither result is
 * stored in the curve, so one moved under another track, or given another Template, answers for
 * the new one on the next call.
 */
#include "game/track/racetrack_curve.h"

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_error.h"

namespace game {

Racetrack& RacetrackCurve::Track() const {
  eng::Transform* parent = transform()->parent();
  if (!parent)
    throw RacetrackError("Curve (" + name() +
                         ") parent is not set. Parent should exist and have a 'Track' component.");
  auto* track = parent->gameObject()->GetComponent<Racetrack>();
  if (!track)
    throw RacetrackError("Curve (" + name() + ") parent does not have a 'Racetrack' component.");
  return *track;
}

eng::GameObject* RacetrackCurve::ResolveTemplate() const {
  if (Template.empty()) return nullptr;
  return eng::Resources::Load(Template);
}

}  // namespace game
