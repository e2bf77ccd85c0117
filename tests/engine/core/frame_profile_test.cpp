// The frame profile: one line per frame, each system's time in the column of its phase, and
// clear failures for a file that cannot be written.
#include "engine/core/frame_profile.h"

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace eng;

namespace {

// Spends a given amount of the thread's CPU time in its Update, counted as physics.
class BusyPhysics final : public System {
 public:
  FramePhase Phase() const override { return FramePhase::Physics; }
  void Update() override {
    const long long end = CpuNs() + 300000;
    while (CpuNs() < end) {
    }
  }
  static long long CpuNs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
  }
};

std::vector<std::vector<double>> ReadRows(const std::string& path, std::string& header) {
  std::ifstream in(path);
  std::getline(in, header);
  std::vector<std::vector<double>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<double> row;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) row.push_back(std::stod(cell));
    rows.push_back(row);
  }
  return rows;
}

TEST(FrameProfileTest, EachFrameIsOneLineWithTheTimeInItsPhase) {
  Engine::Reset();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("stuntway-frames-" + std::to_string(::getpid()) + ".csv"))
                               .string();
  BusyPhysics busy;
  Engine::AddSystem(&busy);
  std::string error;
  ASSERT_TRUE(FrameProfile::Start(path, &error)) << error;
  EXPECT_TRUE(FrameProfile::Enabled());
  Engine::RunFrames(3);
  ASSERT_TRUE(FrameProfile::Stop(&error)) << error;
  Engine::RemoveSystem(&busy);
  EXPECT_FALSE(FrameProfile::Enabled());
  Engine::RunFrames(1);  // not recorded, and nothing left to write
  EXPECT_TRUE(FrameProfile::Stop(&error));

  std::string header;
  const auto rows = ReadRows(path, header);
  std::filesystem::remove(path);
  EXPECT_EQ(header, "frame,logic_us,physics_us,interface_us,render_us,process_cpu_ms");
  ASSERT_EQ(rows.size(), 3u);
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 6u);
    EXPECT_EQ(rows[i][0], static_cast<double>(i));
    for (int k = 1; k < 5; ++k) EXPECT_GE(rows[i][k], 0.0);
    EXPECT_GT(rows[i][2], rows[i][1] + rows[i][3] + rows[i][4]) << "frame " << i;
    // The process clock runs on: each frame's end is later than the last one's by at least
    // the frame's busy physics.
    if (i > 0) {
      EXPECT_GE(rows[i][5] - rows[i - 1][5], rows[i][2] / 1000.0 * 0.9) << "frame " << i;
    }
  }
}

TEST(FrameProfileTest, AFileThatCannotBeWrittenIsRefusedAtStart) {
  std::string error;
  EXPECT_FALSE(FrameProfile::Start("/nonexistent-dir/frames.csv", &error));
  EXPECT_NE(error.find("/nonexistent-dir/frames.csv"), std::string::npos) << error;
  EXPECT_FALSE(FrameProfile::Enabled());
}

}  // namespace
