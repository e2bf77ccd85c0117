/*
 * Hangs the player's chosen decoration on the car. OnEnable looks up the attachment point, Start
 * adds the worn item if it has been bought, and Add replaces what it placed before.
 */
#include "game/car/car_decor.h"

#include "game/framework/decor_flow.h"
#include "game/save/decor_models.h"

namespace game {

namespace {
constexpr const char* kDecorPoint = "DecorPoint";

// Searches depth first and leaves out t itself: a match deep under the first child wins over the
// second child.
eng::Transform* FindDeep(eng::Transform* t, std::string_view name) {
  for (eng::Transform* c : t->children()) {
    if (c->gameObject()->name == name) return c;
    if (eng::Transform* found = FindDeep(c, name)) return found;
  }
  return nullptr;
}

void SetLayer(eng::GameObject* go, int layer) {
  go->SetLayer(layer);
  for (eng::Transform* c : go->transform()->children()) SetLayer(c->gameObject(), layer);
}
}  // namespace

void CarDecor::OnEnable() {
  MonoBase::OnEnable();
  if (!_decorPoint) _decorPoint = FindDeep(transform(), kDecorPoint);
}

void CarDecor::Start() {
  const int worn = DecorModels::GetData().CurrentDecorId;
  if (DecorModels::IsBuy(worn)) Add(worn);
}

void CarDecor::Add(int id) {
  eng::Transform* point = _decorPoint.Get();
  // Returns before the old decoration is touched, so -1 keeps it in place rather than removing it.
  if (id == -1 || !point) return;
  if (eng::GameObject* old = _decorSpawn.Get()) eng::Destroy(old);
  // Cleared at once because an id without a template ends the call below, leaving the car bare.
  _decorSpawn.Reset();
  DecorFlow* decors = DecorFlow::Find();
  const eng::GameObject* tpl = decors ? decors->GetDecor(id) : nullptr;
  if (!tpl) return;
  eng::GameObject* copy = eng::Instantiate(tpl, eng::Vector3(0), eng::Identity());
  copy->transform()->SetParent(point, false);
  // Set after parenting, since position and scale are relative to the point.
  copy->transform()->SetLocalPosition(eng::Vector3(0));
  copy->transform()->SetLocalScale(eng::Vector3(DecorScale));
  SetLayer(copy, DecorLayer);
  _decorSpawn = copy;
}

}  // namespace game
