// Raised by the track editing operations on programming errors, with fixed messages.
#pragma once

#include <stdexcept>

namespace game {

class RacetrackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace game
