/*
 * Checks how JSON text and text resources are turned into records, and what is reported when that
 * fails. The fixture points the content directory at a temporary folder, the tests put small files
 * there, and JsonUtils reads them back by name. The environment variable is shared by the whole
 * process, so it is put back after each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "game/save/json_utils.h"
#include "game/save/watch_ads.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class JsonUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "jsonutils-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the buffer itself, so the path is copied to dir only
    // after the call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    const char* was = std::getenv("STUNTWAY_CONTENT_DIR");
    hadPrevious = was != nullptr;
    // Copied before setenv, because the pointer from getenv may no longer be valid once the
    // variable is changed.
    if (was) previous = was;
    setenv("STUNTWAY_CONTENT_DIR", dir.c_str(), 1);
  }
  void TearDown() override {
    // A variable that was unset must be unset again, not left as an empty string, which is why the
    // flag is kept beside the text.
    if (hadPrevious)
      setenv("STUNTWAY_CONTENT_DIR", previous.c_str(), 1);
    else
      unsetenv("STUNTWAY_CONTENT_DIR");
    fs::remove_all(dir);
  }
  void Put(const std::string& name, const std::string& text) {
    std::ofstream(fs::path(dir) / name, std::ios::binary) << text;
  }
  std::string dir, previous;
  bool hadPrevious = false;
};

TEST_F(JsonUtilsTest, StringsAndTextResourcesReadIntoRecords) {
  EXPECT_EQ(JsonUtils::ExportDataString(WatchAds{3, 2}), R"({"Id":3,"NumberAds":2})");
  auto fromString = JsonUtils::ParserDataFromJsonString<WatchAds>(R"({"NumberAds":5})");
  ASSERT_TRUE(fromString);
  // The text has no Id, so that member keeps its default 0 while NumberAds is read as 5.
  EXPECT_EQ(*fromString, (WatchAds{0, 5}));

  Put("reward.json", R"({"Id":9,"NumberAds":1})");
  Put("notes.txt", "plain text");
  // The name comes without an extension and still finds reward.json; the notes below are found
  // both with and without theirs.
  auto fromFile = JsonUtils::ParserDataFromTxtFile<WatchAds>("reward");
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(*fromFile, (WatchAds{9, 1}));
  EXPECT_EQ(JsonUtils::ParserContentDataToText("notes"), "plain text");
  EXPECT_EQ(JsonUtils::ParserContentDataToText("notes.txt"), "plain text");
}

TEST_F(JsonUtilsTest, MissingOrUnreadableResourcesGiveNoneAndOneError) {
  Put("broken.json", R"({"Id":"nine"})");
  eng::LogCapture log;
  EXPECT_FALSE(JsonUtils::ParserDataFromTxtFile<WatchAds>("broken"));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  // Counting from 0, byte 6 is the opening quote of "nine", so the error points at the value and
  // not at the member name.
  EXPECT_TRUE(log.Contains("text resource broken: at byte 6 (member Id)"));
  log.Clear();
  EXPECT_FALSE(JsonUtils::ParserContentDataToText("absent"));
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "\"absent\""), 1);

  eng::json::Error error;
  EXPECT_FALSE(JsonUtils::ParserDataFromJsonString<WatchAds>("{\"Id\":", &error));
  // The text is six bytes long, so position 6 is its end, where a value was expected.
  EXPECT_EQ(error.Position, 6u);
}

}  // namespace
}  // namespace game
