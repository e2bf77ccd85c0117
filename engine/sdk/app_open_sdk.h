// The app-open ad SDK stand-in: a separate SDK from the mediation network, with its own load
// time and fill rate. A loaded AppOpenAd is shown as an AdCard; its notifications arrive on
// the main thread in a later frame, in a real SDK's order:
//   show:  FullScreenContentOpened, ImpressionRecorded, Paid ... FullScreenContentClosed
//          | FullScreenContentFailed
// Ad unit ids reach the log only masked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng::sdk {

struct AppOpenSdkSettings {
  float loadSeconds = 1;           // from a load request to its completion
  double fillRate = 1;             // 0..1, chance a load succeeds
  double presentFailRate = 0;      // 0..1, chance a show fails
  float countdownSeconds = 5;      // as the mediation network's cards
  bool closeAfterCountdown = true;
  unsigned seed = 2;
  double revenue = 0.003;          // US dollars per impression, paid in micros
};

/// An empty request, as the SDK wants one per load.
struct AdRequest {};
enum class ScreenOrientation { Portrait, Landscape };

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
 public:
  using LoadFn = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::string& error)>;
  /// Loads an ad; `done` gets the ad (error empty) or a null ad and the error's message.
  static void Load(const std::string& adUnitId, ScreenOrientation orientation,
                   const AdRequest& request, LoadFn done);

  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const std::string& error)> OnAdFullScreenContentFailed;
  std::function<void()> OnAdImpressionRecorded;
  /// Currency code and value in micros of that currency.
  std::function<void(const std::string& currency, std::int64_t valueMicros)> OnAdPaid;

  /// Shows the ad once; a second show fails to present, a destroyed ad shows nothing.
  void Show();
  /// Releases the ad; its notifications stop.
  void Destroy();
  bool IsDestroyed() const { return _destroyed; }
  const std::string& AdUnitId() const { return _unit; }

 private:
  std::string _unit;
  bool _shown = false;
  bool _destroyed = false;
  std::uint64_t _generation = 0;
};

namespace AppOpenSdk {
void Configure(const AppOpenSdkSettings& settings);
const AppOpenSdkSettings& Settings();
/// Voids pending loads and notifications (tests; the engine's reset does it too).
void Reset();
}  // namespace AppOpenSdk

}  // namespace eng::sdk
