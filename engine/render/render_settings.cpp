#include "engine/render/render_settings.h"

namespace eng {

RenderSettings& RenderSettings::Current() {
  static RenderSettings s;
  return s;
}

}  // namespace eng
