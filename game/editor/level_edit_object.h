// A level object while its level is edited: the object's description on a marker that stands
// where the object will, so the editor can pick, move and record it like the track's curves.
#pragma once

#include "engine/core/component.h"
#include "game/level/level_file.h"

namespace game {

class LevelEditObject : public eng::Behaviour {
  ENG_COMPONENT(LevelEditObject)
 public:
  LevelEditObject() = default;
  explicit LevelEditObject(const LevelObjectDesc& desc) : Desc(desc) {}
  LevelEditObject(const LevelEditObject&) = default;

  LevelObjectDesc Desc;  // as the level file has it
};

}  // namespace game
