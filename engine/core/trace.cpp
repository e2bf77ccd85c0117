#include "engine/core/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/time.h"

namespace eng {

namespace {
struct TraceState {
  std::FILE* file = nullptr;
  std::string path;
  std::string writeError;
  CallbackList<const Trace::Json&> listeners;
};
TraceState& State() {
  static TraceState s;
  return s;
}
}  // namespace

namespace Trace {
bool Open(const std::string& path, std::string* error) {
  Close();
  State().writeError.clear();
  State().path = path;
  State().file = std::fopen(path.c_str(), "w");
  if (!State().file && error)
    *error = "cannot write event trace " + path + ": " + std::strerror(errno);
  return State().file != nullptr;
}
void Close() {
  TraceState& s = State();
  if (s.file && std::fclose(s.file) != 0 && s.writeError.empty())
    s.writeError = "cannot write event trace " + s.path + ": " + std::strerror(errno);
  s.file = nullptr;
}
bool IsOpen() { return State().file != nullptr; }
const std::string& WriteError() { return State().writeError; }

void Emit(std::string_view type, const Json& fields) {
  TraceState& s = State();
  if (!s.file && s.listeners.Empty()) return;
  Json e = Json::object();
  e["frame"] = Time::frameCount();
  e["t"] = Time::time();
  e["type"] = std::string(type);
  for (auto it = fields.begin(); it != fields.end(); ++it) e[it.key()] = it.value();
  if (s.file) {
    std::string line = e.dump(-1, ' ', false, Json::error_handler_t::replace);
    line += '\n';
    bool written = std::fwrite(line.data(), 1, line.size(), s.file) == line.size();
    if ((std::fflush(s.file) != 0 || !written) && s.writeError.empty())
      s.writeError = "cannot write event trace " + s.path + ": " + std::strerror(errno);
  }
  s.listeners.Call(e);
}

int AddListener(Listener listener) { return State().listeners.Add(std::move(listener)); }
void RemoveListener(int token) { State().listeners.Remove(token); }
}  // namespace Trace

TraceCapture::TraceCapture() {
  _token = Trace::AddListener([this](const Trace::Json& e) { _events.push_back(e); });
}
TraceCapture::~TraceCapture() { Trace::RemoveListener(_token); }
std::vector<Trace::Json> TraceCapture::OfType(std::string_view type) const {
  std::vector<Trace::Json> out;
  for (auto& e : _events)
    if (e["type"] == type) out.push_back(e);
  return out;
}

}  // namespace eng
