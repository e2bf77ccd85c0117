/*
 * Finds a text resource under the content directory by trying name endings in order and returns
 * its whole content.
 */
#include "game/save/json_utils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/paths.h"

namespace game {

std::optional<std::string> JsonUtils::ParserContentDataToText(const std::string& txtFile) {
  namespace fs = std::filesystem;
  const std::string root = eng::ContentDir();
  // The exact name is tried first, so it wins over a file with an added extension.
  for (const char* extension : {"", ".json", ".txt"}) {
    fs::path path = fs::path(root) / (txtFile + extension);
    // With an error code, a failed file check skips the candidate instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    // A file that exists but cannot be read ends the search; the remaining extensions are not
    // tried.
    if (in.bad() || !in.is_open()) {
      eng::Log::Error("text resource " + path.string() + " cannot be read");
      return std::nullopt;
    }
    return text;
  }
  eng::Log::Error("text resource \"" + txtFile + "\" not found under " + root +
                  " (tried no extension, .json and .txt)");
  return std::nullopt;
}

}  // namespace game
