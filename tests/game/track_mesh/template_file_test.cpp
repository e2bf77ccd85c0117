// Template files: reading, checking and building road templates, and the content templates.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "game/track/racetrack_file.h"
#include "game/track_mesh/racetrack_template_file.h"
#include "game/track_mesh/racetrack_uv_generator.h"
#include "game/track_mesh/racetrack_widen_ranges.h"
#include "tests/game/track_mesh/track_mesh_fixture.h"
#include "tests/support/source_dir.h"

namespace test {
namespace {

using game::RacetrackTemplateDesc;

using game::RacetrackTemplateFile;

// Make takes JSON through both stages, Parse and then Build, and returns the first error from
// either. A test using it therefore need not know which stage rejects the input.
class TemplateFileTest : public TrackMeshTest {
 protected:
  /// Builds `json` as the template "inline"; empty string when it worked, else the error.
  std::string Make(const std::string& json) {
    RacetrackTemplateDesc desc;
    eng::json::Error error;
    if (!RacetrackTemplateFile::Parse(json, desc, &error)) return error.Message();
    // The builder runs later, inside Load, so it holds its own copy of desc. It has no way to
    // return an error to Make and leaves the message in the fixture's built member instead.
    eng::Resources::Register("inline", [desc, this](eng::GameObject& root) {
      eng::json::Error e;
      if (!RacetrackTemplateFile::Build(desc, root, &e)) built = e.Message();
    });
    // Clear before Load, not after: an error from an earlier Make must go, but the one this Load
    // may write has to survive.
    built.clear();
    eng::Resources::Load("inline");
    return built;
  }
  // Error of the last build of "inline", empty when it succeeded.
  std::string built;
};

TEST_F(TemplateFileTest, BuildsTheDescribedHierarchy) {
  // The box is 5 deep and centred at z = 2.5, so it runs from 0 to 5, and the root's Z scale of 2
  // makes the measured length 10. Component order matters in Road: the collider takes its mesh
  // from the MeshFilter listed before it.
  ASSERT_EQ(Make(R"({
    "Materials": {"Paint": {"Color": [1, 0, 0, 1]}},
    "Root": {"Scale": [1, 1, 2], "Components": [
        {"Type": "RacetrackMeshTemplate"},
        {"Type": "RacetrackSpacingGroup", "Index": 2, "SpacingBefore": 3, "SpacingAfter": 4},
        {"Type": "RacetrackWidenRanges", "Left": {"X0": -4, "X1": -2, "MinWidth": 1}}],
      "Children": [
        {"Name": "Road", "Components": [
          {"Type": "RacetrackContinuous", "InternalFaceZThreshold": 0.01},
          {"Type": "MeshFilter", "Box": {"Size": [8, 0.2, 5], "Center": [0, -0.1, 2.5], "Rings": 5}},
          {"Type": "MeshRenderer", "Materials": ["Paint"]},
          {"Type": "MeshCollider"},
          {"Type": "RacetrackUVGenerator", "Materials": ["Paint"], "Side": "TopAndBottom", "Scale": [2, 3]}]},
        {"Name": "Post", "Position": [5, 0, 0], "Active": false, "Components": [
          {"Type": "RacetrackSpaced", "IsVertical": true, "MaxZAngle": 20}]}]}})"),
            "");
  eng::GameObject* root = eng::Resources::Load("inline");
  auto* t = root->GetComponent<game::RacetrackMeshTemplate>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(root->GetComponent<game::RacetrackSpacingGroup>()->SpacingAfter, 4);
  EXPECT_EQ(root->GetComponent<game::RacetrackWidenRanges>()->Left.MinWidth, 1);
  eng::GameObject* road = root->transform()->Find("Road")->gameObject();
  EXPECT_FLOAT_EQ(road->GetComponent<game::RacetrackContinuous>()->InternalFaceZThreshold, 0.01f);
  auto* gen = road->GetComponent<game::RacetrackUVGenerator>();
  EXPECT_EQ(gen->Side, game::RacetrackUVGenerationSide::TopAndBottom);
  // Both components name "Paint" and must resolve to the same material, since that match is what
  // leads the generator to submesh 0.
  EXPECT_EQ(gen->Materials.at(0), road->GetComponent<eng::MeshRenderer>()->sharedMaterials.at(0));
  EXPECT_EQ(gen->SubmeshIndices(), std::vector<int>{0});
  // The collider must hold the whole mesh, at three indices to a triangle.
  EXPECT_EQ(road->GetComponent<eng::MeshCollider>()->triangleCount(),
            road->GetComponent<eng::MeshFilter>()->mesh()->indexCount() / 3);
  eng::GameObject* post = root->transform()->Find("Post")->gameObject();
  EXPECT_FALSE(post->activeSelf());
  EXPECT_TRUE(post->GetComponent<game::RacetrackSpaced>()->IsVertical);
  // Measured with the root's scale.
  EXPECT_FLOAT_EQ(game::RacetrackMeshInfoCache::Instance().GetTemplateInfo(t)->Length, 10);
}

// These mistakes are all caught by Parse, before any object exists. File paths are judged by their
// form alone here; a well-formed path to a missing file passes and fails only in Build.
TEST_F(TemplateFileTest, BadFilesSayWhereAndWhy) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"Root": {"Components": [{"Type": "Spinner"}]}})",
       "Root.Components[0].Type: unknown component \"Spinner\""},
      // Level objects are rows of the same registry, but no template component.
      {R"({"Root": {"Components": [{"Type": "Coins"}]}})",
       "Root.Components[0].Type: unknown component \"Coins\""},
      {R"({"Root": {"Components": [{"Type": "RacetrackSpaced", "MaxAngle": 3}]}})",
       "Root.Components[0].MaxAngle: unknown member (expected IsVertical, MaxZAngle, MaxXAngle, "
       "ApplyWidening)"},
      {R"({"Root": {"Children": [{"Components": [{"Type": "RacetrackSpacingGroup", "Index": 1.5}]}]}})",
       "Root.Children[0].Components[0].Index: expected a whole number"},
      {R"({"Root": {"Components": [{"Type": "Model", "File": "../../etc/passwd"}]}})",
       "Root.Components[0].File: must be a path inside the asset folder"},
      {R"({"Root": {"Components": [{"Type": "Model", "File": "/abs/road.glb"}]}})",
       "Root.Components[0].File: must be a path inside the asset folder"},
      {R"({"Root": {"Components": [{"Type": "MeshFilter"}]}})",
       "Root.Components[0].Box: is required"},
      {R"({"Root": {"Components": [{"Type": "MeshFilter", "Box": {"Size": [1, 1, 1], "Rings": 0}}]}})",
       "Root.Components[0].Box.Rings: must be at least 1"},
      {R"({"Root": {"Position": [1, 2]}})", "Root.Position: expected an array of 3 numbers"},
      {R"({"Materials": {"M": {"Texture": "../x.png"}}, "Root": {}})",
       "Materials.M.Texture: must be a path inside"},
      {R"({})", "Root: is required"},
      {R"({"Root": )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    RacetrackTemplateDesc desc;
    eng::json::Error error;
    EXPECT_FALSE(RacetrackTemplateFile::Parse(c.json, desc, &error));
    // Only a part of the message has to match, so a row may leave out the end of the text.
    EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
  }
}

// Track and template files share the reader: a number past a double or nesting deep enough to
// exhaust the stack is one error naming the file and member, never an abort.
TEST_F(TemplateFileTest, HugeNumbersAndDeepNestingAreErrorsInTrackAndTemplateFiles) {
  // Builds valid JSON 50000 objects deep, so that depth is the only thing wrong with it. The
  // closers are written over 100000 spaces reserved after the innermost {}, two characters at a
  // time from the end inwards. The last pass, i = 49999, lands right after the {}, and the string
  // never changes length.
  std::string deepChildren = R"({"Root": )";
  for (int i = 0; i < 50000; ++i) deepChildren += R"({"Children": [)";
  deepChildren += "{}" + std::string(50000 * 2, ' ');
  for (int i = 0; i < 50000; ++i) deepChildren.replace(deepChildren.size() - 2 * (i + 1), 2, "]}");
  deepChildren += "}";
  // One malformed text and the loader it goes to. The byte in a message counts from 0 and points
  // at the last character of the number: in the first row 1e999 covers bytes 23 to 27.
  struct Row {
    bool track;  // else a template
    std::string text;
    const char* message;  // part of it
  } rows[] = {
      {true, R"({"Curves": [{"Length": 1e999}]})",
       "t.json: at byte 27 (member Curves[0].Length): not valid JSON: number overflow"},
      {true, "{\"Curves\": " + std::string(50000, '[') + std::string(50000, ']') + "}",
       "(member Curves[0][0]"},
      {false, R"({"Root": {"Position": [0, -1e999, 0]}})",
       "t.json: at byte 31 (member Root.Position[1]): not valid JSON: number overflow"},
      {false, deepChildren, "nested deeper than 256 levels"},
  };
  // The process id in the folder name keeps test processes running at the same time apart. The
  // file name itself is fixed because the expected messages contain "t.json:".
  const std::string file =
      (std::filesystem::temp_directory_path() / ("t-" + std::to_string(::getpid())) / "t.json")
          .string();
  // The stream below creates a file but not its folder, so the folder has to exist first.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  for (const Row& row : rows) {
    // The deep rows are very long, so the trace shows just the first 50 characters.
    SCOPED_TRACE(row.text.substr(0, 50));
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and closed before Load opens the file.
    std::ofstream(file, std::ios::binary) << row.text;
    eng::json::Error error;
    if (row.track) {
      game::RacetrackDesc desc;
      EXPECT_FALSE(game::RacetrackFile::Load(file, desc, &error));
    } else {
      RacetrackTemplateDesc desc;
      EXPECT_FALSE(RacetrackTemplateFile::Load(file, desc, &error));
    }
    // File holds the full path as it was passed in, while the rows above check no more than its
    // last part.
    EXPECT_EQ(error.File, file);
    std::string message = error.Message();
    EXPECT_NE(message.find(row.message), std::string::npos) << message.substr(0, 300);
  }
  std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}

// A is a valid box and comes before B, whose model is missing. The build therefore fails after a
// usable sibling, which must not be left behind.
TEST_F(TemplateFileTest, AFailedBuildMakesNothing) {
  std::string error =
      Make(R"({"Root": {"Components": [{"Type": "RacetrackMeshTemplate"}], "Children": [
      {"Name": "A", "Components": [{"Type": "MeshFilter", "Box": {"Size": [1, 1, 1]}}]},
      {"Name": "B", "Components": [{"Type": "Model", "File": "road/nothing_here.glb"}]}]}})");
  // The error names the member that failed as well as the file it asked for.
  EXPECT_NE(error.find("Root.Children[1].Components[0].File"), std::string::npos) << error;
  EXPECT_NE(error.find("nothing_here.glb"), std::string::npos) << error;
  eng::GameObject* root = eng::Resources::Load("inline");
  // The root itself stays, since Resources hands it to the builder, but it must carry neither
  // children nor the template component listed for it.
  EXPECT_EQ(root->transform()->childCount(), 0);
  EXPECT_EQ(root->GetComponent<game::RacetrackMeshTemplate>(), nullptr);

  EXPECT_NE(Make(R"({"Root": {"Components": [{"Type": "MeshCollider"}]}})")
                .find("put a Model or MeshFilter before it"),
            std::string::npos);
  EXPECT_NE(Make(R"({"Root": {"Components": [{"Type": "MeshRenderer", "Materials": ["Nope"]}]}})")
                .find("no material \"Nope\""),
            std::string::npos);
}

// Runs the shipped content through the whole chain: register, load, measure, then build each
// sample track. A template that is renamed or breaks a limit shows up here.
TEST_F(TemplateFileTest, ContentTemplatesBuildTheSampleTracks) {
  const std::string content = SourceDir() + "/content";
  EXPECT_GE(RacetrackTemplateFile::RegisterAll(content + "/templates"), 6);
  // Open from here to the end, so the zero counts at the bottom cover the loading and measuring of
  // templates as well as the building of tracks.
  eng::LogCapture log;
  for (const char* name :
       {"road/asphalt", "road/plain", "road/railed", "road/walled", "road/ramp", "road/spiral", "road/loop"}) {
    SCOPED_TRACE(name);
    auto* t = eng::Resources::Load<game::RacetrackMeshTemplate>(name);
    ASSERT_NE(t, nullptr);
    auto info = game::RacetrackMeshInfoCache::Instance().GetTemplateInfo(t);
    EXPECT_TRUE(info->CanBeLaid()) << info->Problem;
    EXPECT_NEAR(info->Length, 10.0f, 1e-4f);
  }
  // Every entry of the folder is taken as a track, so a new one is tested without a change here,
  // and a file of another kind fails the Load check.
  for (const auto& entry : std::filesystem::directory_iterator(content + "/tracks")) {
    SCOPED_TRACE(entry.path().string());
    game::RacetrackDesc desc;
    eng::json::Error error;
    ASSERT_TRUE(game::RacetrackFile::Load(entry.path().string(), desc, &error)) << error.Message();
    eng::GameObject* root = eng::GameObject::Create("Track");
    game::Racetrack* track = game::RacetrackFile::Build(desc, *root);
    ASSERT_TRUE(game::RacetrackBuilder::Build(*track, false));
    // Build returning true does not show that road was laid, so the copies found under the curves
    // are counted too.
    int copies = 0;
    for (auto* c : track->Curves())
      copies += static_cast<int>(c->GetComponentsInChildren<game::RacetrackTemplateCopy>().size());
    EXPECT_GT(copies, 10);
    // Removed at once so that the next track is not built beside this one.
    eng::DestroyImmediate(root);
  }
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

// A missing folder must end in a normal return of 0 and one error naming the folder, not in an
// exception.
TEST_F(TemplateFileTest, AMissingFolderIsReported) {
  eng::LogCapture log;
  EXPECT_EQ(RacetrackTemplateFile::RegisterAll("/nonexistent/templates"), 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "/nonexistent/templates"), 1);
}

}  // namespace
}  // namespace test
