// The stuntway command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/render_quality.h"

namespace app {

struct Options {
  bool headless = false;
  std::optional<int> frames;       // stop after N frames
  std::optional<float> seconds;    // stop after S seconds of game time
  std::optional<int> level;        // start MainScene at this level (1..60)
  bool autopilot = false;          // hold the wheel and steer along the road
  bool autopilotPad = false;       // the autopilot drives with a simulated gamepad instead
  std::string inputFile;           // scripted input
  std::string eventsFile;          // event trace (JSON lines)
  std::string dataDir;             // key-value store and logs
  std::string settingsFile;        // SDK stand-ins, URLs, keys
  std::string screenshotFile;      // PNG of the final frame
  std::optional<eng::render::RenderQuality> quality;  // this run only; the stored one otherwise
  std::optional<int> renderScale;  // percent (50..100), this run only
  bool renderScaleAuto = false;    // --render-scale auto: adapts, headless too
  std::string editFile;            // a level file to edit instead of playing
  bool verbose = false;
  bool help = false;
};

/// Parses argv. On a bad argument returns nullopt and sets `error` to one line.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string Usage();
/// $XDG_DATA_HOME/stuntway, else ~/.local/share/stuntway, else ./stuntway-data.
std::string DefaultDataDir();

}  // namespace app
