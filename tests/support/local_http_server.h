// LocalHttpServer: a small HTTP/1.1 server on 127.0.0.1 (a free port), one thread per
// connection, for tests that need real requests over real sockets.
//
//   test::LocalHttpServer server([](const test::HttpRequest& r) {
//     return test::HttpReply{200, R"({"ads_focus":true})"};
//   });
//   Send(server.Url("/flag.json"));
//
// Every request is answered with "Connection: close". Stop (or the destructor) cuts slow
// replies short and joins every thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct HttpRequest {
  std::string method;  // "GET", "POST"
  std::string target;  // path and query as sent ("/a?b=1")
  std::string contentType;
  std::string body;
};

struct HttpReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  int delayMs = 0;  // wait before answering (interrupted by Stop)
};

class LocalHttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;
  explicit LocalHttpServer(Handler handler);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  /// "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;
  /// Requests received so far, in order.
  std::vector<HttpRequest> Requests() const;
  int RequestCount() const;
  void Stop();

 private:
  void AcceptLoop();
  void Serve(int fd);

  Handler _handler;
  int _listen = -1;
  int _port = 0;
  std::atomic<bool> _stopping{false};
  std::thread _acceptor;
  mutable std::mutex _mutex;
  std::condition_variable _stopped;
  std::vector<std::thread> _workers;
  std::vector<HttpRequest> _requests;
};

}  // namespace test
