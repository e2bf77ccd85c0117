// LevelLook: the sky, light and scenery colours of a level, on the level's root. A level
// brings its look into the scene: when it is created it sets the scene-wide render settings.
// The themes change every ten levels.
#pragma once

#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace game {

struct LevelTheme {
  std::string Name;
  eng::Color SkyTop, SkyHorizon, SkyGround;
  eng::Color AmbientSky, AmbientGround;
  eng::Color Fog;
  float FogStart = 150, FogEnd = 900;
  eng::Color Ground;          // the plain far below
  std::string GroundTexture;  // generated texture name, or empty
  float GroundGloss = 0;      // water shines
  eng::Color Scenery;         // islands, towers, pillars
  eng::Color SceneryTop;      // their tops (grass, snow, roofs)
  enum class Props { Islands, Mesas, Buoys, Towers, Peaks, Neon } Kind = Props::Islands;
  eng::Vector3 SunAngles{48, -35, 0};
  eng::Color Sun{1, 0.96f, 0.9f, 1};
  float SunIntensity = 1.0f;
  std::string Road;      // the road template of the first five of its ten levels
  std::string LateRoad;  // and of the last five, the harder ones
  eng::Color Cloud{1, 1, 1, 0};  // the cloud bank below the road; none when transparent
  float GroundDepth = 130;        // how far below the road's lowest point the ground lies
};

/// Themes 0..5: levels 1-10 use 0, 11-20 use 1, and so on.
const LevelTheme& ThemeOf(int theme);
int ThemeCount();
inline int ThemeOfLevel(int level) { return std::max(0, (level - 1) / 10) % 6; }
/// The road template level `level` is drafted on: its theme's Road, or LateRoad for the last
/// five levels of the ten.
const std::string& RoadOfLevel(int level);

class LevelLook : public eng::Behaviour {
  ENG_COMPONENT(LevelLook)
 public:
  int Theme = 0;
  /// Puts the theme's sky, ambient light and fog into the render settings and turns the
  /// scene's sun; the level is the last thing a scene loads, so its look wins.
  void Awake() override;
};

}  // namespace game
