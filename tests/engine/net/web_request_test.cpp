/*
 * Runs real HTTP requests against a server inside the test process and checks what the callbacks
 * receive. Send only starts a request; its callback fires while later frames run, so each test
 * must pump frames until the answer is there. Failures of any kind come through the same callback
 * as successes, told apart by Ok(), the status and the error text. Options and the chosen curl
 * library are shared by all requests, so a test sets them before it sends.
 */
#include "engine/net/web_request.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/detail/curl_library.h"
#include "engine/net/texture_download.h"
#include "engine/render/image_io.h"
#include "tests/support/fresh_test.h"
#include "tests/support/local_http_server.h"
#include "tests/support/run_until.h"

namespace {

using eng::net::Request;
using eng::net::Response;

// Turns the callback interface into a call that waits, for tests that need one answer at a time.
class WebRequest : public test::FreshTest {
 protected:
  // Sends and runs frames until the answer came.
  std::optional<Response> Fetch(Request r) {
    std::optional<Response> got;
    eng::net::Send(r, [&](const Response& res) { got = res; });
    // A plain EXPECT, so on a timeout the empty optional is still returned; callers must test it
    // before they use it.
    EXPECT_TRUE(test::RunFramesUntil([&] { return got.has_value(); }));
    return got;
  }
};

TEST_F(WebRequest, GetReturnsStatusAndBodyInALaterFrame) {
  test::LocalHttpServer server([](const test::HttpRequest& r) { return test::HttpReply{200, "hello " + r.target}; });
  bool called = false;
  Request r;
  r.url = server.Url("/x?a=1");
  eng::net::Send(r, [&](const Response&) { called = true; });
  EXPECT_FALSE(called);  // never from inside Send
  // A second, separate request to the same address; the first is still under way.
  auto res = Fetch(r);
  ASSERT_TRUE(res);
  EXPECT_TRUE(res->Ok());
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "hello /x?a=1");
  // The two answers may come in either order, so the first is waited for on its own before the
  // count of pending requests is checked.
  ASSERT_TRUE(test::RunFramesUntil([&] { return called; }));
  EXPECT_EQ(eng::net::PendingCount(), 0);
}

TEST_F(WebRequest, PostSendsBodyAndContentType) {
  test::LocalHttpServer server([](const test::HttpRequest&) { return test::HttpReply{200, "ok"}; });
  Request r;
  r.method = eng::net::Method::Post;
  r.url = server.Url("/form");
  // Already encoded by the caller: the %26 must arrive as it is and not be encoded again.
  r.body = "a=1&b=x%26y";
  r.contentType = "application/x-www-form-urlencoded";
  ASSERT_TRUE(Fetch(r));
  auto got = server.Requests();
  // One call sends the request once.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].body, "a=1&b=x%26y");
  EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
}

TEST_F(WebRequest, FailuresSayWhy) {
  test::LocalHttpServer server([](const test::HttpRequest& r) {
    if (r.target == "/error") return test::HttpReply{500, "boom"};
    if (r.target == "/slow") return test::HttpReply{200, "late", "text/plain", 3000};
    if (r.target == "/big") return test::HttpReply{200, std::string(5000, 'x')};
    return test::HttpReply{404, ""};
  });
  // Starts from the current options so that just these two change. The /slow answer must come
  // later than the 0.2 s timeout, and the 5000 bytes of /big must exceed the limit of 1000.
  eng::net::Options o = eng::net::GetOptions();
  o.timeoutSeconds = 0.2f;
  o.maxResponseBytes = 1000;
  eng::net::SetOptions(o);

  Request r;
  r.url = server.Url("/error");
  auto error = Fetch(r);
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->Ok());
  // A server error is still a full answer: the status and body are delivered although Ok() is
  // false.
  EXPECT_EQ(error->status, 500);
  EXPECT_EQ(error->body, "boom");
  EXPECT_NE(error->Describe().find("HTTP 500"), std::string::npos);

  r.url = server.Url("/slow");
  auto slow = Fetch(r);
  ASSERT_TRUE(slow);
  EXPECT_FALSE(slow->Ok());
  // Here the transfer itself failed, so the reason is in error, with the limit that was in force.
  EXPECT_EQ(slow->error, "timed out after 0.2 s");

  r.url = server.Url("/big");
  auto big = Fetch(r);
  ASSERT_TRUE(big);
  EXPECT_FALSE(big->Ok());
  EXPECT_EQ(big->error, "response larger than 1000 bytes");

  r.url = "file:///etc/hostname";  // only http and https
  auto file = Fetch(r);
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->Ok());
  EXPECT_FALSE(file->error.empty());
}

// The library is opened on the first request; without it requests fail like any transfer.
TEST_F(WebRequest, WithoutTheLibraryRequestsFailInALaterFrameAndSayWhy) {
  eng::net::detail::UseCurlLibrary("libcurl-stuntway-absent.so.4");
  eng::LogCapture log;
  std::vector<Response> got;
  Request r;
  // The .invalid domain is reserved and never resolves, so no real host can answer.
  r.url = "https://example.invalid/flag.json";
  eng::net::Send(r, [&](const Response& res) { got.push_back(res); });
  // Two requests are needed to show that each one gets its own failure while the warning below is
  // logged once.
  eng::net::Send(r, [&](const Response& res) { got.push_back(res); });
  EXPECT_TRUE(got.empty());  // never from inside Send
  ASSERT_TRUE(test::RunFramesUntil([&] { return got.size() == 2; }));
  for (const Response& res : got) {
    EXPECT_FALSE(res.Ok());
    // Status 0 means that no HTTP answer arrived; the address is still filled in, so the caller
    // can tell which request failed.
    EXPECT_EQ(res.status, 0);
    EXPECT_EQ(res.url, r.url);
    EXPECT_NE(res.error.find("web requests are unavailable (cannot open libcurl-stuntway-absent.so.4"),
              std::string::npos) << res.error;
  }
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "libcurl-stuntway-absent.so.4"), 1);
  EXPECT_EQ(eng::net::PendingCount(), 0);

  // Back on the real library, requests go through again.
  eng::net::detail::UseCurlLibrary(eng::net::detail::kCurlFile);
  test::LocalHttpServer server([](const test::HttpRequest&) { return test::HttpReply{200, "back"}; });
  r.url = server.Url("/");
  auto res = Fetch(r);
  ASSERT_TRUE(res);
  EXPECT_TRUE(res->Ok()) << res->Describe();
  EXPECT_EQ(res->body, "back");
}

TEST_F(WebRequest, CancelledRequestNeverCallsBack) {
  // The reply is held back so that Cancel comes before the answer.
  test::LocalHttpServer server([](const test::HttpRequest&) { return test::HttpReply{200, "x", "text/plain", 100}; });
  bool called = false;
  Request r;
  r.url = server.Url("/");
  auto id = eng::net::Send(r, [&](const Response&) { called = true; });
  EXPECT_TRUE(eng::net::IsPending(id));
  eng::net::Cancel(id);
  EXPECT_FALSE(eng::net::IsPending(id));
  // The condition is never true, so frames run for the whole time limit, giving a late answer its
  // chance to call back wrongly.
  test::RunFramesUntil([] { return false; }, 0.3);
  EXPECT_FALSE(called);
}

TEST_F(WebRequest, TextureDownloadDecodesOrSaysWhy) {
  // Three wide and two high, four bytes a pixel; unequal sides would reveal a swapped width and
  // height.
  std::vector<std::uint8_t> rgba(3 * 2 * 4, 0);
  rgba[0] = 255;  // top-left red
  rgba[3] = 255;
  auto png = eng::render::EncodePng(3, 2, rgba);
  test::LocalHttpServer server([&](const test::HttpRequest& r) {
    // Built from a range because PNG data holds zero bytes, which would cut a C string short.
    if (r.target == "/car.png") return test::HttpReply{200, std::string(png.begin(), png.end()), "image/png"};
    if (r.target == "/text") return test::HttpReply{200, "not an image", "text/plain"};
    return test::HttpReply{404, "missing"};
  });
  struct Case {
    const char* path;
    bool decoded;
    const char* why;
  } cases[] = {{"/car.png", true, ""}, {"/text", false, "not a readable"}, {"/gone.png", false, "HTTP 404"}};
  for (const auto& c : cases) {
    // A separate flag is needed because a null texture is also an answer.
    bool done = false;
    std::shared_ptr<eng::Texture2D> texture;
    std::string error;
    eng::net::DownloadTexture(server.Url(c.path), [&](std::shared_ptr<eng::Texture2D> t, const std::string& e) {
      done = true;
      texture = std::move(t);
      error = e;
    });
    ASSERT_TRUE(test::RunFramesUntil([&] { return done; })) << c.path;
    EXPECT_EQ(texture != nullptr, c.decoded) << c.path;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.path << ": " << error;
    if (texture) {
      EXPECT_EQ(texture->width(), 3);
      EXPECT_EQ(texture->height(), 2);
      // Only the top-left pixel is red, so a flipped image would have 0 here.
      EXPECT_EQ(texture->pixels()[0], 255);
    }
  }
}

}  // namespace
