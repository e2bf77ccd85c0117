// A behaviour that writes every hook it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace test {

// A static inside an inline function is one list for the whole program, shared by every Recorder.
// Nothing here empties it, so a test clears it itself.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public eng::Behaviour {
  ENG_COMPONENT(Recorder)
 public:
  // On an active object AddComponent runs Awake and OnEnable at once, so a label set afterwards
  // misses them.
  std::string label = "r";
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void OnDisable() override { Log("OnDisable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* hook) { Journal().push_back(label + "." + hook); }
};

}  // namespace test
