// stuntway-track: inspect track files from the command line (see --help).
#include <iostream>
#include <string>
#include <vector>

#include "tools/track_tool/track_mesh_tool.h"
#include "tools/track_tool/track_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (int code = tools::RunTrackMeshTool(args, std::cout, std::cerr); code >= 0) return code;
  return tools::RunTrackTool(args, std::cout, std::cerr);
}
