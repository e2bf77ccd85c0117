#include <gtest/gtest.h>

#include "tests/e2e/run_helper.h"

TEST(CommandLine, HeadlessFramesWriteATraceWithFrameTimeAndType) {
  auto dir = e2e::TempDir("frames");
  auto r = e2e::Run("--headless --frames 5 --data-dir " + (dir / "data").string(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_FALSE(r.events.empty());
  for (auto& e : r.events) {
    EXPECT_TRUE(e.contains("frame")) << e.dump();
    EXPECT_TRUE(e.contains("t")) << e.dump();
    EXPECT_TRUE(e.contains("type")) << e.dump();
  }
  EXPECT_LE(r.events.back()["frame"].get<int>(), 5);
}

TEST(CommandLine, BadArgumentsPrintOneLineAndExitTwo) {
  const char* cases[] = {
      "--bogus",
      "--frames",
      "--frames -3",
      "--frames 2 --seconds 1",
      "--level 61",
      "--level abc",
      "--input /nonexistent/script.json",
  };
  auto dir = e2e::TempDir("badargs");
  for (const char* args : cases) {
    auto r = e2e::Run(std::string("--headless ") + args, dir, false);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
  }
}
