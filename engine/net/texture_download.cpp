#include "engine/net/texture_download.h"

#include <utility>

#include "engine/render/image_io.h"

namespace eng::net {

namespace {
// A few hundred bytes of PNG can claim gigabytes of pixels: refuse those before decoding.
constexpr long long kMaxPixels = 4096LL * 4096LL;
}  // namespace

RequestId DownloadTexture(const std::string& url, TextureCallback done) {
  Request request;
  request.url = url;
  return Send(request, [done = std::move(done)](const Response& response) {
    if (!done) return;
    if (!response.Ok()) {
      done(nullptr, "texture download " + response.Describe());
      return;
    }
    render::Image image;
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.body.data());
    int w = 0, h = 0;
    if (render::PeekImageSize(bytes, response.body.size(), w, h) && static_cast<long long>(w) * h > kMaxPixels) {
      done(nullptr, "texture download " + response.url + ": image of " + std::to_string(w) + "x" +
                        std::to_string(h) + " pixels is too large");
      return;
    }
    if (!render::DecodeImage(bytes, response.body.size(), image, error)) {
      done(nullptr, "texture download " + response.url + ": " + error);
      return;
    }
    auto texture = std::make_shared<Texture2D>(image.width, image.height, std::move(image.rgba));
    texture->name = response.url;
    done(std::move(texture), {});
  });
}

}  // namespace eng::net
