// Drafts level descriptions from a level number (its difficulty) and a seed. The drafts are a
// starting point: the committed files in content/levels are the reviewed result, and are
// edited by hand from there.
#pragma once

#include "game/level/level_file.h"

namespace tools {

struct LevelDraftOptions {
  int Number = 1;      // 1..60: the difficulty rises with it
  unsigned Seed = 1;   // varies the layout within the difficulty
};

/// A playable level: a road of features chosen for the difficulty (straights, bends and banks,
/// climbs and drops, jumps over gaps, speed pads into long jumps, bounce pads, narrowing and
/// widening, S-bends; some levels are closed circuits), each with a run-up straight
/// that starts at a revive point, coin lines along the good line, and the finish.
game::LevelDesc DraftLevel(const LevelDraftOptions& options);

/// The level's name, one of sixty.
const char* LevelName(int number);

}  // namespace tools
