/*
 * Keeps posted callbacks in one list and runs those that are due from an engine system's
 * EarlyUpdate. Post stamps each with a due time, the current frame and a running number, which
 * decide when it runs and in what order.
 */
#include "engine/sdk/sdk_tasks.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace eng::sdk {

namespace {

struct Task {
  float due = 0;
  int postedFrame = 0;
  std::uint64_t order = 0;
  std::function<void()> run;
};

struct Tasks final : System {
  std::vector<Task> waiting;
  std::uint64_t next = 0;

  void EarlyUpdate() override {
    const float now = Time::unscaledTime();
    const int frame = Time::frameCount();
    // Due tasks leave the list before the first one runs, because a callback may call Post or
    // CancelTasks and change it. Cancelling from a callback therefore does not stop the others
    // already taken out.
    std::vector<Task> due;
    for (auto it = waiting.begin(); it != waiting.end();) {
      // The frame test holds back even a task with no delay until the next frame.
      if (it->due <= now + 1e-6f && it->postedFrame < frame) {
        due.push_back(std::move(*it));
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
    std::stable_sort(due.begin(), due.end(), [](const Task& a, const Task& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // A task may post more; those wait for a later frame.
    for (Task& t : due) t.run();
  }
  void OnReset() override { waiting.clear(); }
};

Tasks& T() {
  static Tasks tasks;
  static bool installed = false;
  if (!installed) {
    installed = true;
    Engine::AddSystem(&tasks);
  }
  return tasks;
}

}  // namespace

void Post(float seconds, std::function<void()> fn) {
  Tasks& t = T();
  t.waiting.push_back(
      {Time::unscaledTime() + std::max(seconds, 0.0f), Time::frameCount(), t.next++, std::move(fn)});
}

int PendingTasks() { return static_cast<int>(T().waiting.size()); }

void CancelTasks() { T().waiting.clear(); }

}  // namespace eng::sdk
