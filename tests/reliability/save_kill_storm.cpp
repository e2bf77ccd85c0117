// Kill storm on the save: a child process changes the save record (gold, purchases, equips,
// level unlocks, ad rewards) through the game's models on the real SQLite store, and tells
// the parent after each change returned; the parent kills it with SIGKILL at random moments.
// After every kill the reopened store must hold a record that loads without error and equals
// the last acknowledged state or the one being written when the kill came (never a mix, never
// empty once a change that writes was acknowledged, never older).
//
//   save_kill_storm [--kills N] [--seed S] [--dir DIR] [--fresh-every K]
//
// Prints the tally; exit code 0 when every kill left a sound record, 1 otherwise, 2 on bad use.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "game/save/car_models.h"
#include "game/save/decor_models.h"
#include "game/save/game_models.h"
#include "game/save/steering_models.h"
#include "game/save/vell_save.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr const char* kKey = "vellConfig";
constexpr int kAckFd = 3;
// A child that acknowledges nothing for this long is stuck; it is killed like any other.
constexpr int kStallMs = 10000;

// One change of the record, chosen from `rng`; the same seed gives the same changes in the
// child and in the parent's replay.
void ApplyChange(std::mt19937& rng) {
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int cars = static_cast<int>(game::CarModels::CarList().size());
  int decors = static_cast<int>(game::DecorModels::DecorList().size());
  int wheels = static_cast<int>(game::SteeringModels::SteeringList().size());
  switch (pick(10)) {
    case 0:
    case 1:
      game::GameModels::SetGold(pick(500));
      break;
    case 2:
      game::GameModels::SetGold(-pick(800));
      break;
    case 3:
      game::GameModels::CurrentLevel = game::GameModels::GetGameData().MaxLevel;
      game::GameModels::SetMaxLevel();
      break;
    case 4:
      game::CarModels::Buy(pick(cars));
      break;
    case 5:
      game::CarModels::WatchAds(pick(cars));
      break;
    case 6: {
      int id = pick(cars);
      if (game::CarModels::IsBuy(id)) game::CarModels::EquipCar(id);
      break;
    }
    case 7:
      game::CarModels::AddNumberLevel();
      break;
    case 8:
      if (decors > 0) game::DecorModels::Buy(pick(decors));
      break;
    default:
      if (wheels > 0) game::SteeringModels::WatchAds(pick(wheels));
      break;
  }
}

// -- Child -----------------------------------------------------------------------------------

[[noreturn]] void RunChild(const std::string& path, std::uint32_t seed) {
  eng::Log::SetEcho(false);
  eng::Log::AddSink([](eng::LogLevel level, const std::string& msg) {
    if (level != eng::LogLevel::Error) return;
    std::fprintf(stderr, "child: %s\n", msg.c_str());
    _exit(3);
  });
  if (!eng::KeyValueStore::Main().Open(path)) _exit(4);
  game::VellSave::LoadVellConfig();
  std::mt19937 rng(seed);
  for (std::uint32_t n = 0;; ++n) {
    ApplyChange(rng);
    if (write(kAckFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(5);
  }
}

// -- Parent ----------------------------------------------------------------------------------

struct Options {
  long kills = 300;
  std::uint32_t seed = 1;
  std::string dir;
  int freshEvery = 40;
};

// The stored texts after each of the first `count` changes of `seed`, starting from `start`
// (the stored text, empty when absent), replayed on an in-memory store.
std::vector<std::string> Replay(const std::string& start, std::uint32_t seed, std::size_t count) {
  eng::KeyValueStore& store = eng::KeyValueStore::Main();
  store.OpenInMemory();
  if (!start.empty()) store.SetString(kKey, start);
  game::VellSave::LoadVellConfig();
  std::mt19937 rng(seed);
  std::vector<std::string> states;
  for (std::size_t i = 0; i < count; ++i) {
    ApplyChange(rng);
    states.push_back(store.GetString(kKey));
  }
  store.OpenInMemory();
  return states;
}

// Reads what acknowledgements there are, waiting up to `waitMs`; false at EOF or when nothing
// came in time.
bool DrainAcks(int fd, long& acked, int waitMs) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) return false;
  std::uint32_t buf[256];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  acked += n / static_cast<ssize_t>(sizeof(std::uint32_t));
  return true;
}

struct Tally {
  long kills = 0, atAcked = 0, atInFlight = 0, beforeFirstAck = 0, acks = 0, fresh = 0;
  std::vector<std::string> failures;
};

void RemoveStore(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix);
}

int Fail(Tally& tally, const std::string& what) {
  tally.failures.push_back(what);
  std::fprintf(stderr, "FAIL: %s\n", what.c_str());
  return 1;
}

// One child life: start, kill, check. Returns 0 when the store is sound.
int OneKill(const std::string& self, const std::string& path, std::string& stored,
            std::mt19937& rng, Tally& tally) {
  std::uint32_t childSeed = static_cast<std::uint32_t>(rng());
  // Both ends close on exec; the write end is moved above the child's fd 3 first, so the
  // dup2 to 3 always makes a fresh, inherited descriptor.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return Fail(tally, "pipe failed");
  int high = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
  close(fds[1]);
  fds[1] = high;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kAckFd);
  std::string seedText = std::to_string(childSeed);
  std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>("--child"),
                             const_cast<char*>(path.c_str()), seedText.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return Fail(tally, std::string("cannot start the child: ") + std::strerror(rc));
  }

  // Half the kills land at a random time from the start (opening, recovery, loading), half
  // after a random number of acknowledged changes, a random moment into the next one.
  long acked = 0;
  bool alive = true;
  if (rng() % 2 == 0) {
    usleep(static_cast<useconds_t>(rng() % 30000));
  } else {
    long target = static_cast<long>(rng() % 60);
    while (alive && acked < target) alive = DrainAcks(fds[0], acked, kStallMs);
    usleep(static_cast<useconds_t>(rng() % 3000));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  while (DrainAcks(fds[0], acked, kStallMs)) {
  }
  close(fds[0]);
  ++tally.kills;
  tally.acks += acked;
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
    return Fail(tally, "child " + std::to_string(tally.kills) + " ended by itself (status " +
                           std::to_string(status) + ")");

  // Reopen as the game does; any complaint of the store or the loader is a failure.
  eng::LogCapture log;
  eng::KeyValueStore& store = eng::KeyValueStore::Main();
  if (!store.Open(path)) return Fail(tally, "the store did not reopen");
  std::string now = store.GetString(kKey);
  game::VellSave::LoadVellConfig();
  store.OpenInMemory();
  for (const auto& line : log.Lines())
    if (line.level == eng::LogLevel::Error)
      return Fail(tally, "kill " + std::to_string(tally.kills) + ": " + line.msg);

  std::vector<std::string> states = Replay(stored, childSeed, static_cast<std::size_t>(acked) + 1);
  std::string what = "kill " + std::to_string(tally.kills) + " after " + std::to_string(acked) +
                     " acknowledged changes";
  if (acked > 0 && now == states[acked - 1]) {
    ++tally.atAcked;
  } else if (now == states[acked]) {
    ++tally.atInFlight;
  } else if (acked == 0 && now == stored) {
    ++tally.beforeFirstAck;
  } else if (now.empty()) {
    return Fail(tally, what + ": the record is gone");
  } else {
    return Fail(tally, what + ": the record is none of the committed states: " + now);
  }
  stored = now;
  return 0;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    bool number = !v.empty() && *end == '\0' && n >= 0;
    if (a == "--kills" && number)
      o.kills = n;
    else if (a == "--seed" && number)
      o.seed = static_cast<std::uint32_t>(n);
    else if (a == "--fresh-every" && number && n > 0)
      o.freshEvery = static_cast<int>(n);
    else if (a == "--dir")
      o.dir = v;
    else
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--child")
    RunChild(argv[2], static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)));

  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: save_kill_storm [--kills N] [--seed S] [--dir DIR] [--fresh-every K]\n");
    return 2;
  }
  std::error_code ec;
  bool ownDir = o.dir.empty();
  if (ownDir) {
    o.dir = (fs::temp_directory_path() / ("stuntway-kill-" + std::to_string(getpid()))).string();
  }
  fs::create_directories(o.dir, ec);
  if (ec) {
    std::fprintf(stderr, "save_kill_storm: cannot create %s: %s\n", o.dir.c_str(),
                 ec.message().c_str());
    return 2;
  }
  std::string self = fs::read_symlink("/proc/self/exe", ec).string();
  std::string path = o.dir + "/store.db";
  RemoveStore(path);

  std::mt19937 rng(o.seed);
  Tally tally;
  std::string stored;
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < o.kills && tally.failures.size() < 5; ++i) {
    if (i % o.freshEvery == 0) {
      // Start over now and then, so purchases and unlocks keep changing and the kill also
      // lands while a new store is being created.
      RemoveStore(path);
      stored.clear();
      ++tally.fresh;
    }
    if (OneKill(self, path, stored, rng, tally) != 0) {
      // Go on from whatever is there, so one failure does not hide the rest.
      eng::KeyValueStore::Main().Open(path);
      stored = eng::KeyValueStore::Main().GetString(kKey);
      eng::KeyValueStore::Main().OpenInMemory();
    }
  }
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  RemoveStore(path);
  if (ownDir) fs::remove_all(o.dir, ec);

  std::printf(
      "save kill storm (seed %u): %ld kills in %.1f s, %ld changes acknowledged, %ld fresh "
      "stores\n"
      "  record at the last acknowledged change: %ld\n"
      "  record at the change in flight:         %ld\n"
      "  killed before the first change:         %ld\n"
      "  failures:                               %zu\n",
      o.seed, tally.kills, seconds, tally.acks, tally.fresh, tally.atAcked, tally.atInFlight,
      tally.beforeFirstAck, tally.failures.size());
  return tally.failures.empty() ? 0 : 1;
}
