/*
 * Fills the table of SDL functions by name from the shared library and hands it out. LoadSdl gives
 * the file name and Bind to LoadLibraryTable, which keeps the result of the first attempt; Sdl
 * remembers the table's address for its frequent callers.
 */
#include "engine/sdk/sdl_library.h"

#include <cstdio>
#include <cstdlib>

#include "engine/sdk/system_library.h"

namespace eng {

namespace {
constexpr const char* kSdlFile = "libSDL2-2.0.so.0";

// The names are plain text looked up at run time, so the compiler cannot tell whether a name
// matches its field. A field added to SdlLibrary needs a line here too, or it stays null with no
// error reported. A single name the library lacks makes LoadSdl return null for the whole table.
void Bind(SystemLibrary& lib, SdlLibrary& s) {
  lib.Bind(s.SetHint, "SDL_SetHint");
  lib.Bind(s.InitSubSystem, "SDL_InitSubSystem");
  lib.Bind(s.QuitSubSystem, "SDL_QuitSubSystem");
  lib.Bind(s.GetError, "SDL_GetError");
  lib.Bind(s.GetCurrentVideoDriver, "SDL_GetCurrentVideoDriver");
  lib.Bind(s.PollEvent, "SDL_PollEvent");
  lib.Bind(s.GetPerformanceCounter, "SDL_GetPerformanceCounter");
  lib.Bind(s.GetPerformanceFrequency, "SDL_GetPerformanceFrequency");
  lib.Bind(s.RWFromFile, "SDL_RWFromFile");
  lib.Bind(s.GL_SetAttribute, "SDL_GL_SetAttribute");
  lib.Bind(s.CreateWindow, "SDL_CreateWindow");
  lib.Bind(s.DestroyWindow, "SDL_DestroyWindow");
  lib.Bind(s.GetWindowFromID, "SDL_GetWindowFromID");
  lib.Bind(s.ShowWindow, "SDL_ShowWindow");
  lib.Bind(s.SetWindowSize, "SDL_SetWindowSize");
  lib.Bind(s.GetWindowSize, "SDL_GetWindowSize");
  lib.Bind(s.SetWindowFullscreen, "SDL_SetWindowFullscreen");
  lib.Bind(s.GetWindowFlags, "SDL_GetWindowFlags");
  lib.Bind(s.GL_CreateContext, "SDL_GL_CreateContext");
  lib.Bind(s.GL_DeleteContext, "SDL_GL_DeleteContext");
  lib.Bind(s.GL_SetSwapInterval, "SDL_GL_SetSwapInterval");
  lib.Bind(s.GL_GetDrawableSize, "SDL_GL_GetDrawableSize");
  lib.Bind(s.GL_SwapWindow, "SDL_GL_SwapWindow");
  lib.Bind(s.GetDisplayOrientation, "SDL_GetDisplayOrientation");
  lib.Bind(s.GameControllerOpen, "SDL_GameControllerOpen");
  lib.Bind(s.GameControllerClose, "SDL_GameControllerClose");
  lib.Bind(s.GameControllerGetJoystick, "SDL_GameControllerGetJoystick");
  lib.Bind(s.GameControllerName, "SDL_GameControllerName");
  lib.Bind(s.JoystickInstanceID, "SDL_JoystickInstanceID");
  lib.Bind(s.NumSensors, "SDL_NumSensors");
  lib.Bind(s.SensorGetDeviceType, "SDL_SensorGetDeviceType");
  lib.Bind(s.SensorOpen, "SDL_SensorOpen");
  lib.Bind(s.SensorGetData, "SDL_SensorGetData");
  lib.Bind(s.NumHaptics, "SDL_NumHaptics");
  lib.Bind(s.HapticOpen, "SDL_HapticOpen");
  lib.Bind(s.HapticClose, "SDL_HapticClose");
  lib.Bind(s.HapticRumbleInit, "SDL_HapticRumbleInit");
  lib.Bind(s.HapticRumblePlay, "SDL_HapticRumblePlay");
}
}  // namespace

const SdlLibrary* LoadSdl(std::string& error) {
  // The returned pointer stays valid: the table sits in a static std::map, which does not move its
  // elements.
  return LoadLibraryTable<SdlLibrary>(kSdlFile, Bind, error);
}

const SdlLibrary& Sdl() {
  static const SdlLibrary* sdl = nullptr;  // called every frame: skip the table's lookup
  if (!sdl) {
    std::string error;
    sdl = LoadSdl(error);
    // A reference cannot report failure, so the process ends here. A caller that can do without
    // SDL has to try LoadSdl first.
    if (!sdl) {
      std::fprintf(stderr, "stuntway: %s\n", error.c_str());
      std::abort();
    }
  }
  return *sdl;
}

}  // namespace eng
