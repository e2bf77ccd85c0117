// How much the renderer spends on a frame: "high" for desktops and strong phones, "low" for
// weak phones (smaller shadow map, one-tap shadows, the highlight at the vertices, no
// multisampling, a smaller scene).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng::render {

enum class RenderQuality { Low, High };

struct QualityProfile {
  int shadowMapSize;          // texels per side of the sun's shadow map
  int softShadowTaps;         // shadow-map taps of a soft light: 1, 4 or 9 (hard lights take 1)
  float shadowDistanceScale;  // of RenderSettings::shadowDistance: fewer casters, sharper texels
  int msaaSamples;            // 0: no multisampling; a software rasteriser takes none
  int renderScale;            // percent of the output the scene starts at
  bool perPixelSpecular;      // the highlight per pixel, or at the vertices
  bool blendMipLevels;        // trilinear textures; else one bilinear level (half the fetches)
};

const QualityProfile& ProfileOf(RenderQuality quality);
/// "low" or "high".
const char* QualityName(RenderQuality quality);
/// "low" or "high"; nothing for any other text.
std::optional<RenderQuality> ParseQuality(std::string_view text);

/// The scene's share of the output, in percent of each side.
constexpr int kMinRenderScale = 50;
constexpr int kMaxRenderScale = 100;

}  // namespace eng::render
