// Shaders are chosen by name from the engine's built-in set; the GLSL lives in the renderer.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace eng {

enum class ShaderKind {
  Lit,          // "Standard": diffuse + specular sun light, shadows, fog
  Unlit,        // "Unlit": colour x texture, fog
  Transparent,  // "Transparent": lit, alpha blended, drawn after opaque geometry
};

class Shader {
 public:
  Shader(std::string name, ShaderKind kind) : _name(std::move(name)), _kind(kind) {}
  const std::string& name() const { return _name; }
  ShaderKind kind() const { return _kind; }

  /// "Standard", "Unlit" or "Transparent"; null (quietly) for an unknown name.
  static std::shared_ptr<Shader> Find(std::string_view name);
  static std::shared_ptr<Shader> Standard() { return Find("Standard"); }

 private:
  std::string _name;
  ShaderKind _kind;
};

}  // namespace eng
