/*
 * Checks which addresses the opener accepts, and that an accepted one reaches the external program
 * as a single unchanged argument. The second test writes a small shell script to stand in for that
 * program and reads back what the script recorded.
 */
#include "engine/core/url_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace {

namespace fs = std::filesystem;

TEST(UrlOpener, TracesWebAddressesAndRefusesEverythingElse) {
  eng::TraceCapture trace;
  eng::LogCapture log;
  EXPECT_TRUE(eng::UrlOpener::Open("https://store.example.com/apps/stuntway"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "-x", "",
                          "https://", "xdg-open"})
    EXPECT_FALSE(eng::UrlOpener::Open(bad)) << bad;
  auto opened = trace.OfType("open_url");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["url"], "https://store.example.com/apps/stuntway");
  EXPECT_EQ(log.Lines().size(), 7u) << "each refusal says so";
}

TEST(UrlOpener, TheAddressReachesTheOpenerAsOneArgumentUntouched) {
  fs::path dir = fs::temp_directory_path() / ("url-opener-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path out = dir / "args.txt";
  fs::path program = dir / "fake-opener";
  {
    // The inner scope closes the stream before the script is run; Linux refuses to execute a file
    // still open for writing.
    std::ofstream s(program);
    // The script writes to a temporary name and then renames it, so the polling loop cannot see a
    // half-written result.
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '"
      << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  fs::permissions(program, fs::perms::owner_all);
  // A shell would act on the semicolon, dollar signs, backticks and pipe; getting them back
  // unchanged shows that none interpreted the address.
  const std::string url = "https://store.example.com/a?b=1;touch${IFS}pwned&c=$(id)`id`|x";
  std::string error;
  ASSERT_TRUE(eng::UrlOpener::Spawn(program.string(), url, &error)) << error;
  // Waits at most 200 times 10 ms, or 2 s.
  for (int i = 0; i < 200 && !fs::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  fs::remove_all(dir);

  EXPECT_FALSE(eng::UrlOpener::Spawn((dir / "missing").string(), url, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
