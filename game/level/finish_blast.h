// FinishBlast: fireworks near the finish (trigger tagged "FinishBlast"); they fire once.
#pragma once

#include <vector>

#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/framework/mono_base.h"

namespace game {

class FinishBlast : public Tamsel::MonoBase {
  ENG_COMPONENT(FinishBlast)
 public:
  eng::Handle<eng::MeshRenderer> MarkerRenderer;             // editing marker; hidden in play
  std::vector<eng::Handle<eng::ParticleSystem>> EffectList;  // the fireworks, inactive until fired

  /// Plays the firework sound and every effect, the first time only.
  void Action();
  bool IsAction() const { return _isAction; }

  void OnEnable() override;

 private:
  bool _isAction = false;
};

}  // namespace game
