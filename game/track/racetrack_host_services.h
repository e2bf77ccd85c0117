// The hooks through which the track and the builder touch the scene, so that a host that
// edits tracks can record undo steps and generate lightmap coordinates.
#pragma once

#include <functional>

namespace eng {
class Object;
class Transform;
class Mesh;
}  // namespace eng

namespace game {

class Racetrack;

class IRacetrackHostServices {
 public:
  virtual ~IRacetrackHostServices() = default;
  /// `o` was just created.
  virtual void ObjectCreated(eng::Object* o) = 0;
  /// Destroys `o` (the host may record it first).
  virtual void DestroyObject(eng::Object* o) = 0;
  /// `o` is about to change.
  virtual void ObjectChanging(eng::Object* o) = 0;
  /// Makes `parent` the parent of `transform`.
  virtual void SetTransformParent(eng::Transform* transform, eng::Transform* parent) = 0;
  virtual void GenerateSecondaryUVSet(eng::Mesh* mesh) = 0;
};

/// What the game uses when nobody edits: no recording, ordinary destruction.
class RuntimeRacetrackHostServices final : public IRacetrackHostServices {
 public:
  static RuntimeRacetrackHostServices& Instance();

  void ObjectCreated(eng::Object*) override {}
  /// At once while editing (RacetrackHostServices::IsEditing), else at the end of the frame.
  void DestroyObject(eng::Object* o) override;
  void ObjectChanging(eng::Object*) override {}
  void SetTransformParent(eng::Transform* transform, eng::Transform* parent) override;
  void GenerateSecondaryUVSet(eng::Mesh*) override {}

 private:
  RuntimeRacetrackHostServices() = default;
};

class RacetrackHostServices {
 public:
  /// The current implementation; the run-time one until a host installs its own.
  static IRacetrackHostServices& Instance();
  /// Installs `services` (not owned; must outlive its use); null reinstalls the run-time one.
  static void SetInstance(IRacetrackHostServices* services);

  /// True while a host edits tracks outside play (a track tool): curve lists are then read
  /// afresh on every request and destroyed objects go at once. False in the game.
  static bool IsEditing();
  static void SetEditing(bool editing);

  /// Computes a new track's CurveInfos; the builder installs it (it also reports the track as
  /// changing). Without one, a new track's CurveInfos stay missing.
  using RuntimeInfoCalculator = std::function<void(Racetrack& track)>;
  static void SetRuntimeInfoCalculator(RuntimeInfoCalculator calculator);
  static const RuntimeInfoCalculator& GetRuntimeInfoCalculator();
};

}  // namespace game
