// stuntway --edit FILE --headless --input SCRIPT: scripted edits of a level file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/run_helper.h"

namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Session {
  std::filesystem::path dir, level;
  std::string original;
  explicit Session(const std::string& name) : dir(e2e::TempDir(name)), level(dir / "level_07.json") {
    std::filesystem::copy_file(e2e::SourceDir() + "/content/levels/level_07.json", level);
    original = Slurp(level);
  }
  e2e::RunResult Edit(const std::string& script) {
    std::ofstream(dir / "edits.json") << script;
    return e2e::Run("--edit " + level.string() + " --headless --input " + (dir / "edits.json").string(),
                    dir);
  }
};

TEST(Edit, AddAndTurnUndoneThenSavedLeavesTheFileByteForByte) {
  Session s("edit-undo");
  auto r = s.Edit(R"({"edits": [{"do": "add_curve"},
      {"do": "set_curve", "curve": "Bend#2", "Angles": [0, 30, 0]},
      {"do": "undo"}, {"do": "undo"}, {"do": "save"}]})");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Slurp(s.level), s.original);
  int edits = 0;
  for (const auto& e : r.events)
    if (e["type"] == "edit") {
      EXPECT_TRUE(e["ok"].get<bool>()) << e.dump();
      ++edits;
    }
  EXPECT_EQ(edits, 5);
  EXPECT_NE(r.output.find("edit 0 add_curve: "), std::string::npos) << r.output;
}

TEST(Edit, RedoAfterUndoSavesTheEditedFile) {
  Session edited("edit-plain");
  ASSERT_EQ(edited.Edit(R"([{"do": "add_curve"}, {"do": "set_curve", "curve": "Bend#2", "Angles": [0, 30, 0]},
      {"do": "save"}])").exitCode, 0);
  Session redone("edit-redo");
  auto r = redone.Edit(R"([{"do": "add_curve"}, {"do": "set_curve", "curve": "Bend#2", "Angles": [0, 30, 0]},
      {"do": "undo"}, {"do": "undo"}, {"do": "redo"}, {"do": "redo"}, {"do": "save"}])");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(Slurp(redone.level), redone.original);
  EXPECT_EQ(Slurp(redone.level), Slurp(edited.level));
}

TEST(Edit, ARefusedStepLeavesTheFileAndExitsOne) {
  Session s("edit-refused");
  auto r = s.Edit(R"([{"do": "set_curve", "curve": "Start", "Length": -5}, {"do": "save"}])");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("edit 0 set_curve: refused: set_curve Start: "), std::string::npos) << r.output;
  EXPECT_EQ(Slurp(s.level), s.original);
}

TEST(Edit, UnreadableLevelsAndScriptsEndWithOneLineAndExitTwo) {
  Session s("edit-bad");
  std::ofstream(s.dir / "broken.json") << R"({"Name": "B", "Track": {"Curves": []}})";
  auto r = e2e::Run("--edit " + (s.dir / "broken.json").string() + " --headless", s.dir, false);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("Track.Curves: a level needs at least one curve"), std::string::npos) << r.output;
  r = s.Edit(R"({"actions": [{"t": 1, "do": "click", "object": "ButtonPlay"}]})");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("not an edit script"), std::string::npos) << r.output;
  EXPECT_EQ(Slurp(s.level), s.original);
}

}  // namespace
