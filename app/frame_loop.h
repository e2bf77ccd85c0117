// Runs the frames: a loop on desktop; in the browser, one frame per animation frame, since the
// page must get control back between frames to show them and deliver input.
#pragma once

#include <functional>

namespace app {

/// Calls `frame` until it returns false, then `finish`; returns what `finish` returned. In the
/// browser it returns at once and the frames run afterwards.
int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish);

}  // namespace app
