// Callbacks registered with a token, called in the order they were added. A callback may
// remove itself (or add others) while the list is being called.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class CallbackList {
 public:
  using Fn = std::function<void(Args...)>;
  int Add(Fn fn) {
    _entries.emplace_back(_next, std::move(fn));
    return _next++;
  }
  void Remove(int token) {
    std::erase_if(_entries, [token](auto& e) { return e.first == token; });
  }
  void Call(Args... args) const {
    auto copy = _entries;
    for (auto& [token, fn] : copy) fn(args...);
  }
  bool Empty() const { return _entries.empty(); }

 private:
  std::vector<std::pair<int, Fn>> _entries;
  int _next = 1;
};

}  // namespace eng
