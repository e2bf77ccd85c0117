// Edit scripts: their errors, and a scripted session that ends where the file started.
#include "game/editor/edit_script.h"
#include "tests/game/editor/editor_fixture.h"

namespace test {
namespace {

TEST(EditScriptTest, BadScriptsNameTheStepAndTheReason) {
  // The second row passes a bare array without the "edits" member. It is accepted as a script, and
  // its steps are still reported as edits[0] and so on.
  struct Row {
    const char* text;
    const char* error;
  } rows[] = {
      {R"({"edits": [{"do": "spin"}]})", "s.json: edits[0].do: unknown edit \"spin\" (expected one of set_curve,"},
      {R"([{"do": "set_curve", "Length": 3}])", "s.json: edits[0].curve: set_curve needs \"curve\" (a name)"},
      {R"({"edits": [{"do": "undo"}, 3]})", "s.json: edits[1]: expected an object with \"do\""},
      {R"({"steps": []})", "s.json: steps: unknown member (expected \"edits\")"},
      {R"({"edits": {}})", "s.json: edits: expected an array of edits"},
      {R"({"edits": [)", "s.json: "},
  };
  for (const Row& r : rows) {
    game::EditScript s;
    std::string error;
    EXPECT_FALSE(game::EditScript::Parse(r.text, "s.json", s, error)) << r.text;
    // Only the start of the message is compared. The list of known edits and the JSON parser's own
    // wording can change without breaking the rows.
    EXPECT_EQ(error.rfind(r.error, 0), 0u) << error;
  }
  EXPECT_TRUE(game::EditScript::LooksLikeEditScript(R"([{"do": "undo"}])"));
  // A "do" member alone is not enough to be taken for an edit script, as a list of "actions" has
  // it too.
  EXPECT_FALSE(game::EditScript::LooksLikeEditScript(R"({"actions": [{"t": 1, "do": "click"}]})"));
}

TEST_F(EditorTest, AScriptedSessionReportsEachStepAndGoesOnAfterARefusal) {
  // The script ends with a save, so it works on a copy in the scratch folder.
  game::LevelEditor& ed = OpenCopy(LevelPath(7));
  const std::string original = ReadText(file);
  game::EditScript s;
  std::string error;
  // Two undos take back the two edits that succeeded. The refused step between them leaves nothing
  // to undo, or the saved file would differ from the original.
  ASSERT_TRUE(game::EditScript::Parse(R"({"edits": [
      {"do": "add_curve"},
      {"do": "set_curve", "curve": "Bend#2", "Angles": [0, 30, 0], "comment": "sharper"},
      {"do": "set_curve", "curve": "Nowhere", "Length": 3},
      {"do": "undo"}, {"do": "undo"},
      {"do": "save"}]})",
                                      "s.json", s, error))
      << error;
  std::vector<std::string> lines;
  // The result is false because one step was refused, yet the callback still runs for all six.
  EXPECT_FALSE(game::RunEditScript(s, ed, [&](int, const game::EditScriptStep&,
                                             const game::EditStepResult& r) { lines.push_back(r.Line); }));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].rfind("edit 0 add_curve: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("template copies created"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[2], "edit 2 set_curve: refused: no curve is named \"Nowhere\"");
  EXPECT_EQ(lines[5], "edit 5 save: saved " + file.string());
  EXPECT_EQ(ReadText(file), original);
}

}  // namespace
}  // namespace test
