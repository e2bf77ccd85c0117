#include "game/editor/edit_step.h"

#include "game/level/level_object_types.h"
#include "game/track/racetrack_file.h"

namespace game {

namespace {
/// The state's content as its file would spell it: floats compare exactly, and equal content
/// is equal JSON.
nlohmann::ordered_json Content(const EditObjectState& s) {
  switch (s.Type) {
    case EditObjectState::Kind::Track:
      return RacetrackFile::ToJson({s.Track, {}});
    case EditObjectState::Kind::Curve: {
      RacetrackDesc d;
      d.Curves.push_back({s.Name, s.Curve});
      return RacetrackFile::ToJson(d)["Curves"][0];
    }
    case EditObjectState::Kind::LevelObject:
      break;
  }
  return LevelObjectTypes::Write(s.Object);
}
}  // namespace

bool EditObjectState::operator==(const EditObjectState& o) const {
  return Type == o.Type && Name == o.Name && Sibling == o.Sibling && Content(*this) == Content(o);
}

}  // namespace game
