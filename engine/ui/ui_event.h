// A list of callbacks, invoked in the order they were added (button clicks, value changes).
// Listeners are runtime bindings: a cloned component starts with none.
#pragma once

#include <functional>
#include <vector>

namespace eng::ui {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  /// Returns a token for RemoveListener.
  int AddListener(Listener fn) {
    _listeners.push_back({++_next, std::move(fn)});
    return _next;
  }
  void RemoveListener(int token) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
      if (it->first == token) {
        _listeners.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { _listeners.clear(); }
  int Count() const { return static_cast<int>(_listeners.size()); }
  /// A listener may add or remove listeners; the ones present at the call are invoked.
  void Invoke(Args... args) const {
    auto copy = _listeners;
    for (auto& [token, fn] : copy)
      if (fn) fn(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> _listeners;
  int _next = 0;
};

}  // namespace eng::ui
