/*
 * Holds the table of level themes, picks a theme or road template by number, and applies a theme
 * to the scene. A level number is turned into a theme index by ThemeOfLevel, and ThemeOf turns the
 * index into a table entry. LevelLook::Awake copies that entry's sky, ambient and fog values into
 * the current render settings, which are shared by the scene, and then adjusts a light if it finds
 * one. The ground, scenery, cloud and road values are only stored here for other code to read.
 */
#include "game/level/level_look.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

namespace game {

namespace {

using C = eng::Color;
using P = LevelTheme::Props;

// The position in the list is the theme number, so reordering entries changes the look of existing
// levels. Entries are filled by position and must follow the member order of LevelTheme. A further
// theme also needs the 6 in ThemeOfLevel and the upper limit of "Theme" in the level file reader
// raised.
const std::vector<LevelTheme>& Themes() {
  static const std::vector<LevelTheme> themes = {
      {"Meadow", C(0.22f, 0.45f, 0.85f, 1), C(0.72f, 0.84f, 0.95f, 1), C(0.42f, 0.5f, 0.4f, 1),
       C(0.45f, 0.5f, 0.6f, 1), C(0.3f, 0.3f, 0.25f, 1), C(0.72f, 0.84f, 0.95f, 1), 200, 1100,
       C(0.4f, 0.62f, 0.3f, 1), "grass", 0, C(0.52f, 0.42f, 0.32f, 1), C(0.35f, 0.65f, 0.25f, 1),
       P::Islands, {48, -35, 0}, C(1, 0.96f, 0.9f, 1), 1.0f, "road/wide", "road/asphalt", C(1, 1, 1, 1), 130},
      {"Canyon", C(0.85f, 0.45f, 0.25f, 1), C(1.0f, 0.78f, 0.5f, 1), C(0.6f, 0.4f, 0.25f, 1),
       C(0.6f, 0.45f, 0.35f, 1), C(0.4f, 0.28f, 0.2f, 1), C(0.98f, 0.75f, 0.52f, 1), 180, 1000,
       C(0.85f, 0.62f, 0.38f, 1), "", 0, C(0.72f, 0.38f, 0.22f, 1), C(0.86f, 0.55f, 0.32f, 1),
       P::Mesas, {25, 60, 0}, C(1, 0.8f, 0.6f, 1), 1.1f, "road/railed", "road/railed", C(1, 0.9f, 0.8f, 1), 170},
      {"Lagoon", C(0.1f, 0.55f, 0.8f, 1), C(0.65f, 0.92f, 0.95f, 1), C(0.1f, 0.4f, 0.5f, 1),
       C(0.45f, 0.58f, 0.65f, 1), C(0.15f, 0.3f, 0.35f, 1), C(0.65f, 0.9f, 0.95f, 1), 220, 1200,
       C(0.1f, 0.45f, 0.62f, 1), "", 0.9f, C(0.9f, 0.85f, 0.65f, 1), C(0.3f, 0.75f, 0.35f, 1),
       P::Buoys, {55, 20, 0}, C(1, 1, 0.95f, 1), 1.05f, "road/walled", "road/walled", C(1, 1, 1, 1), 110},
      {"Metropolis", C(0.45f, 0.3f, 0.65f, 1), C(1.0f, 0.6f, 0.55f, 1), C(0.3f, 0.25f, 0.35f, 1),
       C(0.5f, 0.42f, 0.55f, 1), C(0.25f, 0.2f, 0.25f, 1), C(0.95f, 0.62f, 0.6f, 1), 160, 950,
       C(0.3f, 0.3f, 0.34f, 1), "", 0, C(0.55f, 0.58f, 0.65f, 1), C(0.95f, 0.85f, 0.5f, 1),
       P::Towers, {20, -120, 0}, C(1, 0.7f, 0.55f, 1), 1.0f, "road/wide", "road/asphalt", C(1, 0.85f, 0.85f, 1), 160},
      {"Glacier", C(0.45f, 0.62f, 0.85f, 1), C(0.88f, 0.94f, 1.0f, 1), C(0.75f, 0.8f, 0.85f, 1),
       C(0.6f, 0.66f, 0.75f, 1), C(0.5f, 0.52f, 0.55f, 1), C(0.88f, 0.93f, 1.0f, 1), 150, 850,
       C(0.9f, 0.93f, 0.97f, 1), "", 0.4f, C(0.6f, 0.7f, 0.82f, 1), C(0.97f, 0.98f, 1.0f, 1),
       P::Peaks, {35, 150, 0}, C(0.95f, 0.97f, 1, 1), 1.0f, "road/railed", "road/narrow", C(0.95f, 0.97f, 1, 1), 150},
      {"Midnight", C(0.02f, 0.03f, 0.12f, 1), C(0.18f, 0.1f, 0.35f, 1), C(0.03f, 0.03f, 0.08f, 1),
       C(0.25f, 0.25f, 0.4f, 1), C(0.12f, 0.08f, 0.18f, 1), C(0.15f, 0.09f, 0.3f, 1), 120, 800,
       C(0.06f, 0.06f, 0.12f, 1), "", 0.6f, C(0.15f, 0.9f, 1.0f, 1), C(1.0f, 0.2f, 0.8f, 1),
       P::Neon, {60, 80, 0}, C(0.6f, 0.65f, 1, 1), 0.7f, "road/walled", "road/narrow", C(0, 0, 0, 0), 140},
  };
  return themes;
}

}  // namespace

const LevelTheme& ThemeOf(int theme) {
  const auto& all = Themes();
  // Out-of-range numbers take the nearest theme: -1 gives 0 and 9 gives 5. The "by level number"
  // meaning of -1 is therefore lost here and has to be resolved by the caller.
  return all[static_cast<size_t>(std::clamp(theme, 0, static_cast<int>(all.size()) - 1))];
}

const std::string& RoadOfLevel(int level) {
  const LevelTheme& t = ThemeOf(ThemeOfLevel(level));
  // Level 5 gives 4 and takes Road, level 6 gives 5 and takes LateRoad, and level 11 gives 0 and
  // starts on the next theme's Road.
  return (level - 1) % 10 < 5 ? t.Road : t.LateRoad;
}

int ThemeCount() {
  return static_cast<int>(Themes().size());
}

// Theme has to be set before this runs; changing it afterwards does not by itself update the
// settings.
void LevelLook::Awake() {
  const LevelTheme& t = ThemeOf(Theme);
  eng::RenderSettings& r = eng::RenderSettings::Current();
  r.skyTopColor = t.SkyTop;
  r.skyHorizonColor = t.SkyHorizon;
  r.skyGroundColor = t.SkyGround;
  r.ambientSkyColor = t.AmbientSky;
  r.ambientGroundColor = t.AmbientGround;
  r.fog = true;
  r.fogColor = t.Fog;
  r.fogStartDistance = t.FogStart;
  r.fogEndDistance = t.FogEnd;
  // Without a light in the scene the sky, ambient and fog still apply.
  if (auto* sun = eng::FindObjectOfType<eng::Light>()) {
    sun->transform()->SetEulerAngles(t.SunAngles);
    sun->color = t.Sun;
    sun->intensity = t.SunIntensity;
  }
}

}  // namespace game
