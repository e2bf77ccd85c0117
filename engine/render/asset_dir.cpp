/*
 * Picks the asset folder anew on each call and joins relative paths to it.
 */
#include "engine/render/asset_dir.h"

#include <cstdlib>

namespace eng::render {

std::string AssetDir() {
  const char* env = std::getenv("STUNTWAY_ASSET_DIR");
  // An empty variable counts as unset.
  if (env && *env) return env;
  return STUNTWAY_BUILD_ASSET_DIR;
}

std::string AssetPath(std::string_view relative) {
  std::string dir = AssetDir();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + std::string(relative);
}

}  // namespace eng::render
