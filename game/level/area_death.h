// AreaDeath: a death volume (trigger tagged "AreaDeath"). Its marker shows while editing
// and is hidden in play; the volume stays active.
#pragma once

#include "engine/render/renderer.h"
#include "game/framework/mono_base.h"

namespace game {

class AreaDeath : public Tamsel::MonoBase {
  ENG_COMPONENT(AreaDeath)
 public:
  eng::Handle<eng::MeshRenderer> MarkerRenderer;

  void Start() override {
    if (eng::MeshRenderer* r = MarkerRenderer.Get()) r->SetEnabled(false);
  }
};

}  // namespace game
