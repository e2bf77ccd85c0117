#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/run_helper.h"

// Content the player or a tester hands the game: every reader refuses a number too large for a
// double and nesting deep enough to exhaust the stack with one line naming the file, exit 2.
TEST(ContentErrors, HugeNumbersAndDeepNestingInSettingsAndScriptsExitTwoWithOneLine) {
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  struct Row {
    const char* option;
    std::string text;
    const char* reason;  // part of the line
  } rows[] = {
      {"--settings", R"({"ads": {"interstitial_delay": 1e999}})",
       "(member ads.interstitial_delay): number overflow"},
      {"--settings", R"({"ads": )" + deep + "}", "nested deeper than 256 levels"},
      {"--input", R"({"actions": [{"t": 1e999, "do": "quit"}]})", "number overflow"},
      {"--input", R"({"actions": )" + deep + "}", "nested deeper than 256 levels"},
  };
  auto dir = e2e::TempDir("content-errors");
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.option) + " " + row.text.substr(0, 60));
    const std::string file = (dir / "bad.json").string();
    std::ofstream(file, std::ios::binary) << row.text;
    auto r = e2e::Run(std::string("--headless --frames 1 --data-dir ") + (dir / "data").string() +
                          " " + row.option + " " + file,
                      dir, false);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find(file), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(row.reason), std::string::npos) << r.output;
  }
}
