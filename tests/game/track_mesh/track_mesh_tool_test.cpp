// The track tool's dump plan and build commands.
#include "tools/track_tool/track_mesh_tool.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/track/racetrack_file.h"
#include "tests/game/track_mesh/track_mesh_fixture.h"
#include "tests/support/source_dir.h"

namespace test {
namespace {

// Runs the track mesh tool in process and checks what it prints. Tool passes an argument list to
// RunTrackMeshTool with string streams for output and errors, and hands back the exit code with
// both texts. The tests parse successful output as JSON and compare it with the track files under
// content/tracks. For updates, EditedHairpin writes a changed copy of the hairpin track, which the
// build command then takes as its --update-after file.
std::string TrackFile(const char* name) {
  return SourceDir() + "/content/tracks/" + name;
}

struct ToolRun {
  int code;
  std::string out, err;
};

class TrackMeshToolTest : public TrackMeshTest {
 protected:
  ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = tools::RunTrackMeshTool(args, out, err);
    return {code, out.str(), err.str()};
  }
  /// The hairpin track with one curve changed by `edit`, written to a file.
  std::string EditedHairpin(const std::function<void(nlohmann::ordered_json&)>& edit) {
    std::ifstream in(TrackFile("hairpin.json"));
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(in);
    edit(j);
    // The name is fixed, so a second call in the same temp directory overwrites the file from the
    // first.
    std::string file = testing::TempDir() + "/hairpin_edit.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a caller gives its path to the tool.
    std::ofstream(file) << j.dump();
    return file;
  }
};

TEST_F(TrackMeshToolTest, DumpAddsRuntimeInfoAndThePlan) {
  ToolRun r = Tool({"dump", TrackFile("hairpin.json")});
  ASSERT_EQ(r.code, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["CurveInfos"].size(), 5u);
  EXPECT_EQ(j["CurveInfos"][3]["IsJump"], true);
  EXPECT_EQ(j["CurveInfos"][3]["CanRespawn"], false);
  EXPECT_EQ(j["CurveInfos"][1]["zOffset"], 20.0);
  EXPECT_EQ(j["CurveInfos"][0]["RespawnRotation"].size(), 4u);
  const auto& plan = j["Plan"];
  // Without this check an empty plan would skip the loop below unnoticed, and back() on an empty
  // array is undefined.
  ASSERT_FALSE(plan.empty());
  for (const auto& p : plan) {
    EXPECT_EQ(p["Template"], "asphalt");
    EXPECT_NE(p["Curve"], 3);  // the jump stays empty
    for (const char* key : {"StartZ", "EndZ", "ZScale", "RemoveStartFaces", "RemoveEndFaces",
                            "ParamHash", "SpacingGroupsHash"})
      EXPECT_TRUE(p.contains(key)) << key;
  }
  // The landing is aligned: its last copy ends with it.
  EXPECT_EQ(plan.back()["Curve"], 4);
  // zOffset is where curve 4 starts and 30 the distance to its end; the tolerance allows for
  // rounding in the copies' float positions.
  EXPECT_NEAR(plan.back()["EndZ"].get<double>(), j["CurveInfos"][4]["zOffset"].get<double>() + 30.0,
              1e-3);
}

TEST_F(TrackMeshToolTest, BuildPrintsStatisticsAndAnUpdate) {
  ToolRun r = Tool({"build", TrackFile("circuit.json")});
  ASSERT_EQ(r.code, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  // An exact count, so changing circuit.json or the way copies are fitted to it changes this
  // figure, while the mesh sizes below are only lower bounds.
  EXPECT_EQ(j["Copies"], 28);
  EXPECT_GT(j["Vertices"].get<int>(), 1000);
  EXPECT_GT(j["Triangles"].get<int>(), 1000);
  EXPECT_GE(j["BuildSeconds"].get<double>(), 0.0);

  // The same track as the edit: everything is reused.
  ToolRun same =
      Tool({"build", TrackFile("hairpin.json"), "--update-after", TrackFile("hairpin.json")});
  ASSERT_EQ(same.code, 0) << same.err;
  auto s = nlohmann::json::parse(same.out);
  // Unmodified must equal the full copy count, so one needlessly rebuilt copy fails the
  // comparison.
  EXPECT_EQ(s["Update"], "0 template copies created, " + std::to_string(s["Copies"].get<int>()) +
                             " unmodified, 0 spaced items only");

  // A longer approach: more road, and the copies past the jump keep their meshes.
  std::string edit = EditedHairpin([](auto& j) { j["Curves"][0]["Length"] = 30; });
  ToolRun longer = Tool({"build", TrackFile("hairpin.json"), "--update-after", edit});
  ASSERT_EQ(longer.code, 0) << longer.err;
  auto l = nlohmann::json::parse(longer.out);
  EXPECT_GT(l["UpdatedCopies"].get<int>(), l["Copies"].get<int>());
  int created = -1, kept = -1, spaced = -1;
  // sscanf returns 3 only if the wording up to the last number matches; the -1 starting values
  // cannot pass for real counts.
  ASSERT_EQ(std::sscanf(l["Update"].get<std::string>().c_str(),
                        "%d template copies created, %d unmodified, %d spaced items only", &created,
                        &kept, &spaced),
            3);
  // Each updated copy falls under exactly one of the three outcomes, so they add up to the total.
  EXPECT_EQ(created + kept + spaced, l["UpdatedCopies"].get<int>());
  EXPECT_GE(kept + spaced, 3);
}

TEST_F(TrackMeshToolTest, BadArgumentsGiveOneLine) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{"build"}, 2, "build takes one FILE"},
      {{"build", "a.json", "b.json"}, 2, "(got 'b.json')"},
      {{"build", "a.json", "--update-after"}, 2, "--update-after takes one EDIT.json"},
      {{"build", "a.json", "--fast"}, 2, "(got '--fast')"},
      {{"build", "/nonexistent.json"}, 1, "/nonexistent.json"},
      {{"build", TrackFile("hairpin.json"), "--update-after", "/nonexistent_edit.json"},
       1,
       "/nonexistent_edit.json"},
  };
  // Code 2 marks wrong arguments and 1 a file that cannot be read.
  for (const Case& c : cases) {
    ToolRun r = Tool(c.args);
    EXPECT_EQ(r.code, c.code) << c.message;
    // The last case has a good first file and a missing edit, so nothing may be printed before
    // both have loaded.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Other commands, and dump's own argument errors, are the path tool's.
  EXPECT_EQ(Tool({"frob"}).code, -1);
  // A result of -1 tells the caller that this tool did not take the command.
  EXPECT_EQ(Tool({"dump"}).code, -1);
  EXPECT_NE(Tool({"--help"}).out.find("--update-after"), std::string::npos);
}

}  // namespace
}  // namespace test
