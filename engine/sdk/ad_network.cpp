/*
 * Plays out an ad network inside the process: delayed tasks stand for its answers, and seeded
 * random draws decide fills and display failures. Its state sits in one Network object reached
 * through N(). Interstitial and rewarded ads share Load, Ready and Show, and differ in the
 * callbacks and unit map handed to them; the banner has its own path. Loads succeed only after
 * InitializeSdk has completed. Delayed steps such as load completions carry a generation number
 * and end silently if it has changed by the time they run.
 */
#include "engine/sdk/ad_network.h"

#include <cstdint>
#include <map>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/sdk/ad_card.h"
#include "engine/sdk/sdk_tasks.h"
#include "engine/sdk/secret_mask.h"
#include "engine/ui/ui_factory.h"

namespace eng::sdk {

namespace {

constexpr int kBannerSortingOrder = 900;     // over the game, under a full-screen card
// A leaderboard-shaped strip on the 1920x1080 canvas, low enough to pass under the game's
// bottom-corner controls, which start 65 units up.
constexpr Vector2 kBannerSize{480, 60};
constexpr float kBannerRetrySeconds = 10;    // a banner that did not fill tries again

// Load takes a unit from Idle to Loading; the answer makes it Ready, or Idle again on no fill.
// Showing a ready ad returns it to Idle.
enum class UnitState { Idle, Loading, Ready };

struct Unit {
  UnitState state = UnitState::Idle;
  std::uint64_t generation = 0;  // a reset or replacement voids pending loads
};

// `loaded` and `showing` are independent, and the banner is visible only when both are true.
// ShowBanner may therefore come before the load has finished.
struct BannerState {
  std::string unit;
  bool loaded = false;
  bool showing = false;
  std::uint64_t generation = 0;
  Handle<GameObject> root;
  Handle<ui::Image> frame;  // the banner's background
  Vector4 background{0, 0, 0, 1};
};

struct Network final : System {
  AdNetworkSettings settings;
  std::string sdkKey;
  bool initialized = false;
  std::mt19937 rng{1};
  std::uint64_t generation = 0;       // a reset voids everything pending
  // Reset leaves this counter alone. If the old banner had 1, the empty state after a reset has 0
  // and the next banner gets 2, so a pending load of the old one matches neither.
  std::uint64_t bannerGeneration = 0;  // a new banner voids the old one's loads
  CallbackList<> onInitialized;
  AdCallbacks inters, rewarded, banners, mrecs;
  std::map<std::string, Unit> interUnits, rewardedUnits;
  BannerState banner;

  void OnReset() override { Reset(); }
  void Reset() {
    settings = AdNetworkSettings{};
    sdkKey.clear();
    initialized = false;
    // The seed is read from the settings just restored to their defaults, so draws after a reset
    // repeat from the same start.
    rng.seed(settings.seed);
    ++generation;
    onInitialized = {};
    inters = {};
    rewarded = {};
    banners = {};
    mrecs = {};
    interUnits.clear();
    rewardedUnits.clear();
    // The canvas outlives scene loads, so it has to be destroyed here, before the state holding
    // its handle is overwritten.
    if (GameObject* go = banner.root.Get()) Destroy(go);
    banner = {};
  }
};

// The first use registers the network with the engine, once, so that engine resets reach it. Being
// static, it also outlives the posted tasks that hold references to its callbacks and unit maps.
Network& N() {
  static Network n;
  static bool installed = false;
  if (!installed) {
    installed = true;
    Engine::AddSystem(&n);
  }
  return n;
}

// Chances at or beyond 0 and 1 are settled without using the generator, so the default rates
// consume no draws. In between, a chance of 0.3 succeeds when the number drawn from 0 to 1 is
// below 0.3.
bool Draw(double chance) {
  if (chance >= 1) return true;
  if (chance <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(N().rng) < chance;
}

AdInfo Info(AdFormat format, const std::string& unit, const std::string& placement = "") {
  return {unit, N().settings.networkName, AdFormatLabel(format), placement, 0};
}

double Revenue(AdFormat format) {
  const AdNetworkSettings& s = N().settings;
  switch (format) {
    case AdFormat::Interstitial: return s.interstitialRevenue;
    case AdFormat::Rewarded: return s.rewardedRevenue;
    default: return s.bannerRevenue;
  }
}

// --- Full-screen formats -------------------------------------------------------------

void Load(AdFormat format, AdCallbacks& cb, std::map<std::string, Unit>& units,
          const std::string& unitId) {
  Network& n = N();
  if (!n.initialized) {
    // Posted instead of called directly, so the caller's own code finishes before its failure
    // handler runs.
    Post(0, [&cb, unitId] { cb.LoadFailed.Call(unitId, {kNotInitialized, "SDK not initialized"}); });
    return;
  }
  Unit& u = units[unitId];
  // A repeated request is dropped without a callback; the load already running, or the ad already
  // waiting, serves it.
  if (u.state != UnitState::Idle) return;  // one load per unit at a time
  u.state = UnitState::Loading;
  const std::uint64_t gen = ++u.generation;
  // A reset clears the unit map, so unit generations start again at 0 and an old load could carry
  // the same number as a new one. The network's generation tells them apart.
  const std::uint64_t netGen = n.generation;
  Post(n.settings.loadSeconds, [format, &cb, &units, unitId, gen, netGen] {
    if (N().generation != netGen) return;
    Unit& unit = units[unitId];
    if (unit.generation != gen || unit.state != UnitState::Loading) return;
    // The fill is drawn when the load ends, with the settings in force then, so draws follow the
    // order of completions, not of requests.
    if (Draw(N().settings.fillRate)) {
      unit.state = UnitState::Ready;
      cb.Loaded.Call(unitId, Info(format, unitId));
    } else {
      // The state changes before the callback, so a handler may ask for the next load at once.
      unit.state = UnitState::Idle;
      cb.LoadFailed.Call(unitId, {kNoFill, "No Fill"});
    }
  });
}

bool Ready(const std::map<std::string, Unit>& units, const std::string& unitId) {
  // A lookup with find keeps a mere question from adding an entry for an unknown unit.
  auto it = units.find(unitId);
  return it != units.end() && it->second.state == UnitState::Ready;
}

void Show(AdFormat format, AdCallbacks& cb, std::map<std::string, Unit>& units,
          const std::string& unitId, const std::string& placement) {
  Network& n = N();
  AdInfo info = Info(format, unitId, placement);
  // This covers unknown and still loading units too. Their state is left as it is, so a running
  // load goes on.
  if (!Ready(units, unitId)) {
    Post(0, [&cb, unitId, info] { cb.DisplayFailed.Call(unitId, {kNotReady, "Ad not ready"}, info); });
    return;
  }
  units[unitId].state = UnitState::Idle;  // shown ads are used up; the next may load at once
  // The ad has been used up by now, so one that fails here needs a new load. With another card on
  // screen the draw is skipped.
  if (AdCard::Current() || Draw(n.settings.displayFailRate)) {
    Post(0, [&cb, unitId, info] {
      cb.DisplayFailed.Call(unitId, {kDisplayFailed, "Ad failed to display"}, info);
    });
    return;
  }
  const std::uint64_t netGen = n.generation;
  const bool rewarded = format == AdFormat::Rewarded;
  AdCard::Show(rewarded ? "Rewarded video" : "Interstitial", n.settings.countdownSeconds,
               n.settings.closeAfterCountdown, [&cb, unitId, info, rewarded, netGen](bool watched) {
                 Post(0, [&cb, unitId, info, rewarded, watched, netGen] {
                   if (N().generation != netGen) return;
                   // The reward comes before Hidden, so a Hidden handler can already tell whether
                   // the ad earned one.
                   if (rewarded && watched) cb.RewardReceived.Call(unitId, info);
                   cb.Hidden.Call(unitId, info);
                 });
               });
  Post(0, [&cb, unitId, info, format, netGen] {
    if (N().generation != netGen) return;
    cb.Displayed.Call(unitId, info);
    // Only this copy carries the revenue; the info given to Displayed and Hidden keeps 0.
    AdInfo paid = info;
    paid.revenue = Revenue(format);
    cb.RevenuePaid.Call(unitId, paid);
  });
}

// --- Banner ----------------------------------------------------------------------------

void RefreshBanner() {
  BannerState& b = N().banner;
  if (GameObject* go = b.root.Get()) go->SetActive(b.showing && b.loaded);
  if (ui::Image* frame = b.frame.Get()) frame->color = b.background;
}

void LoadBanner() {
  Network& n = N();
  BannerState& b = n.banner;
  const std::uint64_t gen = b.generation;
  Post(n.settings.loadSeconds, [gen] {
    BannerState& bs = N().banner;
    if (bs.generation != gen) return;
    // Before initialisation this counts as no fill and is retried, so an early banner still gets
    // its chance. With a 1 second load and the 10 second retry, a first failure at 1 second leads
    // to the next answer at about 12.
    if (!N().initialized || !Draw(N().settings.fillRate)) {
      N().banners.LoadFailed.Call(bs.unit, {kNoFill, "No Fill"});
      Post(kBannerRetrySeconds, [gen] {
        if (N().banner.generation == gen && !N().banner.loaded) LoadBanner();
      });
      return;
    }
    // An impression is paid when the banner turns visible. One that ShowBanner asked for before
    // the fill turns visible here, so the earlier state is noted before `loaded` changes.
    const bool wasVisible = bs.showing && bs.loaded;
    bs.loaded = true;
    RefreshBanner();
    N().banners.Loaded.Call(bs.unit, Info(AdFormat::Banner, bs.unit));
    if (bs.showing && !wasVisible) {
      AdInfo paid = Info(AdFormat::Banner, bs.unit);
      paid.revenue = Revenue(AdFormat::Banner);
      N().banners.RevenuePaid.Call(bs.unit, paid);
    }
  });
}

GameObject* BuildBanner(BannerPosition position, BannerState& state) {
  GameObject* root = ui::CreateCanvas("AdBanner", kBannerSortingOrder)->gameObject();
  DontDestroyOnLoad(root);
  // The same value serves as anchor and pivot: 0 rests the banner's lower edge on the bottom of
  // the screen, 1 its upper edge on the top.
  const float y = position == BannerPosition::BottomCenter ? 0.0f : 1.0f;
  ui::Image* frame = ui::CreateImage(root, "Banner", kBannerSize, "");
  state.frame = frame;
  auto* rt = frame->GetComponent<ui::RectTransform>();
  rt->SetAnchors({0.5f, y}, {0.5f, y});
  rt->pivot = {0.5f, y};
  rt->SetAnchoredPosition({0, 0});
  ui::Image* content = ui::CreateImage(frame->gameObject(), "BannerContent", kBannerSize - Vector2(8), "");
  content->color = Vector4(0.93f, 0.93f, 0.9f, 1);
  // The button sits on the frame, so the content laid over it must not catch the touch.
  content->raycastTarget = false;
  ui::Text* label = ui::CreateText(frame->gameObject(), "TxtBanner", "Ad  -  Test banner", kBannerSize, 34);
  label->color = Vector4(0.15f, 0.15f, 0.2f, 1);
  frame->gameObject()->AddComponent<ui::Button>()->onClick.AddListener([] {
    const BannerState& b = N().banner;
    N().banners.Clicked.Call(b.unit, Info(AdFormat::Banner, b.unit));
  });
  // Starts inactive; RefreshBanner turns it on once it is both loaded and asked for.
  root->SetActive(false);
  return root;
}

}  // namespace

const char* AdFormatLabel(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::Banner: return "BANNER";
    case AdFormat::MRec: return "MREC";
  }
  return "";
}

namespace AdNetwork {

void Configure(const AdNetworkSettings& settings) {
  N().settings = settings;
  // Reseeding starts the draws over, so the same settings give the same run from here.
  N().rng.seed(settings.seed);
}
const AdNetworkSettings& Settings() { return N().settings; }

void SetSdkKey(const std::string& key) { N().sdkKey = key; }
CallbackList<>& OnSdkInitialized() { return N().onInitialized; }

void InitializeSdk() {
  Network& n = N();
  if (n.sdkKey.size() != n.settings.sdkKeyLength) {
    Log::Error("ad network: the SDK key must be " + std::to_string(n.settings.sdkKeyLength) +
               " characters, the one set has " + std::to_string(n.sdkKey.size()) + " (" +
               MaskSecret(n.sdkKey) + "); set ads.sdk_key in the settings. No ads this run");
    return;
  }
  Log::Info("ad network: initialising with SDK key " + MaskSecret(n.sdkKey));
  const std::uint64_t netGen = n.generation;
  Post(n.settings.initSeconds, [netGen] {
    if (N().generation != netGen) return;
    // Set before the callbacks run, so a subscriber can start loading ads from its handler.
    N().initialized = true;
    N().onInitialized.Call();
  });
}
bool IsInitialized() { return N().initialized; }

AdCallbacks& Interstitial() { return N().inters; }
AdCallbacks& Rewarded() { return N().rewarded; }
AdCallbacks& Banner() { return N().banners; }
AdCallbacks& MRec() { return N().mrecs; }

void LoadInterstitial(const std::string& unit) {
  Load(AdFormat::Interstitial, N().inters, N().interUnits, unit);
}
bool IsInterstitialReady(const std::string& unit) { return Ready(N().interUnits, unit); }
void ShowInterstitial(const std::string& unit, const std::string& placement) {
  Show(AdFormat::Interstitial, N().inters, N().interUnits, unit, placement);
}
void LoadRewardedAd(const std::string& unit) {
  Load(AdFormat::Rewarded, N().rewarded, N().rewardedUnits, unit);
}
bool IsRewardedAdReady(const std::string& unit) { return Ready(N().rewardedUnits, unit); }
void ShowRewardedAd(const std::string& unit, const std::string& placement) {
  Show(AdFormat::Rewarded, N().rewarded, N().rewardedUnits, unit, placement);
}

void CreateBanner(const std::string& unit, BannerPosition position) {
  BannerState& b = N().banner;
  // A repeated call keeps the banner with its load, visibility and colour. The position counts
  // only when a banner is built, so a different one has no effect here.
  if (b.root.Get() && b.unit == unit) return;
  if (GameObject* old = b.root.Get()) Destroy(old);
  // Also puts the background back to opaque black, so a colour has to be set after the banner is
  // created.
  b = {};
  b.unit = unit;
  b.generation = ++N().bannerGeneration;
  b.root = BuildBanner(position, b);
  RefreshBanner();
  LoadBanner();
}

void SetBannerBackgroundColor(const std::string& unit, Vector4 rgba) {
  if (N().banner.unit != unit) return;
  N().banner.background = rgba;
  RefreshBanner();
}

void ShowBanner(const std::string& unit) {
  BannerState& b = N().banner;
  if (b.unit != unit || !b.root.Get()) {
    Log::Warning("ad network: ShowBanner for a unit without a banner (" + MaskSecret(unit) +
                 "); create it first");
    return;
  }
  const bool wasVisible = b.showing && b.loaded;
  b.showing = true;
  RefreshBanner();
  // Calling again while the banner is visible pays nothing, but hiding and showing it is a new
  // impression. If it has not loaded yet, payment waits for the load.
  if (b.loaded && !wasVisible) {
    AdInfo paid = Info(AdFormat::Banner, unit);
    paid.revenue = Revenue(AdFormat::Banner);
    Post(0, [paid] { N().banners.RevenuePaid.Call(paid.adUnitId, paid); });
  }
}

void HideBanner(const std::string& unit) {
  if (N().banner.unit != unit) return;
  // The banner stays loaded, so the next ShowBanner brings it back at once without another load.
  N().banner.showing = false;
  RefreshBanner();
}

bool IsBannerShowing(const std::string& unit) {
  const BannerState& b = N().banner;
  return b.unit == unit && b.showing && b.loaded && b.root.Get();
}

Vector2 BannerSize() { return kBannerSize; }

void Reset() { N().Reset(); }

}  // namespace AdNetwork

}  // namespace eng::sdk
