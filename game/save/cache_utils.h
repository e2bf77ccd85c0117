// The chosen driving-controller layout, under "controller" of the main key-value store.
#pragma once

namespace game {

class CacheUtils {
 public:
  /// The stored layout index; 0 when never set.
  static int GetControllerIndex();
  static void SetController(int index);
};

}  // namespace game
