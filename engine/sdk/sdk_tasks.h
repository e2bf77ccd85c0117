// The SDK stand-ins' continuations: work an SDK finishes later is posted here and runs on the
// main thread early in a later frame (with the platform systems, before any Update hook), in
// the order it became due.
#pragma once

#include <functional>

namespace eng::sdk {

/// Runs `fn` once `seconds` of unscaled time have passed; always at least one frame later.
/// Tasks due in the same frame run in the order they were posted.
void Post(float seconds, std::function<void()> fn);
/// Tasks still waiting (tests).
int PendingTasks();
/// Drops every waiting task (the engine's reset does it too).
void CancelTasks();

}  // namespace eng::sdk
