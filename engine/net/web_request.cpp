/*
 * Runs web requests on libcurl's multi interface without blocking the frame. Send stores a
 * Transfer and hands its easy handle to the multi handle; Poll, called early in each frame by
 * NetSystem, advances the transfers, turns finished ones into Responses and then runs their
 * callbacks. All of this shares the one NetState and takes no locks, so calls belong on one
 * thread.
 */
#include "engine/net/web_request.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/detail/curl_library.h"
#include "engine/net/detail/transport.h"

namespace eng::net {

namespace {

// Lives on the heap because libcurl keeps its raw address (write data and private pointer) until
// Release. Destroying it frees neither the easy handle nor the header list, so Release has to come
// first.
struct Transfer {
  RequestId id = 0;
  Request request;
  Callback done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  float timeout = 0;
};

struct NetState {
  std::string curlFile = detail::kCurlFile;
  const detail::CurlLibrary* curl = nullptr;
  std::string curlError;  // why there is no library; requests fail with it
  CURLM* multi = nullptr;
  RequestId nextId = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers;
};

NetState& S() {
  static NetState s;
  return s;
}

// Drives the transfers first thing in the frame, so routines waiting on them resume in it.
class NetSystem final : public System {
 public:
  void EarlyUpdate() override { Poll(); }
  void OnReset() override { CancelAll(); }
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  // Checked before appending, so the body never outgrows maxBytes. The flag lets Finish report the
  // size limit rather than a bare write error.
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// The multi handle, with the library opened on the first request; null (told once) without
// the library.
CURLM* Multi() {
  // The system is registered before the library is tried: without libcurl, Poll must still run to
  // deliver the failures.
  static bool systemAdded = false;
  if (!systemAdded) {
    static NetSystem system;
    Engine::AddSystem(&system);
    systemAdded = true;
  }
  NetState& s = S();
  // A non-empty curlError also marks a failed attempt, so opening is not retried until
  // UseCurlLibrary clears it.
  if (s.multi || !s.curlError.empty()) return s.multi;
  std::string error;
  s.curl = detail::LoadCurl(s.curlFile, error);
  if (!s.curl) {
    s.curlError = "web requests are unavailable (" + error + ")";
    Log::Warning(s.curlError + "; every request fails");
    return nullptr;
  }
  s.curl->global_init(CURL_GLOBAL_DEFAULT);
  s.multi = s.curl->multi_init();
  if (!s.multi) {
    s.curlError = "web requests are unavailable (libcurl did not start)";
    Log::Warning(s.curlError + "; every request fails");
  }
  return s.multi;
}

// The easy handle leaves the multi handle before its cleanup, and the header list is freed last
// because libcurl does not copy it. Transfers made without the library hold neither, so the null
// curl pointer is not touched.
void Release(Transfer& t) {
  const detail::CurlLibrary* curl = S().curl;
  if (t.easy) {
    curl->multi_remove_handle(S().multi, t.easy);
    curl->easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  if (t.headers) curl->slist_free_all(t.headers);
  t.headers = nullptr;
}

// Needs the easy handle still alive, so it runs before Release. It moves the body out of the
// transfer; a failed transfer may still carry a status and a partial body.
Response Finish(Transfer& t, CURLcode code) {
  Response r;
  r.url = t.request.url;
  S().curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  r.body = std::move(t.body);
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = detail::TooLarge(t.maxBytes);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    r.error = detail::TimedOut(t.timeout);
  } else if (code == CURLE_TOO_MANY_REDIRECTS) {
    r.error = "more than " + std::to_string(GetOptions().maxRedirects) + " redirects";
  } else if (code != CURLE_OK) {
    r.error = S().curl->easy_strerror(code);
  }
  return r;
}

}  // namespace

RequestId Send(const Request& request, Callback done) {
  CURLM* multi = Multi();
  NetState& s = S();
  auto t = std::make_unique<Transfer>();
  t->id = s.nextId++;
  t->request = request;
  t->done = std::move(done);
  RequestId id = t->id;
  // Without the library the request fails in the next frame, like any failed transfer.
  if (!multi) {
    s.transfers.emplace(id, std::move(t));
    return id;
  }
  const detail::CurlLibrary& curl = *s.curl;
  const Options& options = GetOptions();
  t->maxBytes = options.maxResponseBytes;
  t->timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : options.timeoutSeconds;
  // At least 1 ms, since libcurl reads 0 as no limit, or as its default for connecting. Connecting
  // cannot outlast the whole request: 2.5 s in total with 10 s to connect gives 2500 for both.
  long timeoutMs = std::max(1L, std::lround(t->timeout * 1000.0f));
  long connectMs = std::min(timeoutMs, std::max(1L, std::lround(options.connectTimeoutSeconds * 1000.0f)));

  CURL* e = curl.easy_init();
  t->easy = e;
  // Pointers handed over below must outlive this call. The body is therefore taken from the
  // transfer's own copy of the request, as libcurl does not copy POSTFIELDS, and t.get() stays
  // valid when the unique_ptr moves into the map.
  const auto set = curl.easy_setopt;
  set(e, CURLOPT_URL, request.url.c_str());
  set(e, CURLOPT_PROTOCOLS_STR, "http,https");
  set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(e, CURLOPT_FOLLOWLOCATION, 1L);
  set(e, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
  set(e, CURLOPT_SSL_VERIFYPEER, 1L);
  set(e, CURLOPT_SSL_VERIFYHOST, 2L);
  set(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  set(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  set(e, CURLOPT_NOSIGNAL, 1L);
  set(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes));
  set(e, CURLOPT_ACCEPT_ENCODING, "");
  set(e, CURLOPT_WRITEFUNCTION, OnData);
  set(e, CURLOPT_WRITEDATA, t.get());
  set(e, CURLOPT_PRIVATE, t.get());
  if (request.method == Method::Post) {
    set(e, CURLOPT_POST, 1L);
    set(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
    set(e, CURLOPT_POSTFIELDS, t->request.body.c_str());
    if (!request.contentType.empty())
      t->headers = curl.slist_append(t->headers, ("Content-Type: " + request.contentType).c_str());
    // No "Expect: 100-continue" round trip for larger bodies.
    t->headers = curl.slist_append(t->headers, "Expect:");
    set(e, CURLOPT_HTTPHEADER, t->headers);
  }
  curl.multi_add_handle(multi, e);
  s.transfers.emplace(id, std::move(t));
  return id;
}

// The callback of a cancelled request never runs. Unknown ids are ignored, and so is a request
// Poll has already collected: its callback still runs.
void Cancel(RequestId id) {
  auto it = S().transfers.find(id);
  if (it == S().transfers.end()) return;
  Release(*it->second);
  S().transfers.erase(it);
}

bool IsPending(RequestId id) { return S().transfers.count(id) != 0; }
int PendingCount() { return static_cast<int>(S().transfers.size()); }

void CancelAll() {
  for (auto& [id, t] : S().transfers) Release(*t);
  S().transfers.clear();
}

void Poll() {
  NetState& s = S();
  if (s.transfers.empty()) return;
  // Collect, then dispatch: a callback may send or cancel requests.
  std::vector<std::pair<Callback, Response>> finished;
  if (!s.multi) {
    for (auto& [id, t] : s.transfers) {
      Response r;
      r.url = t->request.url;
      r.error = s.curlError;
      finished.emplace_back(std::move(t->done), std::move(r));
    }
    // Cleared before the callbacks, so a request sent from one of them survives and fails in the
    // next frame.
    s.transfers.clear();
    detail::RunCallbacks(finished);
    return;
  }
  const detail::CurlLibrary& curl = *s.curl;
  int running = 0;
  curl.multi_perform(s.multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl.multi_info_read(s.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* raw = nullptr;
    curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
    if (!raw) continue;
    auto it = s.transfers.find(raw->id);
    if (it == s.transfers.end()) continue;
    // The result is read from msg before Release, because removing the easy handle invalidates the
    // message.
    Response r = Finish(*raw, msg->data.result);
    finished.emplace_back(std::move(raw->done), std::move(r));
    Release(*raw);
    s.transfers.erase(it);
  }
  detail::RunCallbacks(finished);
}

namespace detail {

void UseCurlLibrary(const std::string& file) {
  // Must come first: Release still needs the old function table and multi handle. The next Send
  // then opens the new file.
  CancelAll();
  NetState& s = S();
  if (s.multi) s.curl->multi_cleanup(s.multi);
  s.multi = nullptr;
  s.curl = nullptr;
  s.curlError.clear();
  s.curlFile = file;
}

}  // namespace detail

}  // namespace eng::net
