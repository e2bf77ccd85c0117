// Where the generated assets (models, textures, sprite atlases, the font) are found.
#pragma once

#include <string>
#include <string_view>

namespace eng::render {

/// $STUNTWAY_ASSET_DIR when set, else the assets folder of the build tree.
std::string AssetDir();
/// AssetDir() + "/" + relative.
std::string AssetPath(std::string_view relative);

}  // namespace eng::render
