/*
 * Checks RacetrackFile in both directions: JSON text is read into a RacetrackDesc, Build turns a
 * description into a live track with its curve objects, and Describe and ToJson lead back to JSON.
 * The sample tracks go through the first half, from file to generated segments. A description made
 * in code then goes round the whole circle. The remaining tests feed in bad text and bad paths,
 * and pin how an error names the file, the member and the reason. A failed read must leave the
 * caller's description unchanged.
 */
#include "game/track/racetrack_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/json/json.h"
#include "game/track/racetrack_error.h"
#include "tests/game/track/track_fixture.h"
#include "tests/support/source_dir.h"

using namespace game;
using eng::Vector3;
using test::Near;

using test::SourceDir;

class RacetrackFileTest : public test::TrackTest {};

TEST_F(RacetrackFileTest, SampleTracksLoadAndBuild) {
  RacetrackDesc hairpin;
  eng::json::Error error;
  // ASSERT rather than EXPECT here and on the count below, since the lines that follow index into
  // Curves.
  ASSERT_TRUE(RacetrackFile::Load(SourceDir() + "/content/tracks/hairpin.json", hairpin, &error))
      << error.Message();
  ASSERT_EQ(hairpin.Curves.size(), 5u);
  EXPECT_EQ(hairpin.Settings.BankAngleInterpolation, Racetrack1DInterpolationType::Bezier);
  EXPECT_EQ(hairpin.Curves[0].Settings.Template, "road/asphalt");
  EXPECT_EQ(hairpin.Curves[1].Settings.Angles, Vector3(0, 180, -12));
  EXPECT_EQ(hairpin.Curves[1].Settings.Widening, (RacetrackWidening{1.5f, 1.5f}));
  EXPECT_EQ(hairpin.Curves[2].Settings.Type, RacetrackCurveType::Bezier);
  EXPECT_TRUE(hairpin.Curves[3].Settings.IsJump);
  EXPECT_FALSE(hairpin.Curves[3].Settings.CanRespawn);
  EXPECT_EQ(hairpin.Curves[4].Settings.Length, 30.0f);  // untouched members keep their defaults
  EXPECT_EQ(hairpin.Curves[4].Settings.StartControlPtDist, 0.35f);

  Racetrack* track = RacetrackFile::Build(hairpin, *eng::GameObject::Create("Hairpin"));
  std::vector<RacetrackCurve*> curves = track->Curves();
  ASSERT_EQ(curves.size(), 5u);
  EXPECT_EQ(curves[1]->name(), "Hairpin");
  EXPECT_EQ(curves[4]->Index, 4);
  // The closing segment at the end of the path belongs to the last curve.
  EXPECT_EQ(track->Segments().back()->Curve.Get(), curves[4]);

  RacetrackDesc circuit;
  ASSERT_TRUE(RacetrackFile::Load(SourceDir() + "/content/tracks/circuit.json", circuit, &error))
      << error.Message();
  Racetrack* loop = RacetrackFile::Build(circuit, *eng::GameObject::Create("Circuit"));
  EXPECT_EQ(loop->MeshOverrun, RacetrackMeshOverrunOption::Loop);
  const RacetrackSegment& end = *loop->Segments().back();
  // Exact equality holds because a Bezier ends at its given end point, not at a sum of steps.
  EXPECT_EQ(end.Position, Vector3(0));  // the closing Bezier ends at the start
  // Headings add up along the track and are not wrapped, so one full lap ends at 360 and not at 0.
  EXPECT_FLOAT_EQ(end.Direction.y, 360.0f);
}

TEST_F(RacetrackFileTest, DescriptionsRoundTrip) {
  RacetrackDesc desc;
  desc.Settings.SegmentLength = 0.5f;
  desc.Settings.StartCurveAngles = {0.1f, -2, 3};
  desc.Settings.MeshOverrun = RacetrackMeshOverrunOption::Loop;
  desc.Curves.push_back({"Bend", {}});
  // Neither 33.3f nor 1e-7f is exact in binary, so a writer that dropped digits would fail the
  // comparison of Angles below.
  desc.Curves[0].Settings.Angles = {0, 33.3f, 1e-7f};
  desc.Curves[0].Settings.RemoveEndInternalFaces = RemoveInternalFacesOption::No;
  desc.Curves[0].Settings.Template = "road/gravel";
  desc.Curves.push_back({"Curve", {}});
  desc.Curves[1].Settings.Type = RacetrackCurveType::Bezier;

  nlohmann::ordered_json j = RacetrackFile::ToJson(desc);
  EXPECT_EQ(j["Curves"][0]["Angles"].dump(), "[0.0,33.3,1e-07]");  // shortest float text
  EXPECT_EQ(j["Curves"][1]["Template"], nullptr);
  RacetrackDesc back;
  eng::json::Error error;
  ASSERT_TRUE(RacetrackFile::Parse(j.dump(), back, &error)) << error.Message();
  // Comparing the JSON covers every member that ToJson writes in one go.
  EXPECT_EQ(RacetrackFile::ToJson(back), j);
  EXPECT_EQ(back.Curves[0].Settings.Angles, desc.Curves[0].Settings.Angles);  // bit for bit

  Racetrack* track = RacetrackFile::Build(back, *eng::GameObject::Create("T"));
  // The same comparison once more, this time by way of live objects: description, track,
  // description, JSON.
  EXPECT_EQ(RacetrackFile::ToJson(RacetrackFile::Describe(*track)), j);
  // An object that already carries a track is refused.
  EXPECT_THROW(RacetrackFile::Build(back, *track->gameObject()), RacetrackError);
}

TEST_F(RacetrackFileTest, BadFilesNameTheMemberAndTheReason) {
  // The member is a path from the root, so a fault in the second curve reads Curves[1].Length. It
  // is empty when the text is not JSON at all, and (root) when the outermost value has the wrong
  // type.
  struct Case {
    const char* text;
    const char* member;
    const char* reason;  // a part of it
  } cases[] = {
      {"{\"SegmentLength\": 0.25,", "", "not valid JSON: parse error at line 1, column 24"},
      {"[1, 2]", "(root)", "expected an object, got an array"},
      {R"({"Curves": [{"Type": "Spiral"}]})", "Curves[0].Type",
       "unknown member \"Spiral\" of RacetrackCurveType (expected Arc or Bezier)"},
      {R"({"MeshOverrun": 1})", "MeshOverrun",
       "expected RacetrackMeshOverrunOption: Extrapolate or Loop, got a number"},
      {R"({"Curves": [{}, {"Length": "long"}]})", "Curves[1].Length",
       "expected a number, got a string"},
      {R"({"SegmentLength": -0.25})", "SegmentLength", "must be greater than 0 (got -0.25)"},
      {R"({"SegmentLength": 0})", "SegmentLength", "must be greater than 0"},
      {R"({"StartCurveAngles": [0, 1]})", "StartCurveAngles",
       "expected an array of three numbers, got an array of 2"},
      {R"({"StartCurveAngles": [0, true, 1]})", "StartCurveAngles[1]",
       "expected a number, got a boolean"},
      {R"({"Curves": [{"Lenght": 5}]})", "Curves[0].Lenght", "unknown member"},
      {R"({"Curves": {"Length": 5}})", "Curves", "expected an array, got an object"},
      {R"({"Curves": [{"Widening": {"Left": 1, "Up": 2}}]})", "Curves[0].Widening.Up",
       "unknown member"},
      {R"({"Curves": [{"Widening": [1, 2]}]})", "Curves[0].Widening", "expected an object"},
      {R"({"Curves": [{"Length": -1}]})", "Curves[0].Length", "must not be negative (got -1.0)"},
      {R"({"SegmentLength": 0.001, "Curves": [{"Length": 5000}]})", "Curves[0].Length", "too long"},
      {R"({"RespawnHeight": 1e40})", "RespawnHeight", "number out of range for a float"},
      {R"({"Curves": [{"Template": 3}]})", "Curves[0].Template",
       "expected a string or null, got a number"},
      {R"({"Curves": [{"IsJump": 1}]})", "Curves[0].IsJump",
       "expected true or false, got a number"},
      {R"({"Curves": [{"Name": null}]})", "Curves[0].Name", "expected a string, got null"},
  };
  for (const Case& c : cases) {
    RacetrackDesc out;
    // The 1e40 row targets this very member, so a value stored before its range check would show
    // up here.
    out.Settings.RespawnHeight = 9;  // a failed read leaves the description as it was
    eng::json::Error error;
    EXPECT_FALSE(RacetrackFile::Parse(c.text, out, &error)) << c.text;
    EXPECT_EQ(error.Member, c.member) << c.text;
    EXPECT_NE(error.Reason.find(c.reason), std::string::npos) << c.text << " -> " << error.Reason;
    EXPECT_EQ(out.Settings.RespawnHeight, 9.0f) << c.text;
    // Holds even for the row whose first curve is valid and whose second is not: no partly read
    // list gets out.
    EXPECT_TRUE(out.Curves.empty()) << c.text;
  }
}

TEST_F(RacetrackFileTest, FileErrorsCarryTheFileName) {
  RacetrackDesc out;
  eng::json::Error error;
  EXPECT_FALSE(RacetrackFile::Load("/nonexistent/track.json", out, &error));
  EXPECT_EQ(error.Message(), "/nonexistent/track.json: cannot open: No such file or directory");
  // Just the file name is pinned for this case, not the reason.
  EXPECT_FALSE(RacetrackFile::Load(SourceDir() + "/content/tracks", out, &error));  // a directory
  EXPECT_EQ(error.File, SourceDir() + "/content/tracks");

  // With a member the message has three parts; the missing file above gave two, the path and the
  // reason.
  error = {"a.json", "Curves[2].Type", "unknown member"};
  EXPECT_EQ(error.Message(), "a.json: Curves[2].Type: unknown member");
  // The error argument may be left out.
  EXPECT_TRUE(RacetrackFile::Parse("{}", out));  // an empty track is fine
  EXPECT_TRUE(out.Curves.empty());
}
