/*
 * Loads a TrueType file and turns its characters into distance-field images, packed row by row
 * into one atlas. A lookup goes through the glyph cache first and bakes only on a miss, so
 * measuring text can also add to the atlas. Metrics are kept in pixels at the bake size and scaled
 * to the wanted size at the end.
 */
#include "engine/render/font.h"

#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/paths.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {

namespace {
constexpr int kPad = 6;                 // distance-field border, pixels
constexpr unsigned char kOnEdge = 128;  // value on the glyph outline
// The value drops by 128 / 6, about 21.3, per pixel, so it goes from 128 on the outline to 0 just
// at the border's edge.
constexpr float kDistScale = 128.0f / kPad;
}  // namespace

struct Font::Impl {
  stbtt_fontinfo info;
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot open font '" + path + "'";
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  // The font info keeps pointing into these bytes, so they must stay in place as long as the font
  // lives.
  font->_data.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  font->_impl = std::make_unique<Impl>();
  int offset = stbtt_GetFontOffsetForIndex(font->_data.data(), 0);
  if (font->_data.size() < 12 || offset < 0 ||
      !stbtt_InitFont(&font->_impl->info, font->_data.data(), offset)) {
    if (error) *error = "font '" + path + "' is not a TrueType font";
    return nullptr;
  }
  font->_scale = stbtt_ScaleForMappingEmToPixels(&font->_impl->info, kBakeSize);
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&font->_impl->info, &asc, &desc, &gap);
  font->_ascent = asc * font->_scale;
  // The library gives the descent as negative below the baseline; it is stored positive.
  font->_descent = -desc * font->_scale;
  font->_lineGap = gap * font->_scale;
  font->_atlas = Texture2D::SingleChannel(kAtlasSize, kAtlasSize);
  font->_atlas->name = "font atlas " + path;
  font->_atlas->filterMode = FilterMode::Bilinear;
  font->_atlas->wrapMode = WrapMode::Clamp;
  return font;
}

Font* Font::Default() {
  // Runs once, so a failed load is remembered too: later calls return null without a retry or a
  // second warning.
  static std::shared_ptr<Font> font = [] {
    std::string err;
    auto f = Load(eng::AssetPath("fonts/DejaVuSans.ttf"), &err);
    if (!f) Log::Warning("text: " + err + "; text is not drawn (build the assets target)");
    return f;
  }();
  return font.get();
}

bool Font::Bake(std::uint32_t cp, Glyph& out) {
  int glyph = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(cp));
  // Index 0 means the font has no such character; false makes GetGlyph look for a substitute.
  if (glyph == 0 && cp != 0) return false;
  int adv, lsb;
  stbtt_GetGlyphHMetrics(&_impl->info, glyph, &adv, &lsb);
  out.advance = adv * _scale;
  int w = 0, h = 0, xo = 0, yo = 0;
  unsigned char* sdf =
      stbtt_GetGlyphSDF(&_impl->info, _scale, glyph, kPad, kOnEdge, kDistScale, &w, &h, &xo, &yo);
  if (!sdf) return true;  // a blank glyph (space): advance only
  // The row is full: start a new one below its tallest glyph. The one-pixel gaps keep bilinear
  // filtering from picking up a neighbour.
  if (_penX + w + 1 > kAtlasSize) {
    _penX = 1;
    _penY += _rowH + 1;
    _rowH = 0;
  }
  // Without room the glyph keeps its advance but has no size, so the text around it stays
  // correctly spaced.
  if (_penY + h + 1 > kAtlasSize) {
    stbtt_FreeSDF(sdf, nullptr);
    if (!_full) Log::Warning("text: the glyph atlas is full; further characters are not drawn");
    _full = true;
    return true;
  }
  auto& px = _atlas->mutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      px[static_cast<size_t>(_penY + y) * kAtlasSize + _penX + x] = sdf[y * w + x];
    }
  stbtt_FreeSDF(sdf, nullptr);
  const float s = 1.0f / kAtlasSize;
  out.uv = Vector4(_penX * s, _penY * s, (_penX + w) * s, (_penY + h) * s);
  out.offset = Vector2(xo, yo);
  out.size = Vector2(w, h);
  _penX += w + 1;
  _rowH = std::max(_rowH, h);
  _atlas->Apply();
  return true;
}

const Font::Glyph& Font::GetGlyph(std::uint32_t cp) {
  auto it = _glyphs.find(cp);
  if (it != _glyphs.end()) return it->second;
  Glyph g;
  if (!Bake(cp, g)) {
    // Ends the recursion below: a substitute that is itself missing is stored as an empty glyph
    // with no advance.
    if (cp == 0xFFFD || cp == '?') {
      return _glyphs[cp] = g;
    }
    // Missing character: the replacement glyph, or '?'.
    const Glyph& r = stbtt_FindGlyphIndex(&_impl->info, 0xFFFD) ? GetGlyph(0xFFFD) : GetGlyph('?');
    // The substitute is stored under the missing code point, so the search happens once. Inserting
    // leaves r valid, since an unordered_map never moves its elements.
    return _glyphs[cp] = r;
  }
  return _glyphs[cp] = g;
}

float Font::Kerning(std::uint32_t a, std::uint32_t b) const {
  return stbtt_GetCodepointKernAdvance(&_impl->info, static_cast<int>(a), static_cast<int>(b)) *
         _scale;
}

float Font::LineHeight(float pixelSize) const {
  return (_ascent + _descent + _lineGap) * pixelSize / kBakeSize;
}

float Font::MeasureWidth(std::string_view utf8, float pixelSize) {
  float best = 0, x = 0;
  std::uint32_t prev = 0;
  for (std::uint32_t cp : DecodeUtf8(utf8)) {
    if (cp == '\n') {
      best = std::max(best, x);
      x = 0;
      prev = 0;
      continue;
    }
    // No kerning at the start of a line, where prev is 0.
    if (prev) x += Kerning(prev, cp);
    x += GetGlyph(cp).advance;
    prev = cp;
  }
  // Takes in the last line, which no newline closed, then scales: 96 bake pixels at size 24 give
  // 96 * 24 / 48 = 48.
  return std::max(best, x) * pixelSize / kBakeSize;
}

std::vector<std::uint32_t> Font::DecodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes, told by the lead byte's high bits; -1 for a byte that
    // cannot start a character.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, and (3 << 6) | 29 gives E9.
    std::uint32_t cp = n == 0 ? c : c & (0x3F >> n);
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips only the lead byte, so the next one is read afresh: C3 41 gives U+FFFD, then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

}  // namespace eng
