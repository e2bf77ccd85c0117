// Level files, the templates built from them, and the level flow's answer to a bad one.
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "game/flow/game_manager.h"
#include "game/level/coin.h"
#include "game/level/level_builder.h"
#include "game/level/level_file.h"
#include "game/level/level_manager.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_host_services.h"
#include "game/track/racetrack_progress_tracker.h"
#include "game/track/racetrack_surface.h"
#include "tests/game/game_fixture.h"

namespace test {
namespace {

using game::LevelDesc;
using game::LevelFile;
using game::LevelFileError;

// The smallest track the parser accepts here: one curve 100 long, which leaves room for a Finish
// at 90.
constexpr const char* kTrack = R"("Track": {"Curves": [{"Length": 100, "Template": "road/plain"}]})";

// Splices the pieces into one JSON object by plain joining. The extra members go before the track,
// so they must end with their own comma, as in "Gold": "lots", while the objects are a
// comma-separated list without one at the end.
std::string Level(const std::string& objects, const std::string& extra = "") {
  return std::string(R"({"Name": "T", )") + extra + kTrack + R"(, "Objects": [)" + objects +
         "]}";
}

// Each row breaks one rule and expects the exact path of the member at fault, with indexes from
// zero, so Size[1] is the second number of Size. The reason is matched as a part of the text,
// which leaves its full wording free.
TEST(LevelFileTest, BadFilesNameTheMemberAndTheReason) {
  // A valid Finish goes into the rows that test something else, since a level without exactly one
  // is refused for that alone. It comes after the bad object, which keeps that object at index 0.
  const std::string finish = R"({"Type": "Finish", "Distance": 90})";
  struct Row {
    std::string text, member, reason;
  } rows[] = {
      {R"({"Name": "T", "Objects": []})", "Track", "is missing"},
      {Level(finish, R"("Gold": "lots", )"), "Gold", "expected a whole number"},
      {Level(finish, R"("Colour": 3, )"), "Colour", "unknown member"},
      {Level(R"({"Type": "Spring", "Distance": 3}, )" + finish), "Objects[0].Type",
       "unknown object type \"Spring\""},
      {Level(R"({"Type": "PlatformFast", "Speed": "fast"}, )" + finish), "Objects[0].Speed",
       "expected a number"},
      {Level(R"({"Type": "RevivePoint", "Force": 3}, )" + finish), "Objects[0].Force",
       "unknown member for RevivePoint"},
      {Level(R"({"Type": "Coins", "Count": 0}, )" + finish), "Objects[0].Count", "within 1..200"},
      {Level(R"({"Type": "Obs", "Size": [1, 0, 1]}, )" + finish), "Objects[0].Size[1]",
       "within 0.05..100"},
      {Level(R"({"Type": "RacetrackSpaced", "Distance": 3}, )" + finish), "Objects[0].Type",
       "\"RacetrackSpaced\" cannot be placed by distance along the road: it is a component of "
       "road templates"},
      {Level(R"({"Type": "AreaDeath", "Distance": 3}, )" + finish), "Objects[0].Type",
       "\"AreaDeath\" cannot be placed by distance along the road: death areas are not listed"},
      {Level(""), "Objects", "exactly one Finish (found 0)"},
      {Level(finish + ", " + finish), "Objects", "exactly one Finish (found 2)"},
      {R"({"Name": "T", "Track": {"Curves": [{"Length": -4}]}, "Objects": []})",
       "Track.Curves[0].Length", "must not be negative"},
      {R"({"Name": "T", "Track": {"Curves": []}})", "Track.Curves", "at least one curve"},
      {R"({"Name": "T", )", "", "unexpected end of input"},
  };
  for (const Row& r : rows) {
    LevelDesc desc;
    // A marker value: if Parse wrote into the description before it found the error, this name
    // would be gone.
    desc.Name = "untouched";
    LevelFileError error;
    EXPECT_FALSE(LevelFile::Parse(r.text, desc, &error)) << r.text;
    EXPECT_EQ(error.Member, r.member) << r.text;
    EXPECT_NE(error.Reason.find(r.reason), std::string::npos) << error.Message();
    EXPECT_EQ(desc.Name, "untouched") << "a rejected file changes nothing";
  }
  LevelFileError error;
  LevelDesc desc;
  // A file that can't be opened must fail like a bad one, with its path in the message so that the
  // log tells which level it was.
  EXPECT_FALSE(LevelFile::Load("/nonexistent/level_01.json", desc, &error));
  EXPECT_NE(error.Message().find("/nonexistent/level_01.json"), std::string::npos);
}

// Reads each level, writes it out, parses that text again and compares the JSON of both
// descriptions. A member that the reader and the writer treat differently shows up as a
// difference.
TEST(LevelFileTest, TheSixtyLevelsReadAndWriteBackTheSame) {
  std::set<std::string> names;
  for (int n = 1; n <= 60; ++n) {
    const std::string path = LevelFile::PathOf(eng::ContentDir(), n);
    LevelDesc desc;
    LevelFileError error;
    ASSERT_TRUE(LevelFile::Load(path, desc, &error)) << error.Message();
    names.insert(desc.Name);
    LevelDesc again;
    ASSERT_TRUE(LevelFile::Parse(LevelFile::Write(desc), again, &error)) << error.Message();
    EXPECT_EQ(LevelFile::ToJson(again), LevelFile::ToJson(desc)) << path;
    if (n > 1) {
      // The level before was already loaded under an assertion in the last round, so its result
      // isn't checked again. Equal gold is allowed; only a drop fails.
      LevelDesc before;
      LevelFile::Load(LevelFile::PathOf(eng::ContentDir(), n - 1), before);
      EXPECT_GE(desc.Gold, before.Gold) << "gold grows with the level: " << n;
    }
  }
  // The set drops duplicates, so 60 entries after 60 files means that no name is used twice.
  EXPECT_EQ(names.size(), 60u) << "every level has its own name";
}

class LevelTemplateTest : public GameFixture {};

// Loads the built template of level 3 and reads the same level's file separately, then compares
// the two, so the expected numbers follow the file when the level is edited.
TEST_F(LevelTemplateTest, ImportBuildsTheRoadTheTrackAndTheObjectsAlongIt) {
  eng::GameObject* level = eng::Resources::Load("Level_3");
  ASSERT_TRUE(level);
  auto* manager = level->GetComponent<game::LevelManager>();
  ASSERT_TRUE(manager && manager->CarPoint.Get());
  LevelDesc desc;
  ASSERT_TRUE(LevelFile::Load(LevelFile::PathOf(eng::ContentDir(), 3), desc));
  EXPECT_EQ(manager->Gold, desc.Gold);

  auto* track = level->GetComponentInChildren<game::Racetrack>(true);
  ASSERT_TRUE(track);
  ASSERT_TRUE(track->CurveInfos.has_value());
  EXPECT_EQ(track->CurveInfos->size(), desc.Track.Curves.size());
  auto path = track->Path();
  // The spawn point and the coins stand on the road where the file puts them.
  game::RoadPose spawn = game::PoseOnRoad(*path, desc.CarDistance, desc.CarOffset, 0.05f);
  // Compared as a distance with a small tolerance, because both positions come out of
  // floating-point work along the curve.
  EXPECT_LT(eng::Distance(manager->CarPoint->position(), spawn.Position), 1e-3f);
  int coins = 0;
  // One Coins entry lays Count coins, so the expected number is the sum of the counts and not the
  // number of entries: entries of 5 and 8 would make 13.
  for (const auto& o : desc.Objects)
    if (o.Type == game::LevelObjectType::Coins) coins += o.Count;
  EXPECT_EQ(static_cast<int>(level->GetComponentsInChildren<game::Coin>(true).size()), coins);

  // The road: warped colliders tagged "Road", each piece marked with the curves it covers.
  int road = 0;
  for (auto* c : level->GetComponentsInChildren<eng::MeshCollider>(true))
    if (c->gameObject()->tag == "Road") ++road;
  EXPECT_GT(road, 0);
  EXPECT_FALSE(level->GetComponentsInChildren<game::RacetrackSurface>(true).empty());
}

// The finish, revive points and pads span the road each stretch's template lays: its width
// comes from the template, and the curve's widening moves its edges as it moves the mesh.
TEST_F(LevelTemplateTest, ObjectsAcrossTheRoadSpanTheRoadOfTheirStretch) {
  struct Case {
    const char* name;
    const char* curves;
    float width;   // of the road at the objects
    float centre;  // of the road, right of the centre line
  };
  // The objects stand at 60, 70 and 90, so the second curve decides in each case that has two. A
  // curve without a Template keeps the one before it. Widening adds to the width and moves the
  // middle: a wide road of 12 with 1 more on the left spans -7 to 6, so it is 13 wide with its
  // centre at -0.5. Narrowing the 6 of the narrow road by 1.5 on both sides would give 3, but its
  // template stops at 5.
  const Case cases[] = {
      {"narrow", R"({"Length": 100, "Template": "road/narrow"})", 6, 0},
      {"wide, one metre wider on the left",
       R"({"Length": 50, "Template": "road/wide", "Widening": {"Left": 1, "Right": 0}},
          {"Length": 50, "Widening": {"Left": 1, "Right": 0}})",
       13, -0.5f},
      {"narrow, narrowed no further than its template allows",
       R"({"Length": 50, "Template": "road/narrow", "Widening": {"Left": -1.5, "Right": -1.5}},
          {"Length": 50, "Widening": {"Left": -1.5, "Right": -1.5}})",
       5, 0},
      {"asphalt, then narrow from the second curve", R"({"Length": 20, "Template": "road/asphalt"}, {"Length": 80, "Template": "road/narrow"})", 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelDesc desc;
    const std::string text = std::string(R"({"Name": "T", "Track": {"Curves": [)") + c.curves +
                             R"(]}, "Objects": [{"Type": "RevivePoint", "Distance": 60}, )"
                             R"({"Type": "PlatformFast", "Distance": 70}, {"Type": "Finish", "Distance": 90}]})";
    LevelFileError error;
    ASSERT_TRUE(LevelFile::Parse(text, desc, &error)) << error.Message();
    eng::GameObject* root = eng::GameObject::Create("Level");
    std::string why;
    ASSERT_TRUE(game::LevelBuilder::Build(desc, 1, *root, why)) << why;
    // Takes the x size of the named object's box as its width across the road. The -1 for a
    // missing box matches no expected width, so an object that was not built fails the check too.
    auto widthOf = [&](const std::string& name) {
      for (auto* box : root->GetComponentsInChildren<eng::BoxCollider>(true))
        if (box->gameObject()->name == name) return box->size().x;
      return -1.0f;
    };
    EXPECT_NEAR(widthOf("Finish"), c.width, 1e-3f);
    EXPECT_NEAR(widthOf("RevivePoint0"), c.width, 1e-3f);
    // A pad leaves 1.2 of the road's width free and is at most 6 wide: 4.8 on a road of 6, 3.8 on
    // one of 5, and 6 on one of 13, where 11.8 would be left.
    EXPECT_NEAR(widthOf("PlatformFast0"), std::min(c.width - 1.2f, 6.0f), 1e-3f);
    auto* track = root->GetComponentInChildren<game::Racetrack>(true);
    const game::RoadPose centre = game::PoseOnRoad(*track->Path(), 90, c.centre);
    EXPECT_LT(eng::Distance(eng::GameObject::Find("Finish")->transform()->position(), centre.Position), 1e-3f);
    // The next case builds objects with the same names, and Find looks them up by name, so this
    // level must be gone before then.
    eng::DestroyImmediate(root);
  }
}

TEST_F(LevelTemplateTest, TheCarIsTrackedAlongTheRoadItDrivesOn) {
  game::GameModels::CurrentLevel = 1;
  eng::SceneManager::LoadScene(game::MainSceneName);
  // The car and its tracker need some frames on the road before the tracker's fields mean
  // anything.
  eng::Engine::RunSeconds(0.5f);
  game::Cars* car = game::GameManager::Instance()->Car.Get();
  ASSERT_TRUE(car);
  auto* tracker = car->GetComponent<game::RacetrackProgressTracker>();
  ASSERT_TRUE(tracker);
  EXPECT_TRUE(tracker->isAboveRoad) << "standing on the first curve";
  EXPECT_EQ(tracker->currentCurve, 0);
  // Far off the road, it is put back on the road once the timeout passes.
  car->transform()->SetPosition({500, 80, 500});
  // Half a second beyond the timeout leaves time for the car to be put back before its position is
  // read.
  eng::Engine::RunSeconds(tracker->OffRoadTimeout + 0.5f);
  auto* track = eng::FindObjectOfType<game::Racetrack>();
  // The respawn position is stored in the track's own space, so it is turned into a world position
  // first. The wide tolerance allows for the car moving after it was put back.
  EXPECT_LT(eng::Distance(car->transform()->position(),
                          track->transform()->TransformPoint((*track->CurveInfos)[0].RespawnPosition)),
            3.0f);
}

TEST_F(LevelTemplateTest, StartUpMakesTracksComputeTheirCurveInformation) {
  // The fixture's set-up has already registered the templates, and with them the calculator.
  // Clearing it first makes the test depend on the call below and not on that earlier one.
  game::RacetrackHostServices::SetRuntimeInfoCalculator({});
  game::RegisterTemplates();  // the game's start-up, as Boot runs it
  eng::GameObject* root = eng::GameObject::Create("Track");
  // The curve is added before the track, because the track is expected to have its curve
  // information as soon as it is added, with no frame run in between.
  root->CreateChild("Curve")->AddComponent<game::RacetrackCurve>()->Length = 30;
  auto* track = root->AddComponent<game::Racetrack>();
  ASSERT_TRUE(track->CurveInfos.has_value());
  EXPECT_EQ(track->CurveInfos->size(), 1u);
}

// Builds a content folder with just two levels, a broken 5 and a good copy of 6, asks for level 5
// and expects the game to end up on 6 with a car on its road and the cause in the log.
TEST_F(LevelTemplateTest, ABadLevelFileOffersTheNextPlayableLevel) {
  const auto dir = std::filesystem::temp_directory_path() / "stuntway-bad-level";
  // A folder left by a run that stopped halfway would make copy_file fail, since by default it
  // refuses to overwrite a file.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "levels");
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the levels are registered from the folder.
  std::ofstream(LevelFile::PathOf(dir.string(), 5))
      << R"({"Name": "Broken", "Gold": "x", "Track": {"Curves": [{"Length": 9}]}})";
  std::filesystem::copy_file(LevelFile::PathOf(eng::ContentDir(), 6), LevelFile::PathOf(dir.string(), 6));
  game::LevelBuilder::RegisterLevels(dir.string());
  std::vector<std::string> errors;
  // The sink writes into the local list by reference, so it must be removed before that list goes
  // away. Only messages of warning level and above are kept.
  const int sink = eng::Log::AddSink([&](eng::LogLevel level, const std::string& msg) {
    if (level >= eng::LogLevel::Warning) errors.push_back(msg);
  });
  game::GameModels::CurrentLevel = 5;
  eng::SceneManager::LoadScene(game::MainSceneName);
  eng::Engine::RunFrames(1);
  eng::Log::RemoveSink(sink);
  EXPECT_EQ(game::GameModels::CurrentLevel, 6);
  EXPECT_TRUE(eng::GameObject::Find("Level_6"));
  EXPECT_TRUE(game::GameManager::Instance()->Car.Get()) << "a car on the next level's road";
  bool named = false;
  // The flag stays set once a message matches, so other warnings before or after the wanted one do
  // no harm.
  for (const auto& e : errors) named = named || e.find("level_05.json: Gold: expected a whole number") != std::string::npos;
  EXPECT_TRUE(named) << "the file, member and reason are in the log";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace test
