// CheckPoint: an invisible revive volume's component; hides its editing marker in play.
#pragma once

#include "engine/render/renderer.h"
#include "game/framework/mono_base.h"

namespace game {

class CheckPoint : public Tamsel::MonoBase {
  ENG_COMPONENT(CheckPoint)
 public:
  eng::Handle<eng::MeshRenderer> MarkerRenderer;

  void Start() override {
    if (eng::MeshRenderer* r = MarkerRenderer.Get()) r->SetEnabled(false);
  }
};

}  // namespace game
