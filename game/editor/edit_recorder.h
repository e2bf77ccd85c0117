// The editor's host services: while an edit runs, the track, the builder and the editor itself
// announce every object they are about to change, create or destroy, and the recorder keeps
// the object's state from before; at the end it adds the state after. That pair is the undo
// step. Objects the editor does not track (the builder's template copies, which Update makes
// again) pass through unrecorded.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/core/object.h"
#include "game/editor/edit_step.h"
#include "game/track/racetrack_host_services.h"

namespace eng {
class GameObject;
}

namespace game {

class EditRecorder final : public IRacetrackHostServices {
 public:
  /// The editor's id of `go` (given on first sight), or 0 for an object it does not track.
  using IdOf = std::function<int(eng::GameObject* go, bool created)>;
  using ObjectOf = std::function<eng::GameObject*(int id)>;
  EditRecorder(IdOf idOf, ObjectOf objectOf) : idOf_(std::move(idOf)), objectOf_(std::move(objectOf)) {}

  /// Starts recording and installs the recorder as the host services.
  void Begin();
  /// Stops recording, puts the previous services back and returns the changes (states after
  /// filled in; changes that came back to where they started are dropped).
  std::vector<EditChange> End();
  bool Recording() const { return recording_; }

  /// The state of a tracked object, or nothing for an object the editor does not track.
  static std::optional<EditObjectState> Capture(const eng::GameObject& go);

  void ObjectCreated(eng::Object* o) override;
  void DestroyObject(eng::Object* o) override;
  void ObjectChanging(eng::Object* o) override;
  void SetTransformParent(eng::Transform* transform, eng::Transform* parent) override;
  void GenerateSecondaryUVSet(eng::Mesh*) override {}

 private:
  EditChange* Note(eng::Object* o, bool created);

  IdOf idOf_;
  ObjectOf objectOf_;
  bool recording_ = false;
  IRacetrackHostServices* previous_ = nullptr;
  std::vector<EditChange> changes_;
  std::unordered_map<int, size_t> byId_;
};

}  // namespace game
