/*
 * Passes image downloads to the engine's network layer and replaces a null result with a small
 * texture, so the callback can use what it receives without a null check.
 */
#include "game/ads/download_texture_custom.h"

#include "engine/core/log.h"
#include "engine/net/texture_download.h"

namespace game {

void DownloadTextureCustom::Download(const std::string& url,
                                     std::function<void(std::shared_ptr<eng::Texture2D>)> callback) {
  eng::net::DownloadTexture(url, [callback = std::move(callback)](std::shared_ptr<eng::Texture2D> texture,
                                                                  const std::string& error) {
    if (!texture) {
      eng::Log::Warning(error);
      texture = std::make_shared<eng::Texture2D>(4, 4, eng::Color(0, 0, 0, 0));
    }
    if (callback) callback(std::move(texture));
  });
}

}  // namespace game
