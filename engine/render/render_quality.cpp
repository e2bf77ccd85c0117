#include "engine/render/render_quality.h"

namespace eng::render {

const QualityProfile& ProfileOf(RenderQuality quality) {
  static const QualityProfile high{2048, 9, 1.0f, 4, 100};
  // A quarter of the shadow texels, 4 shadow taps, no multisampling, 36% of the pixels.
  static const QualityProfile low{1024, 4, 0.6f, 0, 60};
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
