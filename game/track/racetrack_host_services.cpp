/*
 * Holds the hooks in use, the editing flag and the runtime-info calculator as one shared state for
 * the whole program. Lookups fall back to the run-time hooks whenever no host has installed its
 * own. Those hooks read the same editing flag to choose between immediate and deferred
 * destruction, so a host should set it before objects are destroyed.
 */
#include "game/track/racetrack_host_services.h"

#include "engine/core/game_object.h"

namespace game {

namespace {
struct State {
  IRacetrackHostServices* current = nullptr;
  bool editing = false;
  RacetrackHostServices::RuntimeInfoCalculator calculator;
};
State& S() {
  // Built on first use, so other static initialisers may call the services whatever the order of
  // initialisation.
  static State s;
  return s;
}
}  // namespace

RuntimeRacetrackHostServices& RuntimeRacetrackHostServices::Instance() {
  static RuntimeRacetrackHostServices instance;
  return instance;
}

void RuntimeRacetrackHostServices::DestroyObject(eng::Object* o) {
  if (RacetrackHostServices::IsEditing())
    eng::DestroyImmediate(o);
  else
    eng::Destroy(o);
}

void RuntimeRacetrackHostServices::SetTransformParent(eng::Transform* transform,
                                                      eng::Transform* parent) {
  if (transform) transform->SetParent(parent);
}

IRacetrackHostServices& RacetrackHostServices::Instance() {
  if (!S().current) return RuntimeRacetrackHostServices::Instance();
  return *S().current;
}

void RacetrackHostServices::SetInstance(IRacetrackHostServices* services) {
  S().current = services;
}

bool RacetrackHostServices::IsEditing() {
  return S().editing;
}
void RacetrackHostServices::SetEditing(bool editing) {
  S().editing = editing;
}

void RacetrackHostServices::SetRuntimeInfoCalculator(RuntimeInfoCalculator calculator) {
  S().calculator = std::move(calculator);
}
const RacetrackHostServices::RuntimeInfoCalculator&
RacetrackHostServices::GetRuntimeInfoCalculator() {
  return S().calculator;
}

}  // namespace game
