// The engine's log: levels, an echo to stderr, and sinks that tests use to capture lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

namespace Log {
void Write(LogLevel level, std::string_view msg);
inline void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
inline void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
inline void Error(std::string_view msg) { Write(LogLevel::Error, msg); }

using Sink = std::function<void(LogLevel, const std::string&)>;
/// Adds a sink; returns a token for RemoveSink. Sinks run in the order they were added.
int AddSink(Sink sink);
void RemoveSink(int token);
/// Lines at or above this level are echoed to stderr (default Warning; Info when verbose).
void SetEchoLevel(LogLevel level);
void SetEcho(bool on);
/// `text` for a one-line message: control characters (a newline in a name read from a file)
/// are shown as <U+XXXX>.
std::string OneLine(std::string_view text);
}  // namespace Log

/// Captures every log line while it lives, and stops the stderr echo meanwhile.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string msg;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return _lines; }
  /// Lines of one level whose text contains `needle`.
  int Count(LogLevel level, std::string_view needle = {}) const;
  bool Contains(std::string_view needle) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<Line> _lines;
  int _token;
  bool _echoWas;
};

}  // namespace eng
