/*
 * Collects before and after states of the objects touched during one edit. Begin installs the
 * recorder as host services, the callbacks pass through Note, which captures an object's state at
 * its first mention, and End captures the final states and returns the real differences. An object
 * without a before state was created; one without an after state is gone.
 */
#include "game/editor/edit_recorder.h"

#include "engine/core/game_object.h"
#include "game/editor/level_edit_object.h"

namespace game {

namespace {
eng::GameObject* ObjectBehind(eng::Object* o) {
  if (auto* go = dynamic_cast<eng::GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<eng::Component*>(o)) return c->gameObject();
  return nullptr;
}
}  // namespace

std::optional<EditObjectState> EditRecorder::Capture(const eng::GameObject& go) {
  EditObjectState s;
  s.Name = go.name;
  s.Sibling = go.transform()->GetSiblingIndex();
  // The first matching component decides the kind, and an object with none of the three has no
  // state.
  if (const auto* track = go.GetComponent<Racetrack>()) {
    s.Type = EditObjectState::Kind::Track;
    s.Track = *track;
  } else if (const auto* curve = go.GetComponent<RacetrackCurve>()) {
    s.Type = EditObjectState::Kind::Curve;
    s.Curve = *curve;
  } else if (const auto* object = go.GetComponent<LevelEditObject>()) {
    s.Type = EditObjectState::Kind::LevelObject;
    s.Object = object->Desc;
  } else {
    return std::nullopt;
  }
  return s;
}

void EditRecorder::Begin() {
  changes_.clear();
  byId_.clear();
  recording_ = true;
  previous_ = &RacetrackHostServices::Instance();
  RacetrackHostServices::SetInstance(this);
}

std::vector<EditChange> EditRecorder::End() {
  recording_ = false;
  // The builder's update puts the run-time services in while it works and leaves them.
  if (&RacetrackHostServices::Instance() == this) RacetrackHostServices::SetInstance(previous_);
  std::vector<EditChange> out;
  for (EditChange& c : changes_) {
    // An id that no longer leads to an object leaves After empty, which marks a deletion.
    if (eng::GameObject* go = objectOf_(c.Id)) c.After = Capture(*go);
    if (!c.Before && !c.After) continue;  // made and dropped within the edit
    if (c.Before && c.After && *c.Before == *c.After) continue;
    out.push_back(std::move(c));
  }
  changes_.clear();
  byId_.clear();
  return out;
}

EditChange* EditRecorder::Note(eng::Object* o, bool created) {
  if (!recording_) return nullptr;
  eng::GameObject* go = ObjectBehind(o);
  if (!go) return nullptr;
  const int id = idOf_(go, created);
  if (!id) return nullptr;
  // Later mentions keep the first Before. An object created and then changed still has none, so if
  // it is also destroyed, End drops it.
  if (auto it = byId_.find(id); it != byId_.end()) return &changes_[it->second];
  EditChange c;
  c.Id = id;
  if (!created) c.Before = Capture(*go);
  byId_[id] = changes_.size();
  changes_.push_back(std::move(c));
  // The pointer is good only until the next new entry, as the vector may reallocate.
  return &changes_.back();
}

void EditRecorder::ObjectCreated(eng::Object* o) {
  Note(o, true);
}

void EditRecorder::ObjectChanging(eng::Object* o) {
  Note(o, false);
}

void EditRecorder::DestroyObject(eng::Object* o) {
  // Must come before the destruction, because Capture reads the object's components.
  Note(o, false);
  // Editing outside play: the object goes at once, so the rebuild that follows sees it gone.
  eng::DestroyImmediate(o);
}

void EditRecorder::SetTransformParent(eng::Transform* transform, eng::Transform* parent) {
  if (!transform) return;
  // Noted before the move, so the captured sibling index is the one under the old parent.
  Note(transform->gameObject(), false);
  transform->SetParent(parent);
}

}  // namespace game
