/*
 * Checks how VellExecute turns a small JSON document, fetched over HTTP, into its ad focus flag. A
 * local server plays the remote side: a test puts the server's address in the ads_focus_url
 * setting, makes the component, and runs frames until the reply has been handled. The setting has
 * to be there before the component runs, and the request moves on only while frames do. Good
 * replies are judged by the flag, bad ones by the flag staying false and a single warning in the
 * log.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/net/web_request.h"
#include "game/ads/vell_execute.h"
#include "tests/game/game_fixture.h"
#include "tests/support/local_http_server.h"
#include "tests/support/run_until.h"

using VellGame::VellExecute;

namespace {

class AdFocusTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Short enough for the slow reply (2 s) to time out, long enough for a local answer on a
    // loaded machine under the sanitizers.
    eng::net::Options o;
    o.timeoutSeconds = 1.0f;
    eng::net::SetOptions(o);
  }
  // A VellExecute fetching `path` of the server, run until the request finished.
  VellExecute* FetchFrom(test::LocalHttpServer& server, const std::string& path, eng::LogCapture& log) {
    game::GameSettings::Set("ads_focus_url", server.Url(path));
    auto* v = eng::GameObject::Create("VellExecute")->AddComponent<VellExecute>();
    // Both conditions are needed. Nothing is pending before the request starts, so the pending
    // count alone would end the wait at once; the request count alone would end it when the server
    // is asked, before the reply is in. Comparing with the earlier count lets several fetches
    // share a server.
    int before = server.RequestCount();
    EXPECT_TRUE(test::RunFramesUntil([&] { return server.RequestCount() > before && eng::net::PendingCount() == 0; }));
    eng::Engine::RunFrames(2);  // the routine hands the response over
    return v;
  }
};

// The error page and the slow reply both carry a true flag, so a reader that ignored the status or
// the timeout would show up as focus. Unlisted paths get a 404.
test::HttpReply Serve(const test::HttpRequest& r) {
  if (r.target == "/true") return {200, R"({"ads_focus":true,"other":1})"};
  if (r.target == "/false") return {200, R"({"ads_focus":false})"};
  if (r.target == "/missing") return {200, R"({"other":true})"};
  if (r.target == "/text") return {200, "<html>not json</html>", "text/html"};
  if (r.target == "/array") return {200, "[true]"};
  if (r.target == "/string") return {200, R"({"ads_focus":"yes"})"};
  if (r.target == "/500") return {500, R"({"ads_focus":true})"};
  if (r.target == "/slow") return {200, R"({"ads_focus":true})", "application/json", 2000};
  return {404, ""};
}

TEST_F(AdFocusTest, TheFlagFollowsTheDocument) {
  test::LocalHttpServer server(Serve);
  struct Case {
    const char* path;
    bool focus;
    const char* infoLine;  // the flag's line, or empty
    const char* warning;   // the one warning of a bad response, or empty
  } cases[] = {
      {"/true", true, "True", ""},
      {"/false", false, "False", ""},
      {"/missing", false, "False", ""},
      {"/text", false, "", "is not JSON"},
      {"/array", false, "", "is not a JSON object"},
      {"/string", false, "", "ads_focus"},
      {"/500", false, "", "HTTP 500"},  // an error page is not the document, whatever it holds
      {"/slow", false, "", "timed out"},
  };
  // The log capture is made anew for each case and before the fetch, so the counts below belong to
  // that case alone.
  for (const auto& c : cases) {
    eng::LogCapture log;
    VellExecute* v = FetchFrom(server, c.path, log);
    EXPECT_EQ(v->IsAdFocus(), c.focus) << c.path;
    if (*c.infoLine) {
      EXPECT_EQ(log.Count(eng::LogLevel::Info, c.infoLine), 1) << c.path;
    }
    // The total is checked as well as the text: a bad reply must give its own warning and no
    // second one, and a good reply none.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), *c.warning ? 1 : 0) << c.path;
    if (*c.warning) {
      EXPECT_EQ(log.Count(eng::LogLevel::Warning, c.warning), 1) << c.path;
    }
    // The destroyed object gets a frame to go away before the next case makes another of the same
    // name.
    eng::Destroy(v->gameObject());
    eng::Engine::RunFrames(1);
  }
}

// The reply is held back 600 ms, well inside the 2 s timeout set here. Had the fetch blocked, the
// answer would be in after three frames and nothing would be pending.
TEST_F(AdFocusTest, FalseUntilTheAnswerArrivesAndTheFetchNeverBlocksAFrame) {
  test::LocalHttpServer server([](const test::HttpRequest&) {
    return test::HttpReply{200, R"({"ads_focus":true})", "application/json", 600};
  });
  eng::net::Options o;
  o.timeoutSeconds = 2;
  eng::net::SetOptions(o);
  game::GameSettings::Set("ads_focus_url", server.Url("/flag"));
  auto* v = eng::GameObject::Create("VellExecute")->AddComponent<VellExecute>();
  eng::Engine::RunFrames(3);  // frames go on while the server takes its time
  EXPECT_EQ(eng::net::PendingCount(), 1);
  EXPECT_FALSE(v->IsAdFocus());
  ASSERT_TRUE(test::RunFramesUntil([&] { return v->IsAdFocus(); }));
}

// The first component comes with the scenes and persists; the second is made by hand while IsInit
// is already true and does not. Two requests in total, one from each, show that the second did not
// borrow the first one's answer.
TEST_F(AdFocusTest, OnlyTheFirstStaysAcrossScenesButEachFetches) {
  test::LocalHttpServer server(Serve);
  game::GameSettings::Set("ads_focus_url", server.Url("/true"));
  eng::SceneManager::LoadScene(game::SplashSceneName);
  ASSERT_LT(RunUntilScene(game::MainSceneName), 400);
  ASSERT_TRUE(test::RunFramesUntil([] {
    // The object may not exist yet on the first frames, hence the null test.
    auto* v = eng::FindObjectOfType<VellExecute>();
    return v && v->IsAdFocus();
  }));
  auto* first = eng::FindObjectOfType<VellExecute>();
  EXPECT_TRUE(first->gameObject()->isPersistent());
  EXPECT_TRUE(VellExecute::IsInit);

  auto* second = eng::GameObject::Create("VellExecute2")->AddComponent<VellExecute>();
  EXPECT_FALSE(second->gameObject()->isPersistent());
  ASSERT_TRUE(test::RunFramesUntil([&] { return second->IsAdFocus(); }));
  EXPECT_EQ(server.RequestCount(), 2);
}

// Relies on the fixture leaving ads_focus_url unset.
TEST_F(AdFocusTest, NoUrlMeansNoRequestAndNoFocus) {
  eng::LogCapture log;
  auto* v = eng::GameObject::Create("VellExecute")->AddComponent<VellExecute>();
  eng::Engine::RunFrames(3);
  EXPECT_FALSE(v->IsAdFocus());
  EXPECT_EQ(eng::net::PendingCount(), 0);
  EXPECT_TRUE(log.Contains("no ads_focus_url"));
}

}  // namespace
