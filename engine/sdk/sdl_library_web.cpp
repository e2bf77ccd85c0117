/*
 * Provides LoadSdl and Sdl for a build with SDL linked in: the table takes the addresses of the
 * SDL functions directly, so nothing is looked up by name and loading cannot fail. Callers use the
 * same table as on desktop. sdl_library.cpp defines the same two functions, so a build can link
 * only one of the two.
 */
#include "engine/sdk/sdl_library.h"

namespace eng {

// Linked in: there is no file to open.
const SdlLibrary* LoadSdl(std::string&) {
  // The entries must keep the order of the fields in SdlLibrary, as C++ requires of designated
  // initializers. A field left out here keeps its null default and still compiles, so a new
  // function has to be added to the struct, to this list and to the desktop Bind. The table is
  // static, so the pointer handed out stays valid after the call.
  static const SdlLibrary s{.SetHint = &SDL_SetHint,
                            .InitSubSystem = &SDL_InitSubSystem,
                            .QuitSubSystem = &SDL_QuitSubSystem,
                            .GetError = &SDL_GetError,
                            .GetCurrentVideoDriver = &SDL_GetCurrentVideoDriver,
                            .PollEvent = &SDL_PollEvent,
                            .GetPerformanceCounter = &SDL_GetPerformanceCounter,
                            .GetPerformanceFrequency = &SDL_GetPerformanceFrequency,
                            .RWFromFile = &SDL_RWFromFile,
                            .GL_SetAttribute = &SDL_GL_SetAttribute,
                            .CreateWindow = &SDL_CreateWindow,
                            .DestroyWindow = &SDL_DestroyWindow,
                            .GetWindowFromID = &SDL_GetWindowFromID,
                            .ShowWindow = &SDL_ShowWindow,
                            .SetWindowSize = &SDL_SetWindowSize,
                            .GetWindowSize = &SDL_GetWindowSize,
                            .SetWindowFullscreen = &SDL_SetWindowFullscreen,
                            .GetWindowFlags = &SDL_GetWindowFlags,
                            .GL_CreateContext = &SDL_GL_CreateContext,
                            .GL_DeleteContext = &SDL_GL_DeleteContext,
                            .GL_SetSwapInterval = &SDL_GL_SetSwapInterval,
                            .GL_GetDrawableSize = &SDL_GL_GetDrawableSize,
                            .GL_SwapWindow = &SDL_GL_SwapWindow,
                            .GetDisplayOrientation = &SDL_GetDisplayOrientation,
                            .GameControllerOpen = &SDL_GameControllerOpen,
                            .GameControllerClose = &SDL_GameControllerClose,
                            .GameControllerGetJoystick = &SDL_GameControllerGetJoystick,
                            .GameControllerName = &SDL_GameControllerName,
                            .JoystickInstanceID = &SDL_JoystickInstanceID,
                            .NumSensors = &SDL_NumSensors,
                            .SensorGetDeviceType = &SDL_SensorGetDeviceType,
                            .SensorOpen = &SDL_SensorOpen,
                            .SensorGetData = &SDL_SensorGetData,
                            .NumHaptics = &SDL_NumHaptics,
                            .HapticOpen = &SDL_HapticOpen,
                            .HapticClose = &SDL_HapticClose,
                            .HapticRumbleInit = &SDL_HapticRumbleInit,
                            .HapticRumblePlay = &SDL_HapticRumblePlay};
  return &s;
}

// Needs no null check, since LoadSdl here returns the address of its static table. The string only
// fills the parameter; nothing is written to it.
const SdlLibrary& Sdl() {
  std::string unused;
  return *LoadSdl(unused);
}

}  // namespace eng
