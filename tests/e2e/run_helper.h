// Runs the stuntway binary of this build and reads back its event trace.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/source_dir.h"

namespace e2e {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr
  std::vector<nlohmann::json> events;
};

using ::test::BuildDir;
using ::test::SourceDir;

/// The run directories of this process: removed at exit when every test passed, kept for a
/// look after a failure (some hold a copy of the content, so thousands of runs fill a disk).
inline std::vector<std::filesystem::path>& RunDirs() {
  static std::vector<std::filesystem::path> dirs;
  static const bool registered = [] {
    std::atexit([] {
      if (!::testing::UnitTest::GetInstance()->Passed()) return;
      std::error_code ec;
      for (auto& d : RunDirs()) std::filesystem::remove_all(d, ec);
    });
    return true;
  }();
  (void)registered;
  return dirs;
}

/// A fresh, empty directory for one run.
inline std::filesystem::path TempDir(const std::string& name) {
  auto p = std::filesystem::temp_directory_path() / ("stuntway-e2e-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  RunDirs().push_back(p);
  return p;
}

/// Runs `stuntway args...` with the trace written into `dir`; `prefix` goes before the
/// command (an environment for it).
inline RunResult Run(const std::string& args, const std::filesystem::path& dir, bool withEvents = true,
                     const std::string& prefix = "") {
  RunResult r;
  std::string trace = (dir / "trace.jsonl").string();
  std::string out = (dir / "out.txt").string();
  std::string cmd = prefix + BuildDir() + "/app/stuntway " + args;
  if (withEvents) cmd += " --events " + trace;
  cmd += " > " + out + " 2>&1";
  int status = std::system(cmd.c_str());
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream o(out);
  r.output.assign(std::istreambuf_iterator<char>(o), {});
  std::ifstream t(trace);
  for (std::string line; std::getline(t, line);)
    if (!line.empty()) r.events.push_back(nlohmann::json::parse(line));
  return r;
}

inline std::vector<nlohmann::json> OfType(const RunResult& r, const std::string& type) {
  std::vector<nlohmann::json> out;
  for (auto& e : r.events)
    if (e.value("type", "") == type) out.push_back(e);
  return out;
}

}  // namespace e2e
