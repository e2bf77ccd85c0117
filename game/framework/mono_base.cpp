/*
 * Records the transform, starting positions and scale in Awake, so that the reset methods can
 * later put the object back; they need Awake to have run.
 */
#include "game/framework/mono_base.h"

namespace Tamsel {

void MonoBase::Awake() {
  trans = transform();
  BeginPosition = trans->position();
  BeginLocalPosition = trans->localPosition();
  BeginScale = trans->localScale();
}

void MonoBase::SetActive(bool status) { gameObject()->SetActive(status); }
void MonoBase::ResetPositionToBegin() { transform()->SetPosition(BeginPosition); }
void MonoBase::ResetLocalPositionToBegin() { transform()->SetLocalPosition(BeginLocalPosition); }
void MonoBase::ResetScale() { transform()->SetLocalScale(BeginScale); }

}  // namespace Tamsel
