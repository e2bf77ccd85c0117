// Downloading an image into a texture.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/net/web_request.h"
#include "engine/render/texture.h"

namespace eng::net {

/// GETs `url` and decodes the body (PNG or JPEG) into a texture of the image's size. `done`
/// runs on the main thread with the texture, or with null and one line saying why (a failed
/// transfer, an HTTP error status, a body that is not an image).
/// A few hundred bytes of PNG can claim gigabytes of pixels: larger images are refused.
inline constexpr long long kMaxDownloadPixels = 4096LL * 4096LL;

/// The texture of a finished download, or null with one line in `error` saying why.
std::shared_ptr<Texture2D> TextureFromResponse(const Response& response, std::string& error);

using TextureCallback = std::function<void(std::shared_ptr<Texture2D> texture, const std::string& error)>;
RequestId DownloadTexture(const std::string& url, TextureCallback done);

}  // namespace eng::net
