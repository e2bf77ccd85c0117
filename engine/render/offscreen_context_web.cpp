// The browser draws only into the page's canvas; headless runs are a desktop thing.
#include "engine/render/offscreen_context.h"

namespace eng::render {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
  error = "offscreen rendering is not available in the browser";
  return nullptr;
}

OffscreenContext::~OffscreenContext() = default;

std::string OffscreenContext::rendererName() const { return {}; }

}  // namespace eng::render
