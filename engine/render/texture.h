// Texture2D: RGBA8 pixels (or one byte a pixel for a single-channel texture) on the CPU,
// uploaded lazily at first use like meshes. A texture
// loaded from a file and never changed lets go of its pixels once uploaded and decodes the
// file again if they are asked for, so a drawn texture is not held twice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace eng {

using Color = Vector4;  // r, g, b, a in 0..1, straight alpha

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture2D {
 public:
  /// A width x height texture filled with `fill`.
  Texture2D(int width, int height, Color fill = Color(1, 1, 1, 1));
  Texture2D(int width, int height, std::vector<std::uint8_t> rgba);
  ~Texture2D();

  /// Loads a PNG (or JPEG) file. Null, with the reason in `error`, when it cannot be read.
  /// The pixels are decoded on first use (a run that draws nothing never pays for it).
  static std::shared_ptr<Texture2D> Load(const std::string& path, std::string* error = nullptr);
  /// A width x height texture whose pixels are the encoded image `bytes` (PNG or JPEG, its size
  /// already read from its header), decoded on first use like Load's.
  static std::shared_ptr<Texture2D> FromEncoded(std::vector<std::uint8_t> bytes, int width, int height);
  /// A shared 1x1 white texture (materials without a texture sample it).
  static std::shared_ptr<Texture2D> White();
  /// A width x height texture of one byte a pixel (font atlases), all 0; drawn as red, and
  /// read by GetPixel as that byte in every channel.
  static std::shared_ptr<Texture2D> SingleChannel(int width, int height);

  std::string name;
  FilterMode filterMode = FilterMode::Trilinear;
  WrapMode wrapMode = WrapMode::Repeat;
  bool singleChannel() const { return _channels == 1; }
  /// Bytes a pixel in pixels(): 4, or 1 for a single-channel texture.
  int channels() const { return _channels; }

  int width() const { return _width; }
  int height() const { return _height; }
  /// RGBA bytes (one byte a pixel when single-channel), row 0 at the top.
  const std::vector<std::uint8_t>& pixels() const {
    Decode();
    return _pixels;
  }
  std::vector<std::uint8_t>& mutablePixels() {
    Decode();
    _changed = true;
    return _pixels;
  }
  Color GetPixel(int x, int y) const;    // (0, 0) top-left; clamped to the edges
  void SetPixel(int x, int y, Color c);  // ignored outside the texture
  /// Marks the pixels changed so the GPU copy is refreshed at the next draw.
  void Apply() { ++_version; }
  std::uint64_t version() const { return _version; }

  struct Gpu {
    virtual ~Gpu() = default;
  };
  mutable std::unique_ptr<Gpu> gpu;
  /// After an upload: drops the pixels when the file can give them back.
  void ReleaseUploadedPixels() const;

 private:
  void Decode() const {
    if (!_decoded) DecodeNow();
  }
  void DecodeNow() const;

  int _width;
  int _height;
  int _channels = 4;
  mutable std::vector<std::uint8_t> _pixels;
  mutable std::vector<std::uint8_t> _encoded;  // the file, while it can stand for the pixels
  mutable bool _decoded = true;                // _pixels holds the pixels
  bool _changed = false;                       // the pixels differ from the file's
  std::uint64_t _version = 1;
};

}  // namespace eng
