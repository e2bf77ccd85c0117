// The run-time host services for the length of a build or an update, the caller's ones back
// on every exit.
#pragma once

#include "game/track/racetrack_host_services.h"

namespace game::detail {

class RuntimeHostScope {
 public:
  RuntimeHostScope() : previous(&RacetrackHostServices::Instance()), outer(Current()) {
    Current() = previous;
    RacetrackHostServices::SetInstance(&RuntimeRacetrackHostServices::Instance());
  }
  ~RuntimeHostScope() {
    RacetrackHostServices::SetInstance(previous);
    Current() = outer;
  }
  RuntimeHostScope(const RuntimeHostScope&) = delete;
  RuntimeHostScope& operator=(const RuntimeHostScope&) = delete;

  /// The services the caller had installed: the ones asked for secondary texture coordinates,
  /// since the run-time services make none. Outside a build, the current ones.
  static IRacetrackHostServices& Caller() {
    IRacetrackHostServices* c = Current();
    return c ? *c : RacetrackHostServices::Instance();
  }

 private:
  static IRacetrackHostServices*& Current() {
    static IRacetrackHostServices* current = nullptr;
    return current;
  }
  IRacetrackHostServices* previous;
  IRacetrackHostServices* outer;
};

}  // namespace game::detail
