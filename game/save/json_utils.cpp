#include "game/save/json_utils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace game {

namespace {
std::string& Root() {
  static std::string root = "content";
  return root;
}
}  // namespace

const std::string& JsonUtils::TextRoot() {
  return Root();
}

void JsonUtils::SetTextRoot(std::string dir) {
  Root() = std::move(dir);
}

std::optional<std::string> JsonUtils::ParserContentDataToText(const std::string& txtFile) {
  namespace fs = std::filesystem;
  for (const char* extension : {"", ".json", ".txt"}) {
    fs::path path = fs::path(Root()) / (txtFile + extension);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    if (in.bad() || !in.is_open()) {
      eng::Log::Error("text resource " + path.string() + " cannot be read");
      return std::nullopt;
    }
    return text;
  }
  eng::Log::Error("text resource \"" + txtFile + "\" not found under " + Root() +
                  " (tried no extension, .json and .txt)");
  return std::nullopt;
}

}  // namespace game
