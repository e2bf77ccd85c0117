// Downloads an image into a texture.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace game {

class DownloadTextureCustom {
 public:
  /// GETs `url` and calls `callback` (may be empty) on the main thread with a texture of the
  /// image's size; when the download fails or is not an image, with an empty 4x4 texture and
  /// one warning saying why.
  static void Download(const std::string& url, std::function<void(std::shared_ptr<eng::Texture2D>)> callback);
};

}  // namespace game
