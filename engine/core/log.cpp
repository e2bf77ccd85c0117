/*
 * Turns a message into an optional stderr line, a call to the registered sinks and a trace event,
 * in that order, with the settings and sinks held in one function-local state object. LogCapture
 * sits on the same sink list: it registers a lambda that appends to its own vector, so it must
 * stay at one address while it lives. It also turns the echo off on construction and puts back the
 * earlier setting on destruction, which lets captures nest.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

#include "engine/core/callback_list.h"
#include "engine/core/trace.h"

namespace eng {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

namespace {
struct LogState {
  CallbackList<LogLevel, const std::string&> sinks;
  LogLevel echoLevel = LogLevel::Warning;
  bool echo = true;
  bool writing = false;  // a sink that logs must not recurse forever
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

namespace Log {
std::string OneLine(std::string_view text) {
  std::string out;
  // Unsigned, so bytes from 0x80 up, as in UTF-8 text, pass through instead of comparing as
  // negative.
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7f) {
      out += static_cast<char>(c);
    } else {
      char buf[12];
      // A newline becomes <U+000A>: 8 characters and a terminator, which fit in buf.
      std::snprintf(buf, sizeof buf, "<U+%04X>", c);
      out += buf;
    }
  }
  return out;
}

void Write(LogLevel level, std::string_view msg) {
  LogState& s = State();
  if (s.writing) return;
  s.writing = true;
  std::string text(msg);
  // The comparison relies on the enum order Info, Warning, Error.
  if (s.echo && level >= s.echoLevel) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
  s.sinks.Call(level, text);
  Trace::Emit("log", {{"level", LogLevelName(level)}, {"msg", text}});
  s.writing = false;
}
int AddSink(Sink sink) { return State().sinks.Add(std::move(sink)); }
void RemoveSink(int token) { State().sinks.Remove(token); }
void SetEchoLevel(LogLevel level) { State().echoLevel = level; }
void SetEcho(bool on) { State().echo = on; }
}  // namespace Log

LogCapture::LogCapture() : _echoWas(State().echo) {
  _token = Log::AddSink([this](LogLevel l, const std::string& m) { _lines.push_back({l, m}); });
  State().echo = false;
}
LogCapture::~LogCapture() {
  Log::RemoveSink(_token);
  State().echo = _echoWas;
}
// The default empty needle is found in every string, so Count(level) counts all captured lines of
// that level.
int LogCapture::Count(LogLevel level, std::string_view needle) const {
  int n = 0;
  for (auto& l : _lines)
    if (l.level == level && l.msg.find(needle) != std::string::npos) ++n;
  return n;
}
bool LogCapture::Contains(std::string_view needle) const {
  for (auto& l : _lines)
    if (l.msg.find(needle) != std::string::npos) return true;
  return false;
}

}  // namespace eng
