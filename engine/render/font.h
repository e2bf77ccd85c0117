// Font: a TrueType font whose glyphs are baked on demand into a distance-field atlas, so one
// atlas draws sharp text at any size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

namespace eng {

class Font {
 public:
  static constexpr float kBakeSize = 48.0f;  // pixel size the distance field is baked at
  static constexpr int kAtlasSize = 1024;

  struct Glyph {
    Vector4 uv{0, 0, 0, 0};  // u0, v0, u1, v1 in the atlas (v down)
    Vector2 offset{0, 0};    // from the pen on the baseline to the quad's top-left, bake pixels
    Vector2 size{0, 0};      // quad size, bake pixels
    float advance = 0;       // bake pixels
  };

  ~Font();
  /// Reads a .ttf file; null with one line in `error` naming it.
  static std::shared_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
  /// DejaVu Sans from the asset folder, loaded once; null (with one warning) when missing.
  static Font* Default();

  /// The glyph of a code point (baked now if new); the replacement glyph for one the font lacks.
  const Glyph& GetGlyph(std::uint32_t codepoint);
  float Kerning(std::uint32_t a, std::uint32_t b) const;  // bake pixels
  float ascent() const { return _ascent; }                // bake pixels above the baseline
  float descent() const { return _descent; }              // bake pixels below (positive)
  float lineGap() const { return _lineGap; }
  /// Width in pixels of the longest line of `utf8` at `pixelSize`.
  float MeasureWidth(std::string_view utf8, float pixelSize);
  float LineHeight(float pixelSize) const;
  /// The distance-field atlas (single channel; grows as glyphs are baked).
  const std::shared_ptr<Texture2D>& atlas() const { return _atlas; }

  /// Code points of a UTF-8 text; bad bytes become U+FFFD.
  static std::vector<std::uint32_t> DecodeUtf8(std::string_view s);

 private:
  Font() = default;
  bool Bake(std::uint32_t codepoint, Glyph& out);
  struct Impl;
  std::unique_ptr<Impl> _impl;
  std::vector<unsigned char> _data;
  std::unordered_map<std::uint32_t, Glyph> _glyphs;
  std::shared_ptr<Texture2D> _atlas;
  float _scale = 1, _ascent = 0, _descent = 0, _lineGap = 0;
  int _penX = 1, _penY = 1, _rowH = 0;
  bool _full = false;
};

}  // namespace eng
