// The interface's frame work: layout, pointer routing and the draw list.
//
// EarlyUpdate (after input): canvases fit the window, rects sync, and this frame's pointer
// events are routed (see pointer_events.h). LateUpdate (after tweens and LateUpdate hooks):
// rects sync again and CurrentDrawList() is refilled for the renderer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace eng::ui {

class Graphic;

/// Adds input and the interface to the frame loop (once each) and lets the scripted input
/// find objects by name.
void Install(bool headless = true);

/// Raycast targets under a screen point, topmost first.
std::vector<Graphic*> RaycastAll(Vector2 screen);
/// The topmost raycast target's object under a screen point, or null.
GameObject* Raycast(Vector2 screen);
/// Screen point (origin bottom-left) of the centre of an interface object's rect; false
/// with the reason in `why` when it has no rect or is off screen.
bool ScreenPointOf(const GameObject* go, Vector2& point, std::string* why = nullptr);

/// Pointer movement (pixels) before a press turns into a drag.
float dragThreshold();
void SetDragThreshold(float pixels);

/// Rebuilds the draw list now (tests; the frame loop does it in LateUpdate).
void BuildDrawList();
/// Whether LateUpdate rebuilds the draw list (on by default). A run that draws nothing turns
/// it off, so its interface is walked once per frame (the early sync) instead of twice.
void SetDrawListNeeded(bool needed);

}  // namespace eng::ui
