/*
 * Accepts loopback connections on one thread and gives each to a worker thread, which reads one
 * request, records it, asks the handler for a reply, sends it and closes the socket. The atomic
 * _stopping ends both kinds of loop, which poll in 20 ms steps so that they notice it soon. _mutex
 * guards the recorded requests and the worker list, and _stopped wakes workers that are sitting
 * out a reply delay.
 */
#include "tests/support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

namespace test {

namespace {
// A status outside the list still makes a complete status line: 418 goes out as "HTTP/1.1 418
// Status".
const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data, so the loop goes on from the count so far. MSG_NOSIGNAL
    // turns a closed peer into an error return instead of a SIGPIPE that would end the test
    // process.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}
}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler) : _handler(std::move(handler)) {
  _listen = ::socket(AF_INET, SOCK_STREAM, 0);
  if (_listen < 0) throw std::runtime_error("test server: no socket");
  int one = 1;
  ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
  addr.sin_port = 0;
  if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_listen, 16) != 0)
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  socklen_t len = sizeof addr;
  ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
  _port = ntohs(addr.sin_port);
  // Started last, since the loop uses _listen at once.
  _acceptor = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() { Stop(); }

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<HttpRequest> LocalHttpServer::Requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}

int LocalHttpServer::RequestCount() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(_requests.size());
}

void LocalHttpServer::Stop() {
  // Only the first call does the work, so the destructor may follow an explicit Stop.
  if (_stopping.exchange(true)) return;
  _stopped.notify_all();
  // The acceptor must be gone before the list is taken, or it could still add a worker that nobody
  // joins.
  if (_acceptor.joinable()) _acceptor.join();
  std::vector<std::thread> workers;
  {
    // The lock covers only the swap: workers lock _mutex themselves, so joining them while holding
    // it would deadlock.
    std::lock_guard lock(_mutex);
    workers.swap(_workers);
  }
  for (auto& t : workers) t.join();
  ::close(_listen);
}

void LocalHttpServer::AcceptLoop() {
  while (!_stopping) {
    pollfd p{_listen, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept(_listen, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(_mutex);
    _workers.emplace_back([this, fd] { Serve(fd); });
  }
}

void LocalHttpServer::Serve(int fd) {
  std::string data;
  char buf[4096];
  std::size_t headerEnd = std::string::npos;
  std::size_t contentLength = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Read the head, then the body the head announces.
  while (!_stopping && std::chrono::steady_clock::now() < deadline) {
    // The 4 is the blank line's "\r\n\r\n": a 100-byte head with a 20-byte body is complete at 124
    // bytes.
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    data.append(buf, static_cast<std::size_t>(n));
    if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
      std::string head = Lower(data.substr(0, headerEnd));
      // The leading "\r\n" ties the match to the start of a header line; 17 is the length of the
      // whole search text.
      if (auto at = head.find("\r\ncontent-length:"); at != std::string::npos)
        contentLength = std::stoul(head.substr(at + 17));
    }
  }
  HttpRequest request;
  // Without a full head nothing is recorded or answered, and the connection is just closed.
  if (headerEnd != std::string::npos) {
    std::string line = data.substr(0, data.find("\r\n"));
    auto sp1 = line.find(' ');
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4.
    auto sp2 = line.find(' ', sp1 + 1);
    request.method = line.substr(0, sp1);
    request.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string head = data.substr(0, headerEnd);
    std::string lower = Lower(head);
    if (auto at = lower.find("\r\ncontent-type:"); at != std::string::npos) {
      auto end = lower.find("\r\n", at + 2);
      // Found in the lowered copy but cut from the head as sent, so the value keeps its case;
      // offsets match in both.
      request.contentType = head.substr(at + 15, end == std::string::npos ? std::string::npos : end - at - 15);
      while (!request.contentType.empty() && request.contentType.front() == ' ') request.contentType.erase(0, 1);
    }
    request.body = data.substr(headerEnd + 4, contentLength);
    {
      std::lock_guard lock(_mutex);
      _requests.push_back(request);
    }
    // Called without the lock on the worker's thread, so handlers for several connections can
    // overlap and must guard what they share.
    HttpReply reply = _handler(request);
    if (reply.delayMs > 0) {
      std::unique_lock lock(_mutex);
      _stopped.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return _stopping.load(); });
    }
    if (!_stopping) {
      std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
      out += "Content-Type: " + reply.contentType + "\r\n";
      out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
      out += reply.body;
      SendAll(fd, out);
    }
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

}  // namespace test
