/*
 * Exercises the game's HTTP layer, from building query strings to fetching images, against a
 * server running inside the test. Callbacks arrive while engine frames run, so each networked test
 * sends its request and then pumps frames until the expected answer is in. The server keeps what
 * it received, which lets a test compare the bytes sent with the data given to the client.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/image_io.h"
#include "game/ads/download_texture_custom.h"
#include "game/ads/http_client_main.h"
#include "game/ads/http_data.h"
#include "tests/game/game_fixture.h"
#include "tests/support/local_http_server.h"
#include "tests/support/run_until.h"

using game::HTTPData;
using VellGame::HTTPClientMain;
using VellGame::HTTPResponseCallback;

namespace {

class HttpClientTest : public test::GameFixture {};

TEST(HTTPDataTest, GenerateURLEncodesKeysAndValues) {
  struct Case {
    game::HTTPDictionary data;
    const char* url;
  } cases[] = {
      {{{"a", "1"}, {"b", "2"}}, "?a=1&b=2"},
      {{{"b", "2"}, {"a", "1"}}, "?b=2&a=1"},               // the dictionary's order
      {{{"q", "x&admin=1"}}, "?q=x%26admin%3D1"},           // a value cannot add a parameter
      {{{"name", "Vell Game"}, {"k=y", "#"}}, "?name=Vell%20Game&k%3Dy=%23"},
  };
  for (const auto& c : cases) EXPECT_EQ(HTTPData::GenerateURL(c.data), c.url);
}

TEST(HTTPDataTest, CreateDataPairsKeysWithValues) {
  EXPECT_EQ(HTTPData::CreateData({"a", "b"}, {"1", "2"}), (game::HTTPDictionary{{"a", "1"}, {"b", "2"}}));
  eng::LogCapture log;
  // The shorter list sets the length: "b" has no value, so it is dropped with one warning.
  EXPECT_EQ(HTTPData::CreateData({"a", "b"}, {"1"}), (game::HTTPDictionary{{"a", "1"}}));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "2 keys but 1 values"), 1);
}

TEST_F(HttpClientTest, GetAndPostReachTheServerAsSent) {
  test::LocalHttpServer server([](const test::HttpRequest& r) { return test::HttpReply{200, r.method + " " + r.target}; });
  std::vector<std::string> answers;
  // Writes to a local vector by reference, so the test has to wait for both answers before it
  // returns.
  auto keep = [&](const HTTPResponseCallback& r) { answers.push_back(r.text()); };
  eng::LogCapture log;
  HTTPClientMain::Instance()->GET(server.Url("/get"), {{"level", "12"}, {"q", "a b&c"}}, keep);
  HTTPClientMain::Instance()->POST(server.Url("/post"), {{"user", "x y"}, {"pin", "1&2"}}, keep);
  HTTPClientMain::Instance()->POSTFullUrl(server.Url("/empty"), {}, nullptr);  // no callback: fine
  // The third request has no callback and never adds an answer, so its arrival shows only in the
  // server's count.
  ASSERT_TRUE(test::RunFramesUntil([&] { return answers.size() == 2 && server.RequestCount() == 3; }));

  auto got = server.Requests();
  // Requests may arrive in any order; sorting by target puts /empty at 0, /get at 1 and /post at
  // 2.
  std::sort(got.begin(), got.end(), [](auto& a, auto& b) { return a.target < b.target; });
  EXPECT_EQ(got[1].target, "/get?level=12&q=a%20b%26c");
  EXPECT_EQ(got[2].method, "POST");
  // In "1%262" the %26 is the escaped ampersand and the last 2 belongs to the value; unescaped,
  // the pin would split into two fields.
  EXPECT_EQ(got[2].body, "user=x%20y&pin=1%262");
  EXPECT_EQ(got[2].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(got[0].body, "");
  // The log names the fields, never their values.
  EXPECT_TRUE(log.Contains("fields: user, pin"));
  EXPECT_FALSE(log.Contains("1&2"));
}

TEST_F(HttpClientTest, ARequestMadeDuringTheSplashAnswersAfterTheSceneChanged) {
  test::LocalHttpServer server([](const test::HttpRequest&) { return test::HttpReply{200, "late", "text/plain", 100}; });
  eng::SceneManager::LoadScene(game::SplashSceneName);
  eng::Engine::RunFrames(1);
  std::string answer;
  HTTPClientMain::Instance()->GETFullUrl(server.Url("/"), [&](const HTTPResponseCallback& r) { answer = r.text(); });
  // No frame runs between sending the request and asking for the new scene, so the answer has to
  // outlive the change.
  eng::SceneManager::LoadScene(game::MainSceneName);
  ASSERT_TRUE(test::RunFramesUntil([&] { return !answer.empty(); }));
  EXPECT_EQ(answer, "late");
  // Exactly one client is left: the scene change neither destroyed it nor made a second.
  EXPECT_EQ(eng::FindObjectsOfType<HTTPClientMain>().size(), 1u);
}

TEST_F(HttpClientTest, DownloadTextureGivesTheImageOrAnEmptyTextureAndALine) {
  // Four bytes per pixel. Unequal sides reveal swapped width and height, and neither equals the 4
  // of the fallback texture.
  std::vector<std::uint8_t> rgba(5 * 7 * 4, 200);
  auto png = eng::render::EncodePng(5, 7, rgba);
  test::LocalHttpServer server([&](const test::HttpRequest& r) {
    if (r.target == "/icon.png") return test::HttpReply{200, std::string(png.begin(), png.end()), "image/png"};
    // The status is 200 here too, so the fallback must come from content that is no image, not
    // from an error code.
    return test::HttpReply{200, "<html>", "text/html"};
  });
  struct Case {
    const char* path;
    int width, height, warnings;
  } cases[] = {{"/icon.png", 5, 7, 0}, {"/page", 4, 4, 1}};
  for (const auto& c : cases) {
    eng::LogCapture log;
    std::shared_ptr<eng::Texture2D> texture;
    game::DownloadTextureCustom::Download(server.Url(c.path), [&](std::shared_ptr<eng::Texture2D> t) { texture = t; });
    ASSERT_TRUE(test::RunFramesUntil([&] { return texture != nullptr; })) << c.path;
    EXPECT_EQ(texture->width(), c.width) << c.path;
    EXPECT_EQ(texture->height(), c.height) << c.path;
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), c.warnings) << c.path;
  }
}

}  // namespace
