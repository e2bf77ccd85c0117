/*
 * Plays out app-open ads: Load hands over an AppOpenAd or an error after a delay, and Show puts
 * the ad on an AdCard and posts its notifications. Settings, random generator and generation sit
 * in one Sdk object. An ad carries the generation it was loaded in, so a reset silences ads loaded
 * before it.
 */
#include "engine/sdk/app_open_sdk.h"

#include <cmath>
#include <random>

#include "engine/core/engine.h"
#include "engine/sdk/ad_card.h"
#include "engine/sdk/sdk_tasks.h"

namespace eng::sdk {

namespace {

struct Sdk final : System {
  AppOpenSdkSettings settings;
  std::mt19937 rng{2};
  // Starts at 1 while an ad's own number defaults to 0, so an ad not made by Load matches no
  // generation and gets no notifications.
  std::uint64_t generation = 1;
  void OnReset() override { Reset(); }
  void Reset() {
    settings = AppOpenSdkSettings{};
    rng.seed(settings.seed);
    ++generation;
  }
};

Sdk& S() {
  static Sdk s;
  static bool installed = false;
  if (!installed) {
    installed = true;
    Engine::AddSystem(&s);
  }
  return s;
}

bool Draw(double chance) {
  if (chance >= 1) return true;
  if (chance <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(S().rng) < chance;
}

}  // namespace

void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation, const AdRequest&, LoadFn done) {
  const std::uint64_t gen = S().generation;
  Post(S().settings.loadSeconds, [adUnitId, done = std::move(done), gen] {
    if (S().generation != gen) return;
    // An empty id is also answered only after the load delay, and uses no draw.
    if (adUnitId.empty()) {
      done(nullptr, "Invalid ad unit id: empty");
      return;
    }
    if (!Draw(S().settings.fillRate)) {
      done(nullptr, "No fill");
      return;
    }
    auto ad = std::make_shared<AppOpenAd>();
    ad->_unit = adUnitId;
    ad->_generation = gen;
    done(ad, "");
  });
}

void AppOpenAd::Show() {
  // Notifications go only to an ad someone still holds and has not destroyed.
  std::weak_ptr<AppOpenAd> weak = weak_from_this();
  const std::uint64_t gen = _generation;
  // Asked again at each notification. The weak pointer keeps an open card from holding the ad
  // alive.
  auto live = [weak, gen]() -> std::shared_ptr<AppOpenAd> {
    auto ad = weak.lock();
    return ad && !ad->_destroyed && S().generation == gen ? ad : nullptr;
  };
  auto fail = [live](std::string why) {
    Post(0, [live, why] {
      if (auto ad = live(); ad && ad->OnAdFullScreenContentFailed) ad->OnAdFullScreenContentFailed(why);
    });
  };
  if (_destroyed) return;  // a destroyed ad tells nothing
  if (_shown) return fail("The ad has already been shown");
  // Set before the checks below, so an ad that fails to present is used up as well.
  _shown = true;
  if (AdCard::Current()) return fail("Another full-screen ad is showing");
  if (Draw(S().settings.presentFailRate)) return fail("The ad failed to present");

  AdCard::Show("App open", S().settings.countdownSeconds, S().settings.closeAfterCountdown,
               [live](bool) {
                 Post(0, [live] {
                   if (auto ad = live(); ad && ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
                 });
               });
  Post(0, [live] {
    // Each step asks anew, because a handler may destroy the ad or drop its last reference; the
    // later handlers then stay silent.
    if (auto ad = live(); ad && ad->OnAdFullScreenContentOpened) ad->OnAdFullScreenContentOpened();
    if (auto ad = live(); ad && ad->OnAdImpressionRecorded) ad->OnAdImpressionRecorded();
    // Micros are millionths: revenue of 0.003 becomes 3000, rounded because the product may fall
    // just short of a whole number.
    if (auto ad = live(); ad && ad->OnAdPaid)
      ad->OnAdPaid("USD", static_cast<std::int64_t>(std::llround(S().settings.revenue * 1e6)));
  });
}

// Only sets the flag: a card already on screen stays until it closes, but the ad hears nothing of
// it.
void AppOpenAd::Destroy() { _destroyed = true; }

namespace AppOpenSdk {
void Configure(const AppOpenSdkSettings& settings) {
  S().settings = settings;
  S().rng.seed(settings.seed);
}
const AppOpenSdkSettings& Settings() { return S().settings; }
void Reset() { S().Reset(); }
}  // namespace AppOpenSdk

}  // namespace eng::sdk
