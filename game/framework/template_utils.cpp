/*
 * Loads a template by path, copies it, then names, activates and parents the copy; the longer
 * overload builds on the shorter.
 */
#include "game/framework/template_utils.h"

#include "engine/core/resources.h"

namespace Tamsel {

std::string TemplateUtils::CopyName(const std::string& path) {
  std::string last, part;
  // The added slash closes the last part: "ui/shop/" yields "ui", "shop" and an empty part, which
  // is ignored, so the result is "shop".
  for (char c : path + "/") {
    if (c == '/') {
      if (!part.empty()) last = part;
      part.clear();
    } else {
      part += c;
    }
  }
  return last;
}

eng::GameObject* TemplateUtils::LoadTemplate(const std::string& path, bool setActive,
                                             eng::Transform* parent) {
  eng::GameObject* tpl = eng::Resources::Load(path);
  if (!tpl) return nullptr;
  eng::GameObject* copy = eng::Instantiate(tpl);
  copy->name = CopyName(path);
  copy->SetActive(setActive);
  copy->transform()->SetParent(parent, true);
  return copy;
}

eng::GameObject* TemplateUtils::LoadTemplate(const std::string& path, bool setActive,
                                             eng::Transform* parent, float scale, eng::Vector3 position) {
  eng::GameObject* copy = LoadTemplate(path, setActive, parent);
  if (!copy) return nullptr;
  copy->transform()->SetLocalScale(eng::Vector3(scale));
  // Set after parenting, so the given world position holds whatever the parent's pose.
  copy->transform()->SetPosition(position);
  return copy;
}

}  // namespace Tamsel
