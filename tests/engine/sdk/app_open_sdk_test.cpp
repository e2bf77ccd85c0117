/*
 * Loads app-open ads, shows them and records their notifications in a shared list to check content
 * and order. Load answers and notifications arrive in later frames, so every check follows a run
 * of the engine. An ad object can be shown once; a further show or a destroyed ad takes another
 * path.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/sdk/ad_card.h"
#include "engine/sdk/app_open_sdk.h"
#include "tests/support/fresh_test.h"

namespace {

using namespace eng::sdk;

class AppOpenSdkTest : public test::FreshTest {
 protected:
  // The callback writes to a local by reference, which is sound only because the frames that
  // deliver it run before the return. Gives null when the load failed.
  std::shared_ptr<AppOpenAd> LoadOne() {
    std::shared_ptr<AppOpenAd> got;
    AppOpenAd::Load("unit-1", ScreenOrientation::Portrait, AdRequest{},
                    [&](std::shared_ptr<AppOpenAd> ad, const std::string&) { got = ad; });
    eng::Engine::RunSeconds(1.1f);
    return got;
  }
  void Watch(AppOpenAd& ad) {
    ad.OnAdFullScreenContentOpened = [this] { seen.push_back("opened"); };
    ad.OnAdImpressionRecorded = [this] { seen.push_back("impression"); };
    ad.OnAdPaid = [this](const std::string& c, std::int64_t v) { seen.push_back("paid " + c + " " + std::to_string(v)); };
    ad.OnAdFullScreenContentClosed = [this] { seen.push_back("closed"); };
    ad.OnAdFullScreenContentFailed = [this](const std::string& e) { seen.push_back("failed " + e); };
  }
  std::vector<std::string> seen;
};

TEST_F(AppOpenSdkTest, AShownAdNotifiesInOrderAndOnlyOnce) {
  auto ad = LoadOne();
  ASSERT_TRUE(ad);
  Watch(*ad);
  ad->Show();
  EXPECT_TRUE(seen.empty()) << "notifications come in a later frame";
  eng::Engine::RunSeconds(5.2f);
  EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid USD 3000", "closed"}));
  seen.clear();
  ad->Show();
  eng::Engine::RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"failed The ad has already been shown"}));
}

TEST_F(AppOpenSdkTest, LoadErrorsAndDestroyedAdsTellTheirStory) {
  AppOpenSdkSettings s;
  s.fillRate = 0;
  AppOpenSdk::Configure(s);
  std::string error = "none";
  AppOpenAd::Load("unit-1", ScreenOrientation::Portrait, AdRequest{},
                  [&](std::shared_ptr<AppOpenAd> ad, const std::string& e) {
                    EXPECT_FALSE(ad);
                    error = e;
                  });
  eng::Engine::RunSeconds(1.1f);
  EXPECT_EQ(error, "No fill");

  // Default settings bring the fill rate back, so the next load succeeds.
  AppOpenSdk::Configure({});
  auto ad = LoadOne();
  ASSERT_TRUE(ad);
  Watch(*ad);
  ad->Show();
  // Destroyed in the same frame as the show, before any notification went out. The wait of 5.2 s
  // covers the time in which a living ad reports everything up to closed.
  ad->Destroy();
  eng::Engine::RunSeconds(5.2f);
  EXPECT_TRUE(seen.empty()) << "a destroyed ad tells nothing";
  EXPECT_FALSE(AdCard::Current());
}

}  // namespace
