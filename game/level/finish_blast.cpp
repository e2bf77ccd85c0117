/*
 * Hides the marker on enable, looking for it on the same object when none is set, and starts the
 * effects on the first Action; later calls return early.
 */
#include "game/level/finish_blast.h"

#include "game/framework/sound_utils.h"

namespace game {

void FinishBlast::OnEnable() {
  MonoBase::OnEnable();
  if (!MarkerRenderer) MarkerRenderer = GetComponent<eng::MeshRenderer>();
  if (eng::MeshRenderer* r = MarkerRenderer.Get()) r->SetEnabled(false);
}

void FinishBlast::Action() {
  if (_isAction) return;
  _isAction = true;
  SoundUtils::Firework();
  for (auto& h : EffectList)
    if (eng::ParticleSystem* fx = h.Get()) {
      fx->gameObject()->SetActive(true);
      fx->Play(true);
    }
}

}  // namespace game
