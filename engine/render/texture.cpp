/*
 * Keeps a texture's pixels on the CPU, either directly or as an encoded image that is decoded when
 * the pixels are first needed. Load goes through FromEncoded, which stores only the bytes and the
 * size; accessors then reach DecodeNow through Decode. The _decoded, _encoded and _changed members
 * together decide whether the pixels may be dropped and decoded again.
 */
#include "engine/render/texture.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/detail/gl.h"
#include "engine/render/image_io.h"

namespace eng {

using render::detail::ToByte;

Texture2D::Texture2D(int width, int height, Color fill)
    : _width(std::max(1, width)), _height(std::max(1, height)) {
  _pixels.resize(static_cast<size_t>(_width) * _height * 4);
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] = ToByte(fill.r);
    _pixels[i + 1] = ToByte(fill.g);
    _pixels[i + 2] = ToByte(fill.b);
    _pixels[i + 3] = ToByte(fill.a);
  }
}

// A short buffer is padded with 255 and a long one cut: a 2x2 texture needs 16 bytes, so 12 given
// bytes leave the last pixel opaque white.
Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : _width(std::max(1, width)), _height(std::max(1, height)), _pixels(std::move(rgba)) {
  _pixels.resize(static_cast<size_t>(_width) * _height * 4, 255);
}

Texture2D::~Texture2D() = default;

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path, std::string* error) {
  render::Image img;
  std::vector<std::uint8_t> bytes;
  std::string err;
  if (!render::ReadImageHeader(path, bytes, img, err)) {
    if (error) *error = err;
    return nullptr;
  }
  auto t = FromEncoded(std::move(bytes), img.width, img.height);
  t->name = path;
  return t;
}

std::shared_ptr<Texture2D> Texture2D::FromEncoded(std::vector<std::uint8_t> bytes, int width, int height) {
  auto t = std::make_shared<Texture2D>(1, 1);
  t->_width = std::max(1, width);
  t->_height = std::max(1, height);
  t->_pixels = std::vector<std::uint8_t>();
  t->_encoded = std::move(bytes);
  t->_decoded = false;
  return t;
}

void Texture2D::DecodeNow() const {
  render::Image img;
  std::string err;
  bool ok = render::DecodeImage(_encoded.data(), _encoded.size(), img, err);
  // Set before the result is checked, so a failed decode is not tried again at each access.
  _decoded = true;
  // The size must match the header's, because pixel offsets are computed from _width and _height.
  if (ok && img.width == _width && img.height == _height) {
    _pixels = std::move(img.rgba);
    return;
  }
  _encoded.clear();  // a file that does not decode cannot stand for the pixels
  _encoded.shrink_to_fit();
  // The header read but the data did not: white keeps the material usable.
  Log::Error("texture '" + name + "': " + (ok ? std::string("size changed while decoding") : err) +
             "; drawn white");
  _pixels.assign(static_cast<size_t>(_width) * _height * 4, 255);
}

std::shared_ptr<Texture2D> Texture2D::SingleChannel(int width, int height) {
  auto t = std::make_shared<Texture2D>(1, 1);
  t->_width = std::max(1, width);
  t->_height = std::max(1, height);
  t->_channels = 1;
  t->_pixels.assign(static_cast<size_t>(t->_width) * t->_height, 0);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::White() {
  static auto white = [] {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->name = "white";
    t->filterMode = FilterMode::Point;
    return t;
  }();
  return white;
}

void Texture2D::ReleaseUploadedPixels() const {
  // Changed pixels would be lost, undecoded ones are not there to drop, and without encoded bytes
  // nothing could bring them back.
  if (_changed || !_decoded || _encoded.empty()) return;
  _pixels.clear();
  _pixels.shrink_to_fit();
  _decoded = false;
}

Color Texture2D::GetPixel(int x, int y) const {
  Decode();
  x = std::clamp(x, 0, _width - 1);
  y = std::clamp(y, 0, _height - 1);
  // In a 4-wide RGBA texture, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const std::uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * _channels];
  if (_channels == 1) return Color(p[0] / 255.0f);
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  Decode();
  // Keeps ReleaseUploadedPixels from dropping the edit. The version is left alone, so Apply must
  // follow for the GPU copy to be refreshed.
  _changed = true;
  std::uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * _channels];
  p[0] = ToByte(c.r);
  if (_channels == 1) return;
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

}  // namespace eng
