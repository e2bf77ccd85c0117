/*
 * Maps exact, case-sensitive names to built-in shaders; the three objects are made together on the
 * first call and shared, so equal names give equal pointers.
 */
#include "engine/render/shader.h"

namespace eng {

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  static const auto standard = std::make_shared<Shader>("Standard", ShaderKind::Lit);
  static const auto unlit = std::make_shared<Shader>("Unlit", ShaderKind::Unlit);
  static const auto transparent = std::make_shared<Shader>("Transparent", ShaderKind::Transparent);
  if (name == "Standard") return standard;
  if (name == "Unlit") return unlit;
  if (name == "Transparent") return transparent;
  return nullptr;
}

}  // namespace eng
