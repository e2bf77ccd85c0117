#include "engine/render/render_quality.h"

namespace eng::render {

const QualityProfile& ProfileOf(RenderQuality quality) {
  // Four shadow taps: one alone shows the map's texels as stair steps along the edge, and
  // two on a diagonal still show them doubled.
  static const QualityProfile high{2048, 4, 1.0f, 4, 100, true, true};
  // A quarter of the shadow texels, one tap, the highlight at the vertices, the nearest
  // mipmap level, no multisampling, a quarter of the pixels.
  static const QualityProfile low{1024, 1, 0.6f, 0, 50, false, false};
  return quality == RenderQuality::Low ? low : high;
}

const char* QualityName(RenderQuality quality) {
  return quality == RenderQuality::Low ? "low" : "high";
}

std::optional<RenderQuality> ParseQuality(std::string_view text) {
  if (text == "low") return RenderQuality::Low;
  if (text == "high") return RenderQuality::High;
  return std::nullopt;
}

}  // namespace eng::render
