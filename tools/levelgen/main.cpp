// stuntway-levelgen: drafts level files.
//
//   stuntway-levelgen OUT_DIR [--level N] [--seed S]
//
// Writes OUT_DIR/level_NN.json for every level (or only level N) from the seed (default 1).
// The drafts are reviewed and edited by hand before they are committed to content/levels.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/levelgen/level_generator.h"

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::cerr << "usage: stuntway-levelgen OUT_DIR [--level N] [--seed S]\n";
    return argc < 2 ? 2 : 0;
  }
  const std::filesystem::path out = argv[1];
  int only = 0;
  unsigned seed = 1;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    try {
      if (flag == "--level") only = std::stoi(argv[i + 1]);
      else if (flag == "--seed") seed = static_cast<unsigned>(std::stoul(argv[i + 1]));
      else throw std::invalid_argument(flag);
    } catch (const std::exception&) {
      std::cerr << "stuntway-levelgen: bad argument " << flag << " " << argv[i + 1] << "\n";
      return 2;
    }
  }
  if (only < 0 || only > 60) {
    std::cerr << "stuntway-levelgen: --level must be 1..60\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  for (int n = 1; n <= 60; ++n) {
    if (only && n != only) continue;
    const game::LevelDesc desc = tools::DraftLevel({n, seed});
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.json", n);
    std::ofstream f(out / name);
    f << game::LevelFile::Write(desc);
    if (!f) {
      std::cerr << "stuntway-levelgen: cannot write " << (out / name).string() << "\n";
      return 1;
    }
  }
  return 0;
}
