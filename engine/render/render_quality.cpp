#include "engine/render/render_quality.h"

namespace eng::render {

const QualityProfile& ProfileOf(RenderQuality quality) {
  // One shadow tap: the map's compare filter weighs 2x2 texels, and at 2048 texels its edge
  // is as soft as the four taps were, at a third of their cost.
  static const QualityProfile high{2048, 1, 1.0f, 4, 100, false};
  // A quarter of the shadow texels, lighting at the vertices, no multisampling, a quarter of
  // the pixels.
  static const QualityProfile low{1024, 1, 0.6f, 0, 50, true};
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
