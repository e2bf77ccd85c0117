// The audio system: the sound device (SDL2_mixer, loaded only when the device is opened) or,
// headless or without a device, a silent backend that keeps the same time. Vibration lives
// here too.
#pragma once

namespace eng::Audio {

/// Adds the audio system to the frame loop (once). Not headless: opens the sound device and
/// the haptic device when present; a device that cannot open is logged and the game goes on
/// silently.
void Install(bool headless = true);
/// True when no sound device is in use.
bool IsSilent();
/// Number of sources playing now.
int PlayingCount();

/// Pauses every playing sound where it is (true) or resumes them (false); sounds started
/// while paused wait too. Without a device only the flag changes.
void SetPaused(bool paused);
bool IsPaused();

/// The device's standard short vibration (where it has one) and a "vibrate" trace event.
void Vibrate();

}  // namespace eng::Audio
