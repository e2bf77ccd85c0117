// A downloaded image body: any bytes give a texture of the image's size within the pixel limit,
// or no texture and one line saying why.
#include <string>

#include "engine/net/texture_download.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::net::Response finished;
  finished.status = 200;
  finished.url = "https://ads.test/card.png";
  finished.body.assign(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::shared_ptr<eng::Texture2D> texture = eng::net::TextureFromResponse(finished, error);
  if (!texture) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  FUZZ_CHECK(error.empty());
  FUZZ_CHECK(texture->width() >= 1 && texture->height() >= 1);
  FUZZ_CHECK(static_cast<long long>(texture->width()) * texture->height() <= eng::net::kMaxDownloadPixels);
  FUZZ_CHECK(texture->pixels().size() == static_cast<std::size_t>(texture->width()) * texture->height() * 4);
  return 0;
}
