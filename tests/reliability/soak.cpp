// Soak: in one process the autopilot plays the levels in turn from a fresh save, while a
// seeded monkey taps whatever buttons are on screen: the win, lose, free-car and rating
// popups, the ad cards, the shops, the map and the settings, between the levels and during
// them. At every load of the main scene it takes a census: the live objects of the object
// registry, the heap in use and the resident memory. None may grow: the census of the load
// after the warm-up levels is held against a last visit to the same level after the last one
// (objects outside the level's own tree, since the levels differ, and the car and any ad card
// on screen left out).
//
//   soak [--levels N] [--rounds T] [--minutes M] [--seed S] [--warmup K] [--revisits R] [--dir DIR]
//
// Stops after N levels done T times over (default 60 once; done: won, or passed over with the
// lose popup's ad; each new round starts again at level 1, as a player picking it on the map) or
// M minutes of wall time (default no limit); R last visits (default 1). Prints the census table
// and the tally; exit 0 when it got past the warm-up and nothing grew, 1 otherwise, 2 on bad
// use. Under AddressSanitizer a leak at exit fails the run as well.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/sdk/ad_card.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/framework/game_flow.h"
#include "game/level/level_manager.h"
#include "game/popups/popup_base.h"
#include "game/popups/popup_win.h"
#include "game/save/car_models.h"
#include "game/save/game_models.h"
#include "game/scenes/boot.h"
#include "game/scenes/scenes.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator interface (gcc ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_purge_allocator();
// A small quarantine, so the resident memory shows the game's heap rather than freed blocks
// held back; leaks are reported at exit.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16:detect_leaks=1"; }
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
// A level not done in this much game time, a restart included, is passed over as the lose
// popup's ad would (the autopilot wins every level with the first car in well under 200 s,
// the popups and ads add a minute; with some other cars it can end up off the road out of
// reach of a death area). The last level cannot be passed over: there the run is stuck.
constexpr double kGiveUpSeconds = 450;
// What may differ between the two census loads without counting as growth.
constexpr long kObjectSlack = 16;
constexpr double kHeapSlackMb = 4;
constexpr double kRssSlackMb = 16;
constexpr double kSlackShare = 0.15;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's shadow and size-class regions follow every address the heap ever spread
// over, and levels of every size spread it: there the heap in use is the tight measure.
constexpr double kRssSlackShare = 0.30;
#else
constexpr double kRssSlackShare = kSlackShare;
#endif

struct Options {
  int levels = 60;
  int rounds = 1;
  double minutes = 0;  // 0: no limit
  unsigned seed = 1;
  int warmup = 2;
  int revisits = 1;
  std::string dir;
};

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    std::string v = argv[++i];
    try {
      if (a == "--levels") o.levels = std::stoi(v);
      else if (a == "--rounds") o.rounds = std::stoi(v);
      else if (a == "--minutes") o.minutes = std::stod(v);
      else if (a == "--seed") o.seed = static_cast<unsigned>(std::stoul(v));
      else if (a == "--warmup") o.warmup = std::stoi(v);
      else if (a == "--dir") o.dir = v;
      else if (a == "--revisits") o.revisits = std::stoi(v);
      else return std::nullopt;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (o.levels < 1 || o.levels > 60 || o.warmup < 0 || o.warmup >= o.levels || o.minutes < 0 ||
      o.revisits < 1 || o.rounds < 1 || o.rounds > 1000)
    return std::nullopt;
  return o;
}

// Free memory the allocator keeps goes back to the system first, so the resident size follows
// what the game holds rather than its high-water mark.
double RssMb() {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_purge_allocator();
#else
  malloc_trim(0);
#endif
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes the program holds on the heap (the allocator's own count), without what the allocator
// keeps in reserve.
double HeapMb() {
#if defined(__SANITIZE_ADDRESS__)
  const double bytes = static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 m = mallinfo2();
  const double bytes = static_cast<double>(m.uordblks + m.hblkhd);
#endif
  return bytes / (1024.0 * 1024.0);
}

long CountTree(const eng::GameObject* go) {
  long n = 1 + static_cast<long>(go->components().size());
  for (const eng::Transform* c : go->transform()->children()) n += CountTree(c->gameObject());
  return n;
}

struct Census {
  int load = 0;
  int level = 0;
  int won = 0;
  long live = 0;     // the object registry
  long levelTree = 0;  // the level's own objects and components, its copy and its template
  int car = 0;
  long carTree = 0;    // the spawned car (the cars differ in size) and an ad card on screen
  double rssMb = 0;
  double heapMb = 0;
  double gameMinutes = 0;
  double wallSeconds = 0;
  long Outside() const { return live - levelTree - carTree; }
};

// Every template but the levels' is built once when first used and kept (cars, decorations,
// wheels, effects: a catalogue's worth): built all at once before the first census, the
// count shows only what a run adds.
void BuildKeptTemplates() {
  for (const std::string& path : eng::Resources::Paths())
    if (path.rfind("Level_", 0) != 0) eng::Resources::Load(path);
}

Census Take(int load, int won, Clock::time_point start) {
  Census c;
  c.load = load;
  c.level = game::GameModels::CurrentLevel;
  c.won = won;
  c.live = static_cast<long>(eng::Object::LiveCount());
  if (auto* level = eng::FindObjectOfType<game::LevelManager>()) c.levelTree = CountTree(level->gameObject());
  if (eng::Resources::Has("Level_" + std::to_string(c.level)))
    c.levelTree += CountTree(eng::Resources::Load("Level_" + std::to_string(c.level)));
  c.car = game::CarModels::GetCarData().CurrentCarId;
  if (game::GameFlow* flow = game::GameFlow::Find())
    if (eng::Transform* car = flow->SpawnedCarTransform()) c.carTree = CountTree(car->gameObject());
  for (const eng::sdk::AdCard* card : eng::FindObjectsOfType<eng::sdk::AdCard>(true))
    c.carTree += CountTree(card->gameObject());
  c.rssMb = RssMb();
  c.heapMb = HeapMb();
  c.gameMinutes = eng::Time::unscaledTime() / 60.0;
  c.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return c;
}

void PrintRow(const Census& c) {
  std::printf("%5d %6d %4d %4d %9ld %9ld %9ld %9ld %9.1f %9.1f %9.1f %8.0f\n", c.load, c.level, c.won, c.car,
              c.live, c.levelTree, c.carTree, c.Outside(), c.rssMb, c.heapMb, c.gameMinutes, c.wallSeconds);
  std::fflush(stdout);
}

// Taps buttons at random. Names it leaves alone: the autopilot's wheel and gears (fighting
// it would only slow the run down), and the map's other levels (the levels go in turn).
class Monkey {
 public:
  explicit Monkey(unsigned seed) : _rng(seed) {}

  /// A new attempt began: now and then the player browses the menu first, holding a finger
  /// on an empty spot (so the autopilot waits) and tapping with another.
  void OnLevelLoaded(double now) {
    ReleaseHold();
    if (Chance(0.5)) {
      for (int tries = 0; tries < 20 && !_holding; ++tries) {
        eng::Vector2 p{Uniform(40, 1880), Uniform(40, 1040)};
        if (!eng::ui::Raycast(p)) {
          eng::Input::QueuePointerDown(kHoldFinger, p);
          _holdAt = p;
          _holding = true;
          _browseUntil = now + Uniform(2, 10);
        }
      }
    }
    _nextTap = now + Uniform(0.2, 1.0);
    _attemptSince = now;
  }

  void Frame(double now) {
    if (_holding && now >= _browseUntil) {
      // Done browsing: close what is open, then let the autopilot drive.
      if (AnyPopupShown() && _closeTries++ < 20) {
        if (now >= _nextTap) {
          TapOneOf({"ButtonClose", "ButtonExit", "ButtonNo", "ButtonCloseAd", "ButtonSkipAd"});
          _nextTap = now + 0.5;
        }
        return;
      }
      ReleaseHold();
    }
    if (now < _nextTap) return;
    game::GameFlow* flow = game::GameFlow::Find();
    const bool driving = flow && !flow->IsEndGame() && !_holding && !AnyPopupShown();
    // A car that has gone nowhere for minutes is restarted, as a player would.
    if (driving && now - _attemptSince > kGiveUpSeconds && TapOneOf({"ButtonReload"})) {
      std::printf("soak: level %d, car %d: no finish after %.0f s; restarted\n", game::GameModels::CurrentLevel,
                  game::CarModels::GetCarData().CurrentCarId, kGiveUpSeconds);
      ++_restarts;
      _attemptSince = now;
      return;
    }
    // While driving, taps are rare; at a popup or in the menu, a player taps quickly.
    _nextTap = now + (driving ? Uniform(3, 12) : Uniform(0.3, 1.5));
    std::vector<eng::ui::Button*> buttons = Tappable();
    // A restart now and then, not every few seconds: the run is to get through the levels.
    if (driving && !Chance(0.05))
      std::erase_if(buttons, [](eng::ui::Button* b) { return b->gameObject()->name == "ButtonReload"; });
    if (buttons.empty()) return;
    // At a popup, mostly the way on (as a player in a hurry), sometimes anything.
    if (!driving && Chance(0.6)) {
      static const std::vector<std::string> onward = {
          "ButtonGold", "ButtonX3", "ButtonTouch", "ButtonClaim", "ButtonClaimFree",
          "ButtonReplay", "ButtonRevive", "ButtonLoseIt", "ButtonCloseAd", "ButtonSkipAd",
          "ButtonClose", "ButtonExit", "ButtonNo", "ButtonYes"};
      if (TapOneOf(onward)) return;
    }
    Tap(buttons[Pick(buttons.size())]);
  }

  int taps() const { return _taps; }
  int restarts() const { return _restarts; }

  /// What is on screen, for a run that got stuck.
  static void Describe() {
    std::string popups, buttons;
    for (const game::PopupBase* p : eng::FindObjectsOfType<game::PopupBase>())
      if (p->IsShow()) popups += " " + p->gameObject()->name;
    for (eng::ui::Button* b : Tappable()) buttons += " " + b->gameObject()->name;
    game::GameFlow* flow = game::GameFlow::Find();
    eng::Transform* car = flow ? flow->SpawnedCarTransform() : nullptr;
    std::string fingers;
    for (int id : eng::Input::PressedPointers()) fingers += " " + std::to_string(id);
    std::printf("soak: fingers down:%s; hud driving %d\n", fingers.c_str(), game::HudFlow::Find() && game::HudFlow::Find()->IsShowGamePlay());
    std::printf("soak: open popups:%s; buttons:%s; end of game %d; car %d (%s) at %s\n", popups.c_str(),
                buttons.c_str(), flow && flow->IsEndGame(), game::CarModels::GetCarData().CurrentCarId,
                flow && flow->SpawnedCarPhysics() ? "drivable" : "no car physics",
                car ? (std::to_string(car->position().x) + " " + std::to_string(car->position().y) + " " +
                       std::to_string(car->position().z)).c_str()
                    : "none");
  }

 private:
  static constexpr double kGiveUpSeconds = 180;
  static constexpr int kHoldFinger = 11;
  static constexpr int kTapFinger = 12;

  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(_rng); }
  bool Chance(double p) { return Uniform(0, 1) < p; }
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(_rng); }

  static bool AnyPopupShown() {
    for (const game::PopupBase* p : eng::FindObjectsOfType<game::PopupBase>())
      if (p->IsShow()) return true;
    return false;
  }

  static bool Allowed(const std::string& name) {
    if (name == "SteeringWheel" || name == "D" || name == "R") return false;
    if (name.rfind("LevelSlot", 0) == 0)
      return name == "LevelSlot" + std::to_string(game::GameModels::CurrentLevel);
    return true;
  }

  // Buttons a finger could press now: active, interactable, on screen and not covered.
  static std::vector<eng::ui::Button*> Tappable() {
    std::vector<eng::ui::Button*> out;
    for (eng::ui::Button* b : eng::FindObjectsOfType<eng::ui::Button>()) {
      eng::GameObject* go = b->gameObject();
      eng::Vector2 p;
      if (!b->enabled() || !b->interactable || !Allowed(go->name) || !eng::ui::ScreenPointOf(go, p)) continue;
      eng::GameObject* top = eng::ui::Raycast(p);
      if (top && top->transform()->IsChildOf(go->transform())) out.push_back(b);
    }
    return out;
  }

  bool TapOneOf(const std::vector<std::string>& names) {
    std::vector<eng::ui::Button*> hits;
    for (eng::ui::Button* b : Tappable())
      if (std::find(names.begin(), names.end(), b->gameObject()->name) != names.end()) hits.push_back(b);
    if (hits.empty()) return false;
    Tap(hits[Pick(hits.size())]);
    return true;
  }

  void Tap(eng::ui::Button* b) {
    eng::Vector2 p;
    if (!eng::ui::ScreenPointOf(b->gameObject(), p)) return;
    eng::Input::QueuePointerDown(kTapFinger, p);
    eng::Input::QueuePointerUp(kTapFinger, p);
    ++_taps;
  }

  void ReleaseHold() {
    if (_holding) eng::Input::QueuePointerUp(kHoldFinger, _holdAt);
    _holding = false;
    _closeTries = 0;
  }

  std::mt19937 _rng;
  double _nextTap = 0;
  bool _holding = false;
  double _browseUntil = 0;
  eng::Vector2 _holdAt{0, 0};
  int _closeTries = 0;
  int _taps = 0;
  int _restarts = 0;
  double _attemptSince = 0;
};

bool WinShown() {
  game::PopupWin* win = eng::FindObjectOfType<game::PopupWin>();
  game::PopupBase* popup = win ? win->PopupBase.Get() : nullptr;
  return popup && popup->IsShow();
}

// Ads show and close as usual, their cards with a short countdown so the monkey meets them.
void WriteSettings(const fs::path& path) {
  std::ofstream(path) << R"({"ad_network": {"countdown_seconds": 1}, "app_open_sdk": {"countdown_seconds": 1}})";
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> parsed = Parse(argc, argv);
  if (!parsed) {
    std::fprintf(stderr, "usage: soak [--levels 1..60] [--rounds 1..1000] [--minutes M] [--seed S] [--warmup K<N] [--revisits R] [--dir DIR]\n");
    return 2;
  }
  const Options opt = *parsed;
  const fs::path dir = opt.dir.empty() ? fs::temp_directory_path() / ("stuntway-soak-" + std::to_string(getpid()))
                                       : fs::path(opt.dir);
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteSettings(dir / "settings.json");
  eng::Log::SetEchoLevel(eng::LogLevel::Error);

  game::BootOptions boot;
  boot.dataDir = (dir / "data").string();
  boot.settingsFile = (dir / "settings.json").string();
  boot.autopilot = true;
  boot.headless = true;
  std::string error;
  fs::create_directories(boot.dataDir);
  eng::ui::SetDrawListNeeded(false);
  if (!game::Boot(boot, error)) {
    std::fprintf(stderr, "soak: %s\n", error.c_str());
    return 1;
  }

  int loads = 0;
  bool loaded = false;
  eng::SceneManager::AddLoadedListener([&](const eng::Scene& s) {
    if (s.name == game::MainSceneName) loaded = true;
  });

  Monkey monkey(opt.seed);
  const Clock::time_point start = Clock::now();
  std::vector<Census> table;
  std::printf("soak: %d levels x %d, seed %u, warm-up %d%s\n", opt.levels, opt.rounds, opt.seed, opt.warmup,
              opt.minutes > 0 ? (", at most " + std::to_string(opt.minutes) + " min").c_str() : "");
  std::printf(" load  level  won  car      live     level    car+ad   outside   RSS(MB)  heap(MB) game(min)  wall(s)\n");
  int won = 0;      // levels behind the player: won, or passed over with the lose popup's ad
  int skipped = 0;  // of those, passed over
  int givenUp = 0;  // of those, passed over by the soak itself
  int playing = 0;  // the level of the loaded attempt
  bool wonPlaying = false;
  int round = 1;
  bool newRound = false;  // level 1 asked for: its load is no win
  double levelSince = 0;
  std::string stop = "done";
  while (true) {
    eng::Engine::Tick(kFrame);
    const double now = eng::Time::unscaledTime();
    if (eng::Engine::QuitRequested()) {
      stop = "the game quit";
      break;
    }
    if (loaded) {
      loaded = false;
      const int level = game::GameModels::CurrentLevel;
      if (newRound) {
        if (level != 1) {
          std::printf("soak: level %d loaded for round %d, not level 1\n", level, round);
          stop = "out of turn";
          break;
        }
        newRound = false;
      } else if (loads > 0 && level == playing + 1) {
        ++won;
        if (!wonPlaying) ++skipped;
      } else if (loads > 0 && level == playing && wonPlaying) {
        ++won;  // the last level, won: it is played again
      } else if (loads > 0 && level != playing) {
        std::printf("soak: level %d loaded out of turn after level %d\n", level, playing);
        stop = "out of turn";
        break;
      }
      if (level != playing || wonPlaying) levelSince = now;
      playing = level;
      wonPlaying = false;
      if (loads == 0) BuildKeptTemplates();
      table.push_back(Take(++loads, won, start));
      PrintRow(table.back());
      if (won >= opt.levels * round) {
        if (round == opt.rounds) break;
        ++round;
        newRound = true;
        game::GameModels::CurrentLevel = 1;
        eng::SceneManager::LoadScene(game::MainSceneName);  // at the next frame's end
      }
      monkey.OnLevelLoaded(now);
    }
    if (WinShown()) wonPlaying = true;
    if (now - levelSince > kGiveUpSeconds) {
      Monkey::Describe();
      if (playing >= 60) {
        stop = "stuck on level " + std::to_string(playing);
        break;
      }
      std::printf("soak: level %d passed over after %.0f s\n", playing, kGiveUpSeconds);
      ++givenUp;
      levelSince = now;
      game::GameModels::SetMaxLevel();
      game::GameModels::CurrentLevel = playing + 1;
      eng::SceneManager::LoadScene(game::MainSceneName);  // at the next frame's end
    }
    if (opt.minutes > 0 && std::chrono::duration<double>(Clock::now() - start).count() > opt.minutes * 60) {
      stop = "time";
      break;
    }
    monkey.Frame(now);
  }
  // The level of the warm-up's census once more: the same level, so the same objects and
  // memory, unless something grew meanwhile.
  const Census* base = nullptr;
  for (const Census& c : table)
    if (c.won == opt.warmup) {
      base = &c;
      break;
    }
  const bool finished = stop == "done" || stop == "time";
  std::optional<Census> again;
  if (finished && base && won > opt.warmup) {
    std::printf("%s\n", "  again:");
    for (int i = 0; i < opt.revisits; ++i) {
      game::GameModels::CurrentLevel = base->level;
      // Outside a frame the load is done at once: the census sees the scene as built, before
      // its first frame, as at every other load.
      eng::SceneManager::LoadScene(game::MainSceneName);
      loaded = false;
      again = Take(++loads, won, start);
      if (i == 0 || i + 1 == opt.revisits || opt.revisits <= 10) PrintRow(*again);
      for (int f = 0; f < 60; ++f) eng::Engine::Tick(kFrame);
    }
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double gameMinutes = eng::Time::unscaledTime() / 60.0;
  game::Shutdown();
  eng::Engine::Reset();

  std::printf("soak: %s after %d levels (%d passed over: %d with an ad, %d by the soak), %d scene loads, %d "
              "taps, %d restarts of a stuck car, %.1f min game time, %.1f min wall time\n",
              stop.c_str(), won, skipped, skipped - givenUp, givenUp, loads, monkey.taps(), monkey.restarts(),
              gameMinutes, wall / 60.0);
  bool ok = finished;
  if (!finished) std::printf("soak: FAIL: %s\n", stop.c_str());
  if (again) {
    auto check = [&ok](const char* what, double before, double after, double allowed, const char* unit) {
      const bool grew = after - before > allowed;
      std::printf("soak: %-28s %9.1f -> %9.1f %-3s (%+.1f, allowed %+.1f)%s\n", what, before, after, unit,
                  after - before, allowed, grew ? "  FAIL: it grew" : "");
      if (grew) ok = false;
    };
    std::printf("soak: level %d after level %d and again after level %d:\n", base->level, base->won, again->won);
    check("objects outside the level", static_cast<double>(base->Outside()),
          static_cast<double>(again->Outside()), kObjectSlack, "");
    check("objects of the level", static_cast<double>(base->levelTree), static_cast<double>(again->levelTree), 0,
          "");
    check("heap in use", base->heapMb, again->heapMb, std::max(kHeapSlackMb, base->heapMb * kSlackShare), "MB");
    check("resident memory", base->rssMb, again->rssMb, std::max(kRssSlackMb, base->rssMb * kRssSlackShare), "MB");
  } else {
    std::printf("soak: FAIL: not past the %d warm-up levels, nothing to compare\n", opt.warmup);
    ok = false;
  }
  std::error_code ec;
  if (opt.dir.empty()) fs::remove_all(dir, ec);
  return ok ? 0 : 1;
}
