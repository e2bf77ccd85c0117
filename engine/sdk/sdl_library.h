// The SDL2 functions the window, the input and the audio call. On desktop the library (and the
// forty-odd libraries it pulls in) is opened when a window, a gamepad or the sound device is
// first needed, so a headless run never loads it; the browser build links it in.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace eng {

struct SdlLibrary {
  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_GetError) GetError = nullptr;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
  decltype(&SDL_PollEvent) PollEvent = nullptr;
  decltype(&SDL_GetPerformanceCounter) GetPerformanceCounter = nullptr;
  decltype(&SDL_GetPerformanceFrequency) GetPerformanceFrequency = nullptr;
  decltype(&SDL_RWFromFile) RWFromFile = nullptr;
  // window and its GLES context
  decltype(&SDL_GL_SetAttribute) GL_SetAttribute = nullptr;
  decltype(&SDL_CreateWindow) CreateWindow = nullptr;
  decltype(&SDL_DestroyWindow) DestroyWindow = nullptr;
  decltype(&SDL_GetWindowFromID) GetWindowFromID = nullptr;
  decltype(&SDL_ShowWindow) ShowWindow = nullptr;
  decltype(&SDL_SetWindowSize) SetWindowSize = nullptr;
  decltype(&SDL_GetWindowSize) GetWindowSize = nullptr;
  decltype(&SDL_SetWindowFullscreen) SetWindowFullscreen = nullptr;
  decltype(&SDL_GetWindowFlags) GetWindowFlags = nullptr;
  decltype(&SDL_GL_CreateContext) GL_CreateContext = nullptr;
  decltype(&SDL_GL_DeleteContext) GL_DeleteContext = nullptr;
  decltype(&SDL_GL_SetSwapInterval) GL_SetSwapInterval = nullptr;
  decltype(&SDL_GL_GetDrawableSize) GL_GetDrawableSize = nullptr;
  decltype(&SDL_GL_SwapWindow) GL_SwapWindow = nullptr;
  decltype(&SDL_GetDisplayOrientation) GetDisplayOrientation = nullptr;
  // gamepads and the accelerometer
  decltype(&SDL_GameControllerOpen) GameControllerOpen = nullptr;
  decltype(&SDL_GameControllerClose) GameControllerClose = nullptr;
  decltype(&SDL_GameControllerGetJoystick) GameControllerGetJoystick = nullptr;
  decltype(&SDL_GameControllerName) GameControllerName = nullptr;
  decltype(&SDL_JoystickInstanceID) JoystickInstanceID = nullptr;
  decltype(&SDL_NumSensors) NumSensors = nullptr;
  decltype(&SDL_SensorGetDeviceType) SensorGetDeviceType = nullptr;
  decltype(&SDL_SensorOpen) SensorOpen = nullptr;
  decltype(&SDL_SensorGetData) SensorGetData = nullptr;
  // vibration
  decltype(&SDL_NumHaptics) NumHaptics = nullptr;
  decltype(&SDL_HapticOpen) HapticOpen = nullptr;
  decltype(&SDL_HapticClose) HapticClose = nullptr;
  decltype(&SDL_HapticRumbleInit) HapticRumbleInit = nullptr;
  decltype(&SDL_HapticRumblePlay) HapticRumblePlay = nullptr;
};

/// SDL, opened on the first call; null when it cannot be, with the reason in `error`. Later
/// calls give the first call's answer.
const SdlLibrary* LoadSdl(std::string& error);

/// SDL for a part that already opened it (a window, a device, an event SDL delivered); opens it
/// when nothing has yet, and ends the process with the reason when it cannot.
const SdlLibrary& Sdl();

}  // namespace eng
