#include "engine/render/image_io.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

// The stb implementations live in this file only, with internal linkage, so no other module
// that bundles them can clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng::render {

namespace {
// The bundled JPEG reader (its size probe too) trusts the symbol count of a Huffman table
// (sixteen counts of up to 255) and writes that many entries into tables of 256, so a corrupt
// or hostile file writes past them. Every place it could read a table from (each FF C4 in the bytes, whatever
// segment holds it) is checked first, read as the reader reads it: bytes past the end are 0,
// and a table of a class or slot it refuses stops that segment.
constexpr const char* kBadHuffmanTable = "not a readable PNG or JPEG image (Huffman table of over 256 symbols)";
bool HuffmanTablesFit(const std::uint8_t* data, size_t size) {
  if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) return true;  // not a JPEG
  auto at = [&](size_t i) -> int { return i < size ? data[i] : 0; };
  for (size_t marker = 2; marker + 1 < size; ++marker) {
    if (data[marker] != 0xFF || data[marker + 1] != 0xC4) continue;
    long left = (at(marker + 2) << 8 | at(marker + 3)) - 2;
    size_t p = marker + 4;
    while (left > 0) {
      const int tableClass = at(p) >> 4, slot = at(p) & 15;
      if (tableClass > 1 || slot > 3) break;
      int symbols = 0;
      for (int i = 0; i < 16; ++i) symbols += at(p + 1 + static_cast<size_t>(i));
      if (symbols > 256) return false;
      p += 17 + static_cast<size_t>(symbols);
      left -= 17 + symbols;
    }
  }
  return true;
}
}  // namespace

bool PeekImageSize(const std::uint8_t* data, size_t size, int& width, int& height) {
  int n = 0;
  return size <= static_cast<size_t>(INT32_MAX) && HuffmanTablesFit(data, size) &&
         stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &n) != 0;
}

bool DecodeImage(const std::uint8_t* data, size_t size, Image& out, std::string& error) {
  int w = 0, h = 0, n = 0;
  if (size > static_cast<size_t>(INT32_MAX)) {
    error = "image too large";
    return false;
  }
  if (!HuffmanTablesFit(data, size)) {
    error = kBadHuffmanTable;
    return false;
  }
  stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!px) {
    // The reader names an unknown chunk by its four bytes, whatever they are.
    error = "not a readable PNG or JPEG image (" + Log::OneLine(stbi_failure_reason()) + ")";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return true;
}

bool ReadImageHeader(const std::string& path, std::vector<std::uint8_t>& bytes, Image& out,
                     std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open image '" + path + "'";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  int w = 0, h = 0, n = 0;
  if (!HuffmanTablesFit(bytes.data(), bytes.size())) {
    error = "image '" + path + "': " + kBadHuffmanTable;
    return false;
  }
  if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
      !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) {
    error = "image '" + path + "': not a readable PNG or JPEG image (" +
            (bytes.size() > static_cast<size_t>(INT32_MAX) ? "image too large" : Log::OneLine(stbi_failure_reason())) +
            ")";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.clear();
  return true;
}

bool ReadImage(const std::string& path, Image& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open image '" + path + "'";
    return false;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)),
                                  std::istreambuf_iterator<char>());
  std::string why;
  if (!DecodeImage(bytes.data(), bytes.size(), out, why)) {
    error = "image '" + path + "': " + why;
    return false;
  }
  return true;
}

namespace {
void AppendBytes(void* context, void* data, int size) {
  auto* v = static_cast<std::vector<std::uint8_t>*>(context);
  auto* p = static_cast<std::uint8_t*>(data);
  v->insert(v->end(), p, p + size);
}
}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
    return out;
  stbi_write_png_to_func(&AppendBytes, &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
  std::vector<std::uint8_t> png = EncodePng(width, height, rgba);
  if (png.empty()) {
    error = "cannot encode a " + std::to_string(width) + "x" + std::to_string(height) + " PNG";
    return false;
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  f.close();
  if (!f) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace eng::render
