// The game's scenes and the templates they load, assembled by code.
#pragma once

namespace game {

inline constexpr const char* SplashSceneName = "SplashScene";  // build index 0
inline constexpr const char* MainSceneName = "MainScene";      // build index 1
inline constexpr int CarCount = 25;

/// Registers both scenes with the scene manager.
void RegisterScenes();
/// Registers "Level_1".."Level_60" and "cars/car_0".."cars/car_24".
void RegisterTemplates();

void BuildSplashScene();
void BuildMainScene();

}  // namespace game
