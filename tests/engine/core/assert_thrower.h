// While an AssertThrower lives, a failed ENG_ASSERT throws AssertFailure instead of aborting,
// so a test can check that a contract is guarded.
#pragma once

#include <stdexcept>

#include "engine/core/assert.h"

namespace test {

struct AssertFailure : std::logic_error {
  using std::logic_error::logic_error;
};

class AssertThrower {
 public:
  AssertThrower()
      : _previous(eng::SetAssertHandler([](const char*, const char* message, const char*, int) {
          throw AssertFailure(message);
        })) {}
  ~AssertThrower() { eng::SetAssertHandler(_previous); }
  AssertThrower(const AssertThrower&) = delete;
  AssertThrower& operator=(const AssertThrower&) = delete;

 private:
  eng::AssertHandler _previous;
};

}  // namespace test
