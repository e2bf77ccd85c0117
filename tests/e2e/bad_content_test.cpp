// Broken files in the content or asset folders: each row breaks one thing in a copy of both,
// starts level 2 headless on the autopilot and expects one clear line naming the file, no
// crash, and a road the car drives along, picking up coins (the next level where the wanted
// one cannot be played). Where no level is left, the run stops with exit 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/e2e/run_helper.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

void Replace(const fs::path& p, const std::string& from, const std::string& to) {
  std::string text = ReadFile(p);
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << p;
  WriteFile(p, text.replace(at, from.size(), to));
}

struct Row {
  const char* name;
  std::function<void(const fs::path& content, const fs::path& assets)> breakIt;
  const char* file;    // the file the log line must name, relative to the copy
  const char* reason;  // and a part of that line
  int level;           // the level that is played
  bool once = true;    // false: one line for each of several users of the file
  const char* also = "";  // a part of some other line (the missing name)
  int exitCode = 0;       // 2: not one level is left to play
};

TEST(BadContent, EachBrokenFileIsNamedOnceAndSomethingPlayableFollows) {
  const Row rows[] = {
      {"missing level file",
       [](const fs::path& c, const fs::path&) { fs::remove(c / "levels/level_02.json"); },
       "levels/level_02.json", "cannot be played", 3},
      {"road without a template",
       [](const fs::path& c, const fs::path&) {
         Replace(c / "levels/level_02.json", "\"Template\":\"road/", "\"Template\":\"road/none_");
       },
       "levels/level_02.json", "cannot be played", 3, true, "names the template 'road/none_wide'"},
      {"car without wheels",
       [](const fs::path& c, const fs::path&) {
         std::string text = ReadFile(c / "cars/car_0.json");
         const auto from = text.find("\"Wheels\"");
         const auto to = text.find('}', from);
         WriteFile(c / "cars/car_0.json", text.erase(from, to - from + 2));
       },
       "cars/car_0.json", "no Wheels given; the defaults are used", 2},
      {"corrupt car model",
       [](const fs::path&, const fs::path& a) { WriteFile(a / "cars/car_0.glb", "glTF not really"); },
       "cars/car_0.glb", "drawn as boxes", 2},
      {"corrupt road model",
       [](const fs::path&, const fs::path& a) {
         for (const char* road : {"road", "road_wide", "road_narrow"})
           WriteFile(a / "road" / (std::string(road) + ".glb"), "\x89garbage");
       },
       "road/road.glb", "is empty", 0, false, "no level can be played", 2},
      {"corrupt texture",
       [](const fs::path&, const fs::path& a) {
         for (const auto& e : fs::directory_iterator(a / "textures"))
           if (e.path().extension() == ".png") WriteFile(e.path(), "\x89PNG\r\n\x1a\nbroken");
       },
       "textures/", "not a readable PNG", 2, false},
      {"missing sound",
       [](const fs::path&, const fs::path& a) { fs::remove(a / "sounds/sfx_coin_pick.wav"); },
       "sounds/sfx_coin_pick.wav", "not loaded", 2},
  };
  const fs::path root = e2e::TempDir("bad-content");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string folder = row.name;
    std::replace(folder.begin(), folder.end(), ' ', '-');
    const fs::path dir = root / folder;
    const fs::path content = dir / "content", assets = dir / "assets";
    fs::create_directories(dir);
    fs::copy(e2e::SourceDir() + "/content", content, fs::copy_options::recursive);
    fs::copy(e2e::BuildDir() + "/assets", assets, fs::copy_options::recursive);
    row.breakIt(content, assets);

    auto r = e2e::Run("--headless --autopilot --level 2 --seconds 3 --data-dir " + (dir / "data").string(),
                      dir, true,
                      "STUNTWAY_CONTENT_DIR=" + content.string() + " STUNTWAY_ASSET_DIR=" + assets.string() + " ");
    EXPECT_EQ(r.exitCode, row.exitCode) << r.output;

    // One clear line names the broken file (a texture row may name each texture once).
    const std::string file = ((std::string(row.file).starts_with("levels") ||
                               std::string(row.file).starts_with("cars/car_0.json"))
                                  ? content
                                  : assets)
                                 .string() +
                             "/" + row.file;
    int naming = 0;
    std::string lines;
    for (const auto& e : e2e::OfType(r, "log")) {
      const std::string msg = e.value("msg", "");
      if (msg.find(file) == std::string::npos) continue;
      ++naming;
      lines += msg + "\n";
      EXPECT_NE(msg.find(row.reason), std::string::npos) << msg;
    }
    EXPECT_GE(naming, 1) << "no line names " << file << "\n" << r.output;
    if (row.once) {
      EXPECT_EQ(naming, 1) << lines;
    }
    if (*row.also) {
      EXPECT_NE(r.output.find(row.also), std::string::npos) << r.output;
    }

    if (row.exitCode != 0) continue;

    // Something playable follows: the level starts and the car drives along its road.
    bool started = false;
    for (const auto& e : e2e::OfType(r, "level"))
      if (e["what"] == "start" && e.value("level", 0) == row.level) started = true;
    EXPECT_TRUE(started) << r.output;
    EXPECT_FALSE(e2e::OfType(r, "car_spawned").empty()) << r.output;
    EXPECT_FALSE(e2e::OfType(r, "gold").empty()) << "no coin picked up on the road\n" << r.output;
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

// With no level file at all nothing can be played: exit 2 and one line naming the folder.
TEST(BadContent, NoLevelFileAtAllStopsTheRunWithOneLine) {
  const fs::path dir = e2e::TempDir("no-levels");
  const fs::path content = dir / "content";
  fs::copy(e2e::SourceDir() + "/content", content, fs::copy_options::recursive);
  for (const auto& e : fs::directory_iterator(content / "levels"))
    if (e.path().extension() == ".json") fs::remove(e.path());
  auto r = e2e::Run("--headless --level 2 --seconds 3 --data-dir " + (dir / "data").string(), dir,
                    false, "STUNTWAY_CONTENT_DIR=" + content.string() + " ");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  EXPECT_NE(r.output.find((content / "levels").string() + ": no level files"), std::string::npos)
      << r.output;
  fs::remove_all(dir);
}

}  // namespace
