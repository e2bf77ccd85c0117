// stuntway --edit FILE --headless --input SCRIPT: scripted edits of a level file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/run_helper.h"

namespace {

// Reads in binary, so comparisons see the exact bytes. A file that cannot be opened gives an empty
// string, not an error.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives a test its own copy of level 7, so saves never reach the source tree, and keeps the
// starting bytes for comparison. dir must stay declared before level: members are initialised in
// that order, and level is built from dir.
struct Session {
  std::filesystem::path dir, level;
  std::string original;
  explicit Session(const std::string& name) : dir(e2e::TempDir(name)), level(dir / "level_07.json") {
    std::filesystem::copy_file(e2e::SourceDir() + "/content/levels/level_07.json", level);
    original = Slurp(level);
  }
  // Each call overwrites edits.json. The unnamed stream closes at the end of its statement, so the
  // script is fully on disk before the game starts.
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
  // Two edits and two undos cancel out, so the save must reproduce even the file's spacing and
  // number format.
  EXPECT_EQ(Slurp(s.level), s.original);
  int edits = 0;
  for (const auto& e : r.events)
    if (e["type"] == "edit") {
      EXPECT_TRUE(e["ok"].get<bool>()) << e.dump();
      ++edits;
    }
  // Undo and save report an edit event too, so five steps give five events.
  EXPECT_EQ(edits, 5);
  EXPECT_NE(r.output.find("edit 0 add_curve: "), std::string::npos) << r.output;
}

// One session makes two edits and saves; the other also undoes and redoes both before saving. The
// two files must match.
TEST(Edit, RedoAfterUndoSavesTheEditedFile) {
  Session edited("edit-plain");
  ASSERT_EQ(edited.Edit(R"([{"do": "add_curve"}, {"do": "set_curve", "curve": "Bend#2", "Angles": [0, 30, 0]},
      {"do": "save"}])").exitCode, 0);
  Session redone("edit-redo");
  auto r = redone.Edit(R"([{"do": "add_curve"}, {"do": "set_curve", "curve": "Bend#2", "Angles": [0, 30, 0]},
      {"do": "undo"}, {"do": "undo"}, {"do": "redo"}, {"do": "redo"}, {"do": "save"}])");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Without this check, edits that changed nothing would pass the comparison below.
  EXPECT_NE(Slurp(redone.level), redone.original);
  EXPECT_EQ(Slurp(redone.level), Slurp(edited.level));
}

// A refused edit exits with 1, unlike the 2 for a level that cannot be read, and the save step
// after it must not alter the file.
TEST(Edit, ARefusedStepLeavesTheFileAndExitsOne) {
  Session s("edit-refused");
  auto r = s.Edit(R"([{"do": "set_curve", "curve": "Start", "Length": -5}, {"do": "save"}])");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("edit 0 set_curve: refused: set_curve Start: "), std::string::npos) << r.output;
  EXPECT_EQ(Slurp(s.level), s.original);
}

TEST(Edit, UnreadableLevelsAndScriptsEndWithOneLineAndExitTwo) {
  Session s("edit-bad");
  // This is valid JSON with an empty curve list, so it is refused by a rule about levels and not
  // by the parser.
  std::ofstream(s.dir / "broken.json") << R"({"Name": "B", "Track": {"Curves": []}})";
  auto r = e2e::Run("--edit " + (s.dir / "broken.json").string() + " --headless", s.dir, false);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("Track.Curves: a level needs at least one curve"), std::string::npos) << r.output;
  r = e2e::Run("--edit " + (s.dir / "broken.json").string() + " --headless --screenshot " +
                   (s.dir / "shot.png").string(),
               s.dir, false);
  EXPECT_EQ(r.exitCode, 2) << "the editor view says it too";
  EXPECT_NE(r.output.find("Track.Curves: a level needs at least one curve"), std::string::npos) << r.output;
  // The level and the script each work on their own; what must be refused here is a script of
  // edits together with --screenshot.
  std::ofstream(s.dir / "edits.json") << R"([{"do": "add_curve"}])";
  r = e2e::Run("--edit " + s.level.string() + " --headless --input " + (s.dir / "edits.json").string() +
                   " --screenshot " + (s.dir / "shot.png").string(),
               s.dir, false);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("an edit script runs without the editor view"), std::string::npos) << r.output;
  EXPECT_EQ(Slurp(s.level), s.original);
}

// Timed input drives the editor view as a person would: panel buttons, keys, a drive from the
// selected curve and back, then a save; the last frame is the editor.
TEST(Edit, TimedInputDrivesTheEditorViewThroughADriveAndBack) {
  Session s("edit-view");
  // The order of frames matters: the drive lasts from the click at 12 to Escape at 60, and
  // LeftControl is held from 78 to 81 so that S at 79 counts as the save shortcut.
  std::ofstream(s.dir / "input.json") << R"({"actions": [
      {"frame": 5, "do": "key", "key": "Tab"},
      {"frame": 8, "do": "click", "object": "EditLengthPlus"},
      {"frame": 12, "do": "click", "object": "EditPlay"},
      {"frame": 60, "do": "key", "key": "Escape"},
      {"frame": 70, "do": "click", "object": "EditUndo"},
      {"frame": 74, "do": "click", "object": "EditRedo"},
      {"frame": 78, "do": "key_down", "key": "LeftControl"},
      {"frame": 79, "do": "key", "key": "S"},
      {"frame": 81, "do": "key_up", "key": "LeftControl"}]})";
  const auto shot = s.dir / "editor.png";
  auto r = e2e::Run("--edit " + s.level.string() + " --headless --input " +
                        (s.dir / "input.json").string() + " --screenshot " + shot.string() +
                        " --data-dir " + (s.dir / "data").string(),
                    s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The size limit rejects an empty or cut-off picture; file_size throws if there is no file at
  // all.
  EXPECT_TRUE(std::filesystem::file_size(shot) > 10000);
  std::vector<std::string> flow;
  for (const auto& e : r.events) {
    const std::string type = e["type"];
    // A refused edit gets a suffix, so it breaks the comparison below instead of passing as done.
    if (type == "edit") flow.push_back(e["do"].get<std::string>() + (e["ok"].get<bool>() ? "" : " refused"));
    if (type == "edit_select") flow.push_back("select " + e["curve"].get<std::string>());
    if (type == "edit_play") flow.push_back("play " + e["curve"].get<std::string>());
    if (type == "edit_back") flow.push_back("back");
  }
  // Tab gives the select, the plus button the set_curve, and EditPlay and Escape the drive and the
  // return. An extra, missing or reordered event fails the test.
  EXPECT_EQ(flow, (std::vector<std::string>{"select Straight#1", "set_curve", "play Straight#1", "back",
                                             "undo", "redo", "save"}));
  // The redo brings the length change back before the save, so the file must differ.
  EXPECT_NE(Slurp(s.level), s.original);
  EXPECT_EQ(e2e::OfType(r, "scene_loaded").back()["name"], "EditorScene");
}

}  // namespace

namespace {

// Makes one edit and never saves. The run still exits with 0 and leaves the level file alone, but
// must say where the edited version was kept.
TEST(Edit, EditsNotSavedWhenTheRunEndsAreKeptBesideTheFile) {
  Session s("edit-unsaved");
  std::ofstream(s.dir / "input.json") << R"([{"frame": 5, "do": "click", "object": "EditLengthPlus"}])";
  auto r = e2e::Run("--edit " + s.level.string() + " --headless --input " +
                        (s.dir / "input.json").string() + " --data-dir " + (s.dir / "data").string(),
                    s.dir, false);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("were not saved; they are in " + s.level.string() + ".unsaved"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(Slurp(s.level), s.original);
  const std::string kept = Slurp(s.level.string() + ".unsaved");
  EXPECT_NE(kept, s.original);
  // A missing file would read as empty and so pass the check above; finding a member name shows
  // that level data was written.
  EXPECT_NE(kept.find("\"Length\""), std::string::npos);
}

}  // namespace
