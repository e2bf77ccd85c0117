// A fresh world with the road templates registered and a scratch folder for level files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "game/editor/level_editor.h"
#include "game/level/level_object_types.h"
#include "game/track_mesh/racetrack_template_file.h"
#include "tests/support/fresh_test.h"
#include "tests/support/source_dir.h"

namespace test {

// Base of the editor tests. The templates and object types are registered before a level is
// opened. The Open helpers then set file, root and editor, which Curve and the tests rely on.
class EditorTest : public FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    eng::Log::SetEcho(false);
    game::RacetrackTemplateFile::RegisterAll(eng::ContentPath("templates"));
    game::LevelObjectTypes::Register();
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() /
          ("stuntway_editor_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by an earlier run that broke off may still be
    // there.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // The editor goes first, while the world that holds its root object still exists.
    editor.reset();
    std::filesystem::remove_all(dir);
    FreshTest::TearDown();
  }

  static std::string ReadText(const std::filesystem::path& p) {
    // Binary mode leaves line ends untouched, so texts can be compared byte by byte.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string LevelPath(int n) {
    char number[16];
    // Pads to two digits, so 7 becomes level_07.
    std::snprintf(number, sizeof number, "%02d", n);
    return SourceDir() + "/content/levels/level_" + number + ".json";
  }
  /// A copy of `source` in the scratch folder, opened in a fresh editor.
  game::LevelEditor& OpenCopy(const std::string& source) {
    file = dir / std::filesystem::path(source).filename();
    std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing);
    return OpenFile(file.string());
  }
  game::LevelEditor& OpenText(const std::string& text) {
    file = dir / "level.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // OpenFile reads it.
    std::ofstream(file, std::ios::binary) << text;
    return OpenFile(file.string());
  }
  game::LevelEditor& OpenFile(const std::string& path) {
    // Opening again destroys the previous editor, so references to it or to its curves must not be
    // kept.
    editor = std::make_unique<game::LevelEditor>();
    root = eng::GameObject::Create("Level");
    std::string error;
    // An ASSERT cannot be used in a function that returns a value, so a failed open is recorded
    // and the test goes on.
    EXPECT_TRUE(editor->Open(path, *root, error)) << error;
    return *editor;
  }
  game::RacetrackCurve& Curve(const std::string& name) {
    std::string error;
    game::RacetrackCurve* c = editor->FindCurve(name, error);
    EXPECT_TRUE(c) << error;
    return *c;
  }

  std::filesystem::path dir, file;
  std::unique_ptr<game::LevelEditor> editor;
  // Not owned: the object belongs to the game world.
  eng::GameObject* root = nullptr;
};

}  // namespace test
