// The event trace: the file's line text, field values built from braces or from a JSON
// document, and how values compare.
#include "engine/core/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"

using namespace eng;
using Trace::Json;

namespace {

// The engine is reset before each test, which is why the expected lines carry frame 0 and time
// 0.0. The process id in the path keeps test processes running side by side from sharing a file.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    _path = (std::filesystem::temp_directory_path() /
             ("stuntway-trace-" + std::to_string(::getpid()) + ".jsonl"))
                .string();
  }
  void TearDown() override {
    // The trace is closed first so that the file is no longer in use when it is removed.
    Trace::Close();
    std::filesystem::remove(_path);
    Engine::Reset();
  }
  // Closes the trace before reading, so that everything written has reached the file. Call it
  // after the last Emit of a test.
  std::string Lines() {
    Trace::Close();
    std::ifstream in(_path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string _path;
};

TEST_F(TraceTest, EachEventIsOneCompactLineInFieldOrder) {
  ASSERT_TRUE(Trace::Open(_path));
  Trace::Emit("vibrate");
  Trace::Emit("car_spawned", {{"id", 3},
                              {"pos", Json::array({1.5f, 2, -1})},
                              {"ok", true},
                              {"name", "a\"b"},
                              {"none", nullptr},
                              {"big", 4000000000u}});
  // The byte 0xff cannot occur in UTF-8. It is expected back as the replacement character U+FFFD,
  // whose three bytes are EF BF BD, so the line stays valid JSON.
  Trace::Emit("log", {{"msg", std::string("bad \xff byte")}});
  EXPECT_EQ(
      Lines(),
      "{\"frame\":0,\"t\":0.0,\"type\":\"vibrate\"}\n"
      "{\"frame\":0,\"t\":0.0,\"type\":\"car_spawned\",\"id\":3,\"pos\":[1.5,2,-1],\"ok\":true,"
      "\"name\":\"a\\\"b\",\"none\":null,\"big\":4000000000}\n"
      "{\"frame\":0,\"t\":0.0,\"type\":\"log\",\"msg\":\"bad \xEF\xBF\xBD byte\"}\n");
}

TEST_F(TraceTest, OpenReportsAPathItCannotWrite) {
  std::string error;
  // The directory does not exist, so the file cannot be created. The end of the expected message
  // is the system's own text for that failure.
  EXPECT_FALSE(Trace::Open("/nonexistent-dir/trace.jsonl", &error));
  EXPECT_EQ(error, "cannot write event trace /nonexistent-dir/trace.jsonl: No such file or directory");
  EXPECT_FALSE(Trace::IsOpen());
}

TEST_F(TraceTest, ListenersSeeFieldsFromBracesAndFromDocuments) {
  // No trace file is opened in this test: a capture receives events without one.
  TraceCapture capture;
  // The inner braces around "a" and "b" make an array, since their items are not key and value
  // pairs. This JSON type sorts its keys, so its dump runs level, ratio, tags, and the traced copy
  // must give the same text.
  nlohmann::json params = {{"level", 4}, {"tags", {"a", "b"}}, {"ratio", 0.5}};
  Trace::Emit("analytics", {{"name", "play_level"}, {"params", params}});
  Json ev = {{"index", 2}, {"do", "tap"}};
  // Members added by assignment go after those from the braces, as the dump compared below shows.
  ev["object"] = "Play";
  ev["ok"] = true;
  Trace::Emit("input", ev);

  const auto analytics = capture.OfType("analytics");  // const: reading adds no members
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0]["type"], "analytics");
  EXPECT_EQ(analytics[0]["params"]["level"], 4);
  EXPECT_EQ(analytics[0]["params"]["tags"], Json::array({"a", "b"}));
  EXPECT_EQ(analytics[0]["params"]["ratio"], 0.5);
  // Reading a member that does not exist gives null instead of failing.
  EXPECT_TRUE(analytics[0]["params"]["missing"].IsNull());
  EXPECT_EQ(analytics[0]["params"].Dump(), params.dump());
  auto input = capture.OfType("input");
  ASSERT_EQ(input.size(), 1u);
  EXPECT_EQ(input[0].Dump(),
            R"({"frame":0,"t":0.0,"type":"input","index":2,"do":"tap","object":"Play","ok":true})");
  EXPECT_EQ(capture.Count("vibrate"), 0);
}

TEST_F(TraceTest, ValuesCompareAsJsonDoes) {
  // Each row holds two values and whether they should be equal. The row with -1 matters because
  // converting it to an unsigned 64-bit number gives 18446744073709551615, so a plain C++
  // comparison would call the two equal.
  struct Row {
    Json a, b;
    bool equal;
  } rows[] = {
      {3, 3u, true},                       // signed and unsigned integers
      {3, 3.0, true},                      // an integer and a float
      {-1, 18446744073709551615u, false},  // no wrap-around between signed and unsigned
      {3, "3", false},                     // a number is not its text
      {"a", std::string("a"), true},
      {true, 1, false},  // a bool is not a number
      {Json(), nullptr, true},
      {Json::array({1, 2}), Json::array({1, 2}), true},
      {Json::array({1, 2}), Json::array({2, 1}), false},
      {Json{{"a", 1}}, Json{{"a", 1.0}}, true},
      {Json{{"a", 1}, {"a", 2}}, Json{{"a", 1}}, true},  // the first of two equal keys wins
      {Json{{"a", 1}}, Json::object(), false},
  };
  // Both values are printed on failure, as the rows have no names.
  for (const Row& r : rows) EXPECT_EQ(r.a == r.b, r.equal) << r.a << " vs " << r.b;
}

}  // namespace
