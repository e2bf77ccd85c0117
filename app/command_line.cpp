/*
 * Turns the argument list into an Options value in one left-to-right pass, then runs the checks
 * that need the whole list. Each option either sets a flag or takes the next argument as its
 * value, and the first problem ends parsing with a message in `error`. Conflicts, files to be read
 * and the screenshot path are checked only after the loop, so the order of options does not matter
 * there. The data directory is filled in last, so a successful result always has one.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace app {

namespace {
// The whole string must be a number: "12x" fails because `end` stops at the x. strtol itself skips
// leading spaces and takes a sign, so " 7" and "+7" pass. `out` is untouched on failure.
bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old error would otherwise look like a
  // failed parse.
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno || *end || v < -2147483647L || v > 2147483647L) return false;
  out = static_cast<int>(v);
  return true;
}
// Works like ParseInt, but strtof also accepts "inf" and "nan", so callers must reject those
// themselves.
bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  if (errno || *end) return false;
  out = v;
  return true;
}
// Whether `path` can be created or replaced, found out before a long run rather than after.
// A file made by the check is removed again.
bool CanWrite(const std::string& path, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "'" + path + "' is a directory";
    return false;
  }
  // Must be asked before fopen, which creates a missing file; afterwards a new file could not be
  // told from an old one.
  bool existed = std::filesystem::exists(path, ec);
  // Append mode creates a missing file but keeps the contents of an existing one; "wb" would empty
  // it.
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  std::fclose(f);
  if (!existed) std::filesystem::remove(path, ec);
  return true;
}
}  // namespace

std::string Usage() {
  return "usage: stuntway [--headless] [--frames N | --seconds S] [--level N] [--autopilot]\n"
         "                [--autopilot-pad] [--input FILE] [--events FILE] [--data-dir DIR]\n"
         "                [--settings FILE] [--screenshot FILE] [--quality low|high]\n"
         "                [--render-scale 50..100|auto] [--verbose]\n"
         "       stuntway --edit LEVEL_FILE [--headless] [--input EDIT_SCRIPT] [--events FILE]\n"
         "       stuntway --edit LEVEL_FILE [--headless] [--input FILE] [--screenshot FILE]\n"
         "                [--frames N | --seconds S] [--events FILE]   (the editor view)\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after `a` and moves `i` past it, so the loop does not read it as an
    // option. A following "--name" counts as a missing value, while "-5" is taken and left to the
    // range checks.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = "stuntway: " + a + " needs a value";
        return false;
      }
      // Empty text in Options means "not given", so an empty value would silently drop the option.
      if (args[i + 1].empty()) {
        error = "stuntway: " + a + " needs a value, not an empty string";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--autopilot-pad") {
      o.autopilot = o.autopilotPad = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument elsewhere still fails the call.
      o.help = true;
    } else if (a == "--frames") {
      int n;
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < 0) {
        error = "stuntway: --frames needs a whole number >= 0, not '" + v + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--seconds") {
      float s;
      if (!value(v)) return std::nullopt;
      // `!(s >= 0)` also catches NaN, which `s < 0` would let through; infinity is left to
      // isfinite.
      if (!ParseFloat(v, s) || !(s >= 0) || !std::isfinite(s)) {
        error = "stuntway: --seconds needs a finite number >= 0, not '" + v + "'";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--level") {
      int n;
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < 1 || n > 60) {
        error = "stuntway: --level needs a level from 1 to 60, not '" + v + "'";
        return std::nullopt;
      }
      o.level = n;
    } else if (a == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (a == "--events") {
      if (!value(o.eventsFile)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--settings") {
      if (!value(o.settingsFile)) return std::nullopt;
    } else if (a == "--edit") {
      if (!value(o.editFile)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotFile)) return std::nullopt;
    } else if (a == "--quality") {
      if (!value(v)) return std::nullopt;
      o.quality = eng::render::ParseQuality(v);
      if (!o.quality) {
        error = "stuntway: --quality needs low or high, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--render-scale") {
      int n;
      if (!value(v)) return std::nullopt;
      if (v == "auto") {
        // The two forms cancel each other, so the last one wins: "80" followed by "auto" leaves no
        // fixed scale.
        o.renderScaleAuto = true;
        o.renderScale.reset();
      } else if (ParseInt(v, n) && n >= eng::render::kMinRenderScale &&
                 n <= eng::render::kMaxRenderScale) {
        o.renderScale = n;
        o.renderScaleAuto = false;
      } else {
        // The limits are written out here and in Usage(), so both texts must follow
        // kMinRenderScale and kMaxRenderScale.
        error =
            "stuntway: --render-scale needs a percentage from 50 to 100 or auto, not '" + v + "'";
        return std::nullopt;
      }
    } else {
      error = "stuntway: unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  // Tests whether each was given, not its value: "--frames 0 --seconds 5" is refused too.
  if (o.frames && o.seconds) {
    error = "stuntway: give --frames or --seconds, not both";
    return std::nullopt;
  }
  // Only files that get read are listed; a directory is refused like a missing file.
  for (const std::string* f : {&o.inputFile, &o.settingsFile, &o.editFile}) {
    if (!f->empty() && !std::filesystem::is_regular_file(*f)) {
      error = "stuntway: cannot read '" + *f + "'";
      return std::nullopt;
    }
  }
  if (!o.screenshotFile.empty() && !CanWrite(o.screenshotFile, error)) {
    error = "stuntway: --screenshot: " + error;
    return std::nullopt;
  }
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return o;
}

// A variable that is set but empty counts as unset; otherwise an empty HOME would give
// "/.local/share/stuntway".
std::string DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/stuntway";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/stuntway";
  return "stuntway-data";
}

}  // namespace app
