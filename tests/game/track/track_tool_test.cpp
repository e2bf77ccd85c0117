/*
 * Checks the track tool both as a function called in this process and as a program started through
 * the shell. Most of the tests pass an argument list to the function and look at the exit code and
 * the two text streams it filled. The dump of a real track is compared with the same file loaded
 * and built here, number by number. The others cover a track without curves, wrong arguments,
 * unusable files and the exit codes a shell gets to see.
 */
#include "tools/track_tool/track_tool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/track/racetrack_file.h"
#include "tests/game/track/track_fixture.h"
#include "tests/support/source_dir.h"

using namespace game;

namespace {
using test::BuildDir;
using test::SourceDir;

std::string Hairpin() {
  return SourceDir() + "/content/tracks/hairpin.json";
}

struct ToolRun {
  int code;
  std::string out, err;
};
// Runs the tool in this process with string streams in place of the standard ones, so output and
// errors can be checked apart.
ToolRun Tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = tools::RunTrackTool(args, out, err);
  return {code, out.str(), err.str()};
}
// Counts newline characters, so a last line without one is not counted. A count of 1 therefore
// asks for one line that is properly ended.
int Lines(const std::string& s) {
  return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}
}  // namespace

class TrackToolTest : public test::TrackTest {};

TEST_F(TrackToolTest, DumpPrintsThePathSoFloatsReadBackExactly) {
  ToolRun r = Tool({"dump", Hairpin()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  nlohmann::json j = nlohmann::json::parse(r.out);

  // The same track built here must match the printed numbers bit for bit.
  RacetrackDesc desc;
  ASSERT_TRUE(RacetrackFile::Load(Hairpin(), desc));
  RacetrackHostServices::SetEditing(true);
  Racetrack* track = RacetrackFile::Build(desc, *eng::GameObject::Create("Hairpin"));
  const auto& segs = track->Segments();
  ASSERT_EQ(j["Segments"].size(), segs.size());
  // A segment is 0.25 long, a power of two, so the product is exact in float and can be compared
  // with plain equality.
  EXPECT_EQ(j["TotalLength"].get<float>(), 0.25f * segs.size());
  auto vec = [](const nlohmann::json& a) {
    return eng::Vector3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
  };
  for (size_t k = 0; k < segs.size(); ++k) {
    const nlohmann::json& s = j["Segments"][k];
    ASSERT_EQ(vec(s["Position"]), segs[k]->Position) << k;
    ASSERT_EQ(vec(s["PositionDelta"]), segs[k]->PositionDelta) << k;
    ASSERT_EQ(vec(s["Direction"]), segs[k]->Direction) << k;
    ASSERT_EQ(vec(s["DirectionDelta"]), segs[k]->DirectionDelta) << k;
    ASSERT_EQ(s["Widening"]["Left"].get<float>(), segs[k]->Widening.Left) << k;
    ASSERT_EQ(s["WideningDelta"]["Right"].get<float>(), segs[k]->WideningDelta.Right) << k;
    ASSERT_EQ(s["Length"].get<float>(), 0.25f);
    ASSERT_EQ(s["Curve"].get<int>(), segs[k]->Curve->Index) << k;
  }
  ASSERT_EQ(j["Curves"].size(), 5u);
  std::vector<RacetrackCurve*> curves = track->Curves();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(j["Curves"][i]["Index"], i);
    EXPECT_EQ(j["Curves"][i]["Length"].get<float>(), curves[i]->Length);
    EXPECT_EQ(vec(j["Curves"][i]["EndPosition"]), curves[i]->EndPosition);
  }
  EXPECT_EQ(j["Curves"][0]["EndPosition"][2].get<float>(), curves[0]->EndPosition.z);
  EXPECT_NE(j["Curves"][2]["Length"].get<float>(),
            50.0f);  // the Bezier's length comes from its cut
}

TEST_F(TrackToolTest, DumpOfATrackWithoutCurves) {
  std::string file = testing::TempDir() + "/empty_track.json";
  // The file has start angles but no curves. The path still gets one segment, which takes those
  // angles, belongs to no curve (null) and makes the total length 0.25.
  std::ofstream(file) << "{\"StartCurveAngles\": [0, 45, 0]}";
  ToolRun r = Tool({"dump", file});
  ASSERT_EQ(r.code, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["TotalLength"], 0.25);
  ASSERT_EQ(j["Segments"].size(), 1u);
  EXPECT_EQ(j["Segments"][0]["Curve"], nullptr);
  EXPECT_EQ(j["Segments"][0]["Direction"], nlohmann::json::parse("[0.0, 45.0, 0.0]"));
  EXPECT_EQ(j["Curves"], nlohmann::json::array());
}

TEST_F(TrackToolTest, BadArgumentsAndBadFilesGiveOneLine) {
  std::string bad = testing::TempDir() + "/bad_track.json";
  // This is well-formed JSON, so the parser accepts it and the error has to come from reading the
  // curve type, with the place named as Curves[0].Type.
  std::ofstream(bad) << R"({"Curves": [{"Type": "Spiral"}]})";
  // Code 2 stands for a wrong command line and code 1 for a file that cannot be used. The message
  // need only be a part of the line printed.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{}, 2, "stuntway-track: missing command"},
      {{"frob", "x.json"}, 2, "stuntway-track: unknown command 'frob' (expected dump or build)"},
      {{"dump"}, 2, "stuntway-track: dump takes exactly one FILE"},
      {{"dump", "a.json", "b.json"}, 2, "stuntway-track: dump takes exactly one FILE"},
      {{"dump", "/nonexistent.json"}, 1, "stuntway-track: /nonexistent.json: cannot open"},
      {{"dump", bad}, 1, "Curves[0].Type: unknown member \"Spiral\""},
  };
  for (const Case& c : cases) {
    ToolRun r = Tool(c.args);
    EXPECT_EQ(r.code, c.code) << c.message;
    // A failed run must leave the output stream empty, so that a caller who redirects it never
    // takes an error for a dump.
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  ToolRun help = Tool({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("dump FILE"), std::string::npos);
}

TEST_F(TrackToolTest, TheProgramRunsFromTheCommandLine) {
  std::string exe = BuildDir() + "/tools/track_tool/stuntway-track";
  std::string out = testing::TempDir() + "/track_tool_out.txt";
  // Both streams go to one file, so any stray message among the output would make the JSON parse
  // below fail.
  int status = std::system((exe + " dump " + Hairpin() + " > " + out + " 2>&1").c_str());
  // The exit code can be read from the status only if the program ended normally and was not
  // killed by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(out);
  nlohmann::json dump;
  EXPECT_NO_THROW(dump = nlohmann::json::parse(in));
  // The redirection empties the file first. Without arguments the program must hand the code 2 of
  // a missing command on to the shell.
  status = std::system((exe + " > " + out + " 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
}
