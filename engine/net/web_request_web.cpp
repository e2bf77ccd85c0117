// Web requests in the browser: the Emscripten fetch API (XMLHttpRequest underneath). Its
// callbacks arrive between frames; finished requests wait there for Poll, so the callbacks of
// the interface still run in a frame, on the main thread, never inside Send. The browser
// verifies certificates and follows redirects by its own rules.
#include <emscripten/fetch.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/net/detail/transport.h"
#include "engine/net/web_request.h"

namespace eng::net {

namespace {

struct Transfer {
  RequestId id = 0;
  Request request;
  Callback done;
  emscripten_fetch_t* fetch = nullptr;
  std::size_t maxBytes = 0;
  float timeout = 0;
  double started = 0;
  bool finished = false;
  Response response;
};

struct NetState {
  RequestId nextId = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers;
  bool installed = false;
};

NetState& S() {
  static NetState s;
  return s;
}

class NetSystem final : public System {
 public:
  void EarlyUpdate() override { Poll(); }
  void OnReset() override { CancelAll(); }
};

void Install() {
  if (S().installed) return;
  static NetSystem system;
  Engine::AddSystem(&system);
  S().installed = true;
}

bool IsHttp(std::string_view url) {
  return url.substr(0, 7) == "http://" || url.substr(0, 8) == "https://";
}

void Close(Transfer& t) {
  if (!t.fetch) return;
  emscripten_fetch_t* f = t.fetch;
  t.fetch = nullptr;
  f->userData = nullptr;  // a close in flight reports an error nobody waits for
  emscripten_fetch_close(f);
}

void Complete(emscripten_fetch_t* f, bool transferred) {
  auto* t = static_cast<Transfer*>(f->userData);
  if (!t) return;
  Response& r = t->response;
  r.url = t->request.url;
  r.status = f->status;
  const double elapsed = emscripten_get_now() / 1000.0 - t->started;
  if (f->numBytes > t->maxBytes) {
    r.error = detail::TooLarge(t->maxBytes);
  } else {
    if (f->data && f->numBytes) r.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    if (!transferred) {
      r.status = 0;
      r.error = elapsed >= t->timeout - 0.05 ? detail::TimedOut(t->timeout)
                                             : std::string("could not reach the server");
    }
  }
  t->finished = true;
  Close(*t);
}

void OnSuccess(emscripten_fetch_t* f) { Complete(f, true); }
// HTTP errors (a 404) arrive here too, with their status: the transfer itself worked.
void OnError(emscripten_fetch_t* f) { Complete(f, f->status >= 100 && f->status < 600); }

}  // namespace

RequestId Send(const Request& request, Callback done) {
  Install();
  NetState& s = S();
  const Options& options = GetOptions();
  auto t = std::make_unique<Transfer>();
  t->id = s.nextId++;
  t->request = request;
  t->done = std::move(done);
  t->maxBytes = options.maxResponseBytes;
  t->timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : options.timeoutSeconds;
  t->started = emscripten_get_now() / 1000.0;
  t->response.url = request.url;
  if (!IsHttp(request.url)) {
    t->response.error = "Unsupported protocol";
    t->finished = true;
  } else {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    const bool post = request.method == Method::Post;
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(t->timeout * 1000.0f);
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.userData = t.get();
    const char* headers[] = {"Content-Type", t->request.contentType.c_str(), nullptr};
    if (post) {
      attr.requestData = t->request.body.data();
      attr.requestDataSize = t->request.body.size();
      if (!t->request.contentType.empty()) attr.requestHeaders = headers;
    }
    t->fetch = emscripten_fetch(&attr, t->request.url.c_str());
  }
  RequestId id = t->id;
  s.transfers.emplace(id, std::move(t));
  return id;
}

void Cancel(RequestId id) {
  auto it = S().transfers.find(id);
  if (it == S().transfers.end()) return;
  Close(*it->second);
  S().transfers.erase(it);
}

bool IsPending(RequestId id) { return S().transfers.count(id) != 0; }
int PendingCount() { return static_cast<int>(S().transfers.size()); }

void CancelAll() {
  for (auto& [id, t] : S().transfers) Close(*t);
  S().transfers.clear();
}

void Poll() {
  NetState& s = S();
  // Collect, then dispatch: a callback may send or cancel requests.
  std::vector<std::pair<Callback, Response>> finished;
  for (auto it = s.transfers.begin(); it != s.transfers.end();) {
    if (!it->second->finished) {
      ++it;
      continue;
    }
    finished.emplace_back(std::move(it->second->done), std::move(it->second->response));
    it = s.transfers.erase(it);
  }
  detail::RunCallbacks(finished);
}

}  // namespace eng::net
