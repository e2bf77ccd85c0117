// Where the game finds its files: the text content (levels, cars, templates, settings) and the
// generated assets (models, textures, sprites, sounds, the font). Each is an environment
// variable when set, else the folder this build was made with.
#pragma once

#include <string>
#include <string_view>

namespace eng {

/// $STUNTWAY_CONTENT_DIR when set, else the source tree's content folder.
std::string ContentDir();
/// $STUNTWAY_ASSET_DIR when set, else the build tree's assets folder.
std::string AssetDir();
/// ContentDir() + "/" + relative.
std::string ContentPath(std::string_view relative);
/// AssetDir() + "/" + relative.
std::string AssetPath(std::string_view relative);

}  // namespace eng
