/*
 * Turns a finished web request into a texture, checking the transfer, then the claimed size, then
 * the decoded pixels. DownloadTexture only sends the request; the decoding happens inside its
 * completion callback.
 */
#include "engine/net/texture_download.h"

#include <utility>

#include "engine/render/image_io.h"

namespace eng::net {

std::shared_ptr<Texture2D> TextureFromResponse(const Response& response, std::string& error) {
  if (!response.Ok()) {
    error = "texture download " + response.Describe();
    return nullptr;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.body.data());
  int w = 0, h = 0;
  // The size is checked before decoding allocates the pixels. The product is widened because 65536
  // x 65536 does not fit in 32 bits. An unreadable size goes on to DecodeImage, which supplies the
  // reason.
  if (render::PeekImageSize(bytes, response.body.size(), w, h) && static_cast<long long>(w) * h > kMaxDownloadPixels) {
    error = "texture download " + response.url + ": image of " + std::to_string(w) + "x" + std::to_string(h) +
            " pixels is too large";
    return nullptr;
  }
  render::Image image;
  std::string why;
  if (!render::DecodeImage(bytes, response.body.size(), image, why)) {
    error = "texture download " + response.url + ": " + why;
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>(image.width, image.height, std::move(image.rgba));
  texture->name = response.url;
  return texture;
}

RequestId DownloadTexture(const std::string& url, TextureCallback done) {
  Request request;
  request.url = url;
  return Send(request, [done = std::move(done)](const Response& response) {
    if (!done) return;
    std::string error;
    std::shared_ptr<Texture2D> texture = TextureFromResponse(response, error);
    done(std::move(texture), error);
  });
}

}  // namespace eng::net
