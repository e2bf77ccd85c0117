// Material: a named set of shader properties (colours, floats, textures).
//
// Properties the built-in shaders read:
//   "_Color"          base colour (default white; alpha used by "Transparent")
//   "_EmissionColor"  light of its own, added to the lit colour (default black)
//   "_Glossiness"     0..1 specular sharpness and strength (default 0: matte)
//   "_MainTex"        base texture (mainTexture), scaled and offset per material
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace eng {

class Material {
 public:
  explicit Material(std::string materialName = "Material",
                    std::shared_ptr<Shader> materialShader = Shader::Standard());
  /// A copy of every property under the same name (what a renderer's own material starts as).
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;
  std::shared_ptr<Shader> shader;
  std::shared_ptr<Texture2D> mainTexture;  // null: plain colour
  Vector2 mainTextureScale{1, 1};
  Vector2 mainTextureOffset{0, 0};
  /// Draw order: below 3000 opaque, 3000 and up blended after the opaque geometry.
  int renderQueue = 2000;

  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  void SetColor(std::string_view property, Color c);
  /// The property's colour; black for one never set (white for "_Color").
  Color GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;
  void SetFloat(std::string_view property, float v);
  /// The property's value, or `fallback` when it was never set.
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
  std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;

  bool isTransparent() const;

 private:
  std::vector<std::pair<std::string, Color>> _colors;
  std::vector<std::pair<std::string, float>> _floats;
  std::vector<std::pair<std::string, std::shared_ptr<Texture2D>>> _textures;
};

}  // namespace eng
