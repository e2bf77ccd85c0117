/*
 * Starts the game with different command lines and checks what the caller gets back: the exit
 * code, the printed text and the files left behind. Good runs must exit 0 and leave an event trace
 * or a full-size screenshot. Bad arguments, a trace that cannot be written and a display that does
 * not answer must each end with exit 2 and a message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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
  // The check above that the trace is not empty keeps back() valid here.
  EXPECT_LE(r.events.back()["frame"].get<int>(), 5);
}

TEST(CommandLine, BadArgumentsPrintOneLineAndExitTwo) {
  // Each row follows --headless in a run of its own. 1e999 lies beyond the range of a double, and
  // 49 is one below the scale of 50 that the screenshot test runs with.
  const char* cases[] = {
      "--bogus",
      "--frames",
      "--frames -3",
      "--frames 2 --seconds 1",
      "--level 61",
      "--level abc",
      "--input /nonexistent/script.json",
      "--input ''",
      "--data-dir ''",
      "--seconds inf",
      "--seconds 1e999",
      "--quality medium",
      "--quality",
      "--render-scale 49",
      "--render-scale 101",
      "--render-scale 75%",
      "--render-scale automatic",
      // Found before a run that would take minutes, not after it.
      "--frames 100000000 --screenshot /nonexistent/dir/shot.png",
      "--frames 100000000 --screenshot /tmp",
  };
  auto dir = e2e::TempDir("badargs");
  for (const char* args : cases) {
    auto r = e2e::Run(std::string("--headless ") + args, dir, false);
    EXPECT_EQ(r.exitCode, 2) << args;
    // One newline in the whole output means one finished line, with no usage text after it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
  }
}

TEST(CommandLine, ATraceThatCannotBeWrittenEndsTheRunWithExitTwo) {
  auto dir = e2e::TempDir("fulltrace");
  // On Linux /dev/full opens normally but fails each write with "no space left", so the error
  // shows up only once the trace is written.
  auto r = e2e::Run("--headless --frames 600 --events /dev/full --data-dir " +
                        (dir / "data").string(),
                    dir, false);
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("cannot write event trace /dev/full"), std::string::npos) << r.output;
}

TEST(CommandLine, AWindowOnADisplayThatDoesNotAnswerSaysWhyAndExitsTwo) {
  auto dir = e2e::TempDir("nodisplay");
  // A display number nothing listens on; no Wayland, no driver chosen by hand. The system's
  // message bus library, which SDL's video start-up loads, keeps a buffer for good.
  auto r = e2e::Run("--frames 30 --data-dir " + (dir / "data").string(), dir, false,
                    "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987 "
                    "ASAN_OPTIONS=detect_leaks=0 ");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("cannot open a window"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(CommandLine, HeadlessScreenshotWritesTheFinalFrame) {
  // Whatever the quality and scale, the picture has the output's full size.
  for (const char* flags : {"", " --quality low", " --render-scale 50", " --render-scale auto"}) {
    SCOPED_TRACE(flags);
    auto dir = e2e::TempDir("shot");
    auto shot = dir / "shot.png";
    auto r = e2e::Run("--headless --frames 30 --screenshot " + shot.string() + " --data-dir " +
                          (dir / "data").string() + flags,
                      dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream png(shot, std::ios::binary);
    // Enough for the PNG signature (8 bytes), the IHDR length and type (8), then width and height
    // (4 each). The zero fill keeps the checks below in range, and failing, when the file is
    // missing or short.
    std::string head(24, '\0');
    png.read(head.data(), 24);
    EXPECT_EQ(head.substr(1, 3), "PNG");
    // PNG stores numbers with the high byte first. The casts stop bytes above 127 from turning
    // negative: 720 is 00 00 02 D0, so 2 * 256 + 208.
    auto be32 = [&](int at) {
      return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
             (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    EXPECT_EQ(be32(16), 1280);
    EXPECT_EQ(be32(20), 720);
  }
}
