#include "engine/render/render_quality.h"

namespace eng::render {

const QualityProfile& ProfileOf(RenderQuality quality) {
  static const QualityProfile high{2048, 4, 1.0f, 4, 100, false};
  // A quarter of the shadow texels, one (bilinear) shadow tap, lighting at the vertices, no
  // multisampling, 36% of the pixels.
  static const QualityProfile low{1024, 1, 0.6f, 0, 60, true};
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
