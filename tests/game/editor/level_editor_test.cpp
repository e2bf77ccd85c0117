// The level editor: edits rebuild the road in place, undo gives back the exact file, saving
// keeps the file's layout and never writes a bad or half file.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/json/json.h"
#include "game/level/level_file.h"
#include "game/track_mesh/racetrack_template_copy.h"
#include "tests/game/editor/editor_fixture.h"

namespace test {
namespace {

using Json = nlohmann::ordered_json;

// Runs two edits through undo, save, redo and save again, comparing whole file texts at each
// stage. Text is compared as bytes because reformatting an untouched line would already count as
// damage to the file.
TEST_F(EditorTest, AddAndTurnThenUndoBothSavesTheFileByteForByte) {
  game::LevelEditor& ed = OpenCopy(LevelPath(7));
  const std::string original = ReadText(file);
  ASSERT_EQ(ed.Text(), original);
  ASSERT_TRUE(ed.AddCurve()) << ed.Message();
  // "Bend#2" is the second curve named Bend, counted from one. The patch gives whole numbers, yet
  // the text found below has 0.0 and 30.0, so angles are written as floats whatever form the edit
  // used.
  ASSERT_TRUE(ed.SetCurve(Curve("Bend#2"), Json::parse(R"({"Angles": [0, 30, 0]})"))) << ed.Message();
  const std::string edited = ed.Text();
  // Only the turned curve's line changes and the new curve's line is added, in the same style.
  EXPECT_NE(edited.find("{\"Name\":\"Bend\",\"Length\":51.10489,\"Angles\":[0.0,30.0,0.0]},"),
            std::string::npos)
      << edited;
  // The added curve has no template or angles in the text, just its name and length. The line
  // before it has to gain a comma, since RunOff is no longer last in the array.
  EXPECT_NE(edited.find("   {\"Name\":\"RunOff\",\"Length\":60.0},\n   {\"Name\":\"Curve\",\"Length\":60.0}\n  ]"),
            std::string::npos)
      << edited;
  // Two edits give one extra line: the turned curve is rewritten on its own line, while the added
  // one gets a new line.
  EXPECT_EQ(std::count(edited.begin(), edited.end(), '\n'),
            std::count(original.begin(), original.end(), '\n') + 1);

  // One undo per edit, newest first: the turn goes back, then the added curve disappears. CanUndo
  // must then be false, so neither edit left a second step behind.
  ASSERT_TRUE(ed.Undo());
  ASSERT_TRUE(ed.Undo());
  EXPECT_FALSE(ed.CanUndo());
  EXPECT_EQ(ed.Text(), original);
  // Going back to the opened text clears the modified state without a save.
  EXPECT_FALSE(ed.Modified());
  // The scene is back too: what it describes is what the file says.
  game::LevelDesc fromFile;
  ASSERT_TRUE(game::LevelFile::Parse(original, fromFile));
  EXPECT_EQ(game::LevelFile::ToJson(ed.Describe())["Track"]["Curves"].size(),
            fromFile.Track.Curves.size());
  // The angle is compared exactly, not within a tolerance, so undo has to restore the value itself
  // and not turn the curve back by an opposite amount.
  EXPECT_EQ(ed.Curves()[5]->Angles.y, fromFile.Track.Curves[5].Settings.Angles.y);
  // Saving here happens between undo and redo on purpose: the two redos below still work, so a
  // save must not clear the edit history.
  ASSERT_TRUE(ed.Save()) << ed.Message();
  EXPECT_EQ(ReadText(file), original);

  ASSERT_TRUE(ed.Redo());
  ASSERT_TRUE(ed.Redo());
  EXPECT_FALSE(ed.CanRedo());
  EXPECT_EQ(ed.Text(), edited);
  ASSERT_TRUE(ed.Save());
  EXPECT_EQ(ReadText(file), edited);
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// Each level that exists goes through a full open, no-change edit and save. This catches a layout
// or number form in one level file that the editor would write back differently.
TEST_F(EditorTest, EveryCommittedLevelOpensAndSavesUnchanged) {
  for (int n = 1; n <= 60; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    // A gap in the numbering is skipped, not failed. The check comes before OpenCopy, so a skipped
    // number leaves no editor or engine state to tear down.
    if (!std::filesystem::exists(LevelPath(n))) continue;
    game::LevelEditor& ed = OpenCopy(LevelPath(n));
    const std::string original = ReadText(file);
    // An edit to the value the curve already has changes nothing.
    game::RacetrackCurve* first = ed.Curves().front();
    // The patch is built from the live length, so it asks for the value already there. SetCurve
    // has to report success and still record no undo step.
    Json same = {{"Length", game::RacetrackFile::FloatJson(first->Length)}};
    ASSERT_TRUE(ed.SetCurve(*first, same)) << ed.Message();
    EXPECT_FALSE(ed.CanUndo());
    ASSERT_TRUE(ed.Save()) << ed.Message();
    EXPECT_EQ(ReadText(file), original);
    // Teardown for the next level: the root pointer is dropped and the editor destroyed before the
    // engine is reset, so the editor never outlives the engine state it worked on.
    root = nullptr;
    editor.reset();
    eng::Engine::Reset();
  }
}

// The edits run one after another on the same editor, so each starts from the level the previous
// one left, and the undo walk has to pass back through all of those states.
TEST_F(EditorTest, UndoAndRedoCoverEveryKindOfEdit) {
  game::LevelEditor& ed = OpenCopy(LevelPath(7));
  const std::string original = ed.Text();
  std::string error;
  // The lambdas look up their curve or object when they are called, not when the table is built. A
  // pointer taken up front could be stale after an earlier row has rebuilt or deleted things.
  struct Row {
    const char* what;
    std::function<bool()> edit;
  } rows[] = {
      {"set every curve member",
       [&] {
         // The raw string breaks in the middle of the Widening object, which is valid because JSON
         // allows a line break between members.
         return ed.SetCurve(Curve("Start"), Json::parse(R"({"Length": 44, "Widening": {"Left": 1,
             "Right": 0.5}, "Template": "road/railed", "IsJump": false, "AlignMeshesToEnd": true})"));
       }},
      {"insert", [&] { return ed.InsertCurve(Curve("Start")); }},
      {"delete", [&] { return ed.DeleteCurve(Curve("BendExit#3")); }},
      {"circuit", [&] { return ed.CreateCircuit(); }},
      {"add object",
       [&] { return ed.AddObject(Json::parse(R"({"Type": "PlatformFast", "Distance": 90, "Speed": 14})")); }},
      {"move object",
       [&] { return ed.SetObject(*ed.FindObject("Coins2", error), Json::parse(R"({"Distance": 60, "Offset": -2})")); }},
      {"delete object", [&] { return ed.DeleteObject(*ed.FindObject("RevivePoint3", error)); }},
  };
  // texts[0] is the opened level and texts[k] the text after rows[k - 1]. With seven rows there
  // are eight texts.
  std::vector<std::string> texts{original};
  for (const Row& r : rows) {
    ASSERT_TRUE(r.edit()) << r.what << ": " << ed.Message();
    // An edit that changed nothing would add no undo step, and the walks below would then be one
    // step out.
    EXPECT_NE(ed.Text(), texts.back()) << r.what;
    texts.push_back(ed.Text());
  }
  // Starts at k = 7, where undoing rows[6] must give texts[6], and ends at k = 1 with the opened
  // text. Stopping at k > 0 keeps k - 1 from wrapping, since size_t is unsigned.
  for (size_t k = texts.size() - 1; k > 0; --k) {
    ASSERT_TRUE(ed.Undo());
    EXPECT_EQ(ed.Text(), texts[k - 1]) << "undo of " << rows[k - 1].what;
  }
  for (size_t k = 1; k < texts.size(); ++k) {
    ASSERT_TRUE(ed.Redo());
    EXPECT_EQ(ed.Text(), texts[k]) << "redo of " << rows[k - 1].what;
  }
  // The redone scene is what the text says: a fresh editor on the saved file describes it alike.
  ASSERT_TRUE(ed.Save()) << ed.Message();
  // Both descriptions pass through the same ToJson, one from the live scene and one from the saved
  // file, so a difference between them lies in the data and not in how it was written.
  const Json live = game::LevelFile::ToJson(ed.Describe());
  game::LevelDesc saved;
  ASSERT_TRUE(game::LevelFile::Parse(ReadText(file), saved));
  Json reread = game::LevelFile::ToJson(saved);
  EXPECT_EQ(live["Objects"], reread["Objects"]);
  EXPECT_EQ(live["Track"]["Curves"].size(), reread["Track"]["Curves"].size());
  EXPECT_EQ(ed.Curves()[1]->gameObject()->name, "Curve");  // inserted after Start
  // The circuit edit was undone and redone with the others, so this shows that redo restores a
  // setting of the whole track as well as its curves and objects.
  EXPECT_EQ(ed.Track()->MeshOverrun, game::RacetrackMeshOverrunOption::Loop);
}

TEST_F(EditorTest, EditsThatWouldBreakTheLevelAreRefusedAndChangeNothing) {
  game::LevelEditor& ed = OpenCopy(LevelPath(7));
  const std::string original = ed.Text();
  std::string error;
  // The reason needs to be just a part of the message, so its wording around that part may change
  // without breaking the row.
  struct Row {
    std::function<bool()> edit;
    const char* reason;
  } rows[] = {
      {[&] { return ed.SetCurve(Curve("Start"), Json::parse(R"({"Length": -3})")); }, "Length: must not be negative"},
      {[&] { return ed.SetCurve(Curve("Start"), Json::parse(R"({"Lenght": 3})")); }, "Lenght: unknown member"},
      {[&] { return ed.SetCurve(Curve("Start"), Json::parse(R"({"Angles": [1, 2]})")); }, "Angles: expected an array of three numbers"},
      {[&] { return ed.DeleteObject(*ed.FindObject("Finish1", error)); }, "exactly one Finish (found 0)"},
      {[&] { return ed.AddObject(Json::parse(R"({"Type": "Spring", "Distance": 3})")); }, "unknown object type \"Spring\""},
      {[&] { return ed.SetObject(*ed.FindObject("Coins1", error), Json::parse(R"({"Count": 0})")); }, "Count: must be within 1..200"},
  };
  // A refused edit leaves the text as opened and adds no undo step, so the rows do not affect each
  // other and every one starts from the same level.
  for (const Row& r : rows) {
    EXPECT_FALSE(r.edit());
    EXPECT_NE(ed.Message().find(r.reason), std::string::npos) << ed.Message();
    EXPECT_EQ(ed.Text(), original);
    EXPECT_FALSE(ed.CanUndo());
  }
  // Deleting every curve but one is fine; the last one is refused and comes back.
  while (ed.Curves().size() > 1) ASSERT_TRUE(ed.DeleteCurve(*ed.Curves().back())) << ed.Message();
  // The loop removes curves from the back, so the survivor is the first one, Start. It has to be
  // in the list again after the refusal, with its name intact.
  EXPECT_FALSE(ed.DeleteCurve(*ed.Curves().front()));
  EXPECT_NE(ed.Message().find("at least one curve"), std::string::npos) << ed.Message();
  EXPECT_EQ(ed.Curves().size(), 1u);
  EXPECT_EQ(ed.Curves().front()->gameObject()->name, "Start");
}

TEST_F(EditorTest, CurvesAreFoundByNameAndOccurrence) {
  game::LevelEditor& ed = OpenCopy(LevelPath(7));
  std::string error;
  // A bare name shared by several curves is an error, not a silent choice of the first. Level 7
  // has five Bends, so #1 to #5 are valid and #6 finds nothing.
  EXPECT_EQ(ed.FindCurve("Bend", error), nullptr);
  EXPECT_NE(error.find("used by 5 curves: say \"Bend#1\" to \"Bend#5\""), std::string::npos) << error;
  EXPECT_EQ(ed.FindCurve("Bend#6", error), nullptr);
  EXPECT_EQ(ed.FindCurve("Loop", error), nullptr);
  EXPECT_EQ(error, "no curve is named \"Loop\"");
  game::RacetrackCurve* c = ed.FindCurve("Bend#2", error);
  ASSERT_TRUE(c);
  // CurveName gives back a name that FindCurve accepts: with its number when the name is shared,
  // and bare when just one curve has it.
  EXPECT_EQ(ed.CurveName(*c), "Bend#2");
  EXPECT_EQ(ed.CurveName(Curve("Start")), "Start");
}

TEST_F(EditorTest, ObjectsFollowTheRoadWhenACurveChanges) {
  game::LevelEditor& ed = OpenCopy(LevelPath(7));
  std::string error;
  // This pointer is used after the edit and again after the undo, so both must move the existing
  // object and not replace it with a new one.
  game::LevelEditObject* finish = ed.FindObject("Finish1", error);
  ASSERT_TRUE(finish) << error;
  const eng::Vector3 before = finish->transform()->position();
  // Turning the first Bend swings the road after it, and the Finish with it, although no edit
  // names the Finish.
  ASSERT_TRUE(ed.SetCurve(Curve("Bend#1"), Json::parse(R"({"Angles": [0, -40, 0]})")));
  EXPECT_GT(eng::Distance(finish->transform()->position(), before), 10.0f);
  ASSERT_TRUE(ed.Undo());
  // Undo brings the position back within a small tolerance, unlike the file text, which has to
  // match exactly.
  EXPECT_LT(eng::Distance(finish->transform()->position(), before), 1e-3f);
}

/// A long level: `n` curves, straights and gentle bends.
std::string LongLevel(int n) {
  std::string curves;
  for (int i = 0; i < n; ++i) {
    if (i) curves += ",\n   ";
    // Even positions are 20 long straights and odd ones 30 long bends of 15 degrees. Just the
    // first curve names a template; the others leave it out.
    curves += i % 2 ? R"({"Name":"Bend","Length":30.0,"Angles":[0.0,15.0,0.0]})"
                    : R"({"Name":"Straight","Length":20.0)" +
                          std::string(i == 0 ? R"(,"Template":"road/asphalt"})" : "}");
  }
  // The Finish at 1400 needs a road at least that long. Each pair of curves adds 50, so n = 60
  // gives 1500, while an n below 56 would leave the Finish past the end.
  return "{\n \"Name\": \"Long\",\n \"Track\": {\n  \"Curves\": [\n   " + curves +
         "\n  ]\n },\n \"Objects\": [\n  {\"Type\":\"Finish\",\"Distance\":1400.0}\n ]\n}\n";
}

TEST_F(EditorTest, AnEditOfOneCurveRebuildsOnlyTheCopiesItTouches) {
  game::LevelEditor& ed = OpenText(LongLevel(60));
  ASSERT_EQ(ed.Curves().size(), 60u);
  auto copiesOn = [](const game::RacetrackCurve* c) {
    return c->gameObject()->GetComponentsInChildren<game::RacetrackTemplateCopy>().size();
  };
  size_t total = 0;
  for (game::RacetrackCurve* c : ed.Curves()) total += copiesOn(c);
  // Bends sit at odd indexes, so the fifteenth is at index 29 of 60. It has neighbours on both
  // sides, which the limit of two extra copies below depends on.
  game::RacetrackCurve& bend = Curve("Bend#15");
  const size_t touched = copiesOn(&bend);
  // With no copies on the curve the limit below would say nothing about the curve's own part of
  // the road.
  ASSERT_GT(touched, 0u);
  ASSERT_TRUE(ed.SetCurve(bend, Json::parse(R"({"Angles": [0, 25, 0]})"))) << ed.Message();
  const auto n = ed.Counts();
  EXPECT_GT(n.Created, 0);
  // The curve's own copies and at most the one reaching into it from before and after.
  EXPECT_LE(static_cast<size_t>(n.Created), touched + 2) << ed.Message();
  // The total was taken before the edit. Each of those copies must be accounted for as created,
  // kept or just respaced, so changing the angle neither loses nor adds one.
  EXPECT_EQ(static_cast<size_t>(n.Created + n.Kept + n.SpacedOnly), total) << ed.Message();
  EXPECT_EQ(ed.Message().find("refused"), std::string::npos);
}

}  // namespace
}  // namespace test
