/*
 * Keeps a material's colours, floats and textures as short lists of name and value pairs, searched
 * from the front on each get or set. A setter overwrites the entry it finds or appends a new one,
 * so a name occurs once per list; a getter that finds nothing returns a fallback. The name
 * "_MainTex" bypasses the lists for the public mainTexture member, so both ways of setting it
 * agree.
 */
#include "engine/render/material.h"

namespace eng {

namespace {
template <class V>
auto FindProp(V& list, std::string_view name) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->first == name) return it;
  return list.end();
}
}  // namespace

Material::Material(std::string materialName, std::shared_ptr<Shader> materialShader)
    : name(std::move(materialName)), shader(std::move(materialShader)) {
  // An explicit null has to be replaced before the shader's kind is read below.
  if (!shader) shader = Shader::Standard();
  _colors.emplace_back("_Color", Color(1, 1, 1, 1));
  // The queue is picked only here; assigning another shader later leaves renderQueue as it was.
  if (shader->kind() == ShaderKind::Transparent) renderQueue = 3000;
}

void Material::SetColor(std::string_view property, Color c) {
  auto it = FindProp(_colors, property);
  if (it == _colors.end())
    _colors.emplace_back(std::string(property), c);
  else
    it->second = c;
}

Color Material::GetColor(std::string_view property) const {
  auto it = FindProp(_colors, property);
  return it == _colors.end() ? Color(0, 0, 0, 0) : it->second;
}

bool Material::HasColor(std::string_view property) const {
  return FindProp(_colors, property) != _colors.end();
}

void Material::SetFloat(std::string_view property, float v) {
  auto it = FindProp(_floats, property);
  if (it == _floats.end())
    _floats.emplace_back(std::string(property), v);
  else
    it->second = v;
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = FindProp(_floats, property);
  return it == _floats.end() ? fallback : it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
  if (property == "_MainTex") {
    mainTexture = std::move(texture);
    return;
  }
  auto it = FindProp(_textures, property);
  if (it == _textures.end())
    _textures.emplace_back(std::string(property), std::move(texture));
  else
    it->second = std::move(texture);
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
  if (property == "_MainTex") return mainTexture;
  auto it = FindProp(_textures, property);
  return it == _textures.end() ? nullptr : it->second;
}

// Goes by the queue alone, whatever the shader's kind.
bool Material::isTransparent() const {
  return renderQueue >= 3000;
}

}  // namespace eng
