// The event trace: one JSON object per line with "frame", "t" (game seconds) and "type".
// Tests read it to follow a run; listeners see every event even without a file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

namespace Trace {
using Json = nlohmann::ordered_json;
/// Starts writing to `path` (truncates). Returns false, with the reason in `error`, on failure.
bool Open(const std::string& path, std::string* error = nullptr);
void Close();
bool IsOpen();
/// The first failure to write the file (a full disk), from Emit or Close; empty while every
/// line landed. Cleared by Open.
const std::string& WriteError();
/// Writes {"frame", "t", "type", ...fields}. Flushed per line so a killed run keeps its trace.
void Emit(std::string_view type, const Json& fields = Json::object());

using Listener = std::function<void(const Json& event)>;
int AddListener(Listener listener);
void RemoveListener(int token);
}  // namespace Trace

/// Records every trace event while it lives (for tests).
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  const std::vector<Trace::Json>& Events() const { return _events; }
  /// Events of one type, in order.
  std::vector<Trace::Json> OfType(std::string_view type) const;
  int Count(std::string_view type) const { return static_cast<int>(OfType(type).size()); }
  void Clear() { _events.clear(); }

 private:
  std::vector<Trace::Json> _events;
  int _token;
};

}  // namespace eng
