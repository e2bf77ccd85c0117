// Reading and writing image files (PNG through the bundled stb reader and writer, JPEG through the
// system's JPEG library).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng::render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // row 0 at the top
};

/// False, with one line in `error` naming the file, when it cannot be read.
bool ReadImage(const std::string& path, Image& out, std::string& error);
/// Reads the file's bytes and its header only: `out` gets the size and no pixels, `bytes` the
/// encoded file for DecodeImage later. False, with one line in `error`, like ReadImage.
bool ReadImageHeader(const std::string& path, std::vector<std::uint8_t>& bytes, Image& out,
                     std::string& error);
/// Decodes an image held in memory (embedded glTF images).
bool DecodeImage(const std::uint8_t* data, size_t size, Image& out, std::string& error);
/// The size an encoded image declares, read from its header without decoding it.
bool PeekImageSize(const std::uint8_t* data, size_t size, int& width, int& height);
/// Writes `rgba` (row 0 at the top) as PNG; false with one line in `error`.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);
/// The PNG file as bytes (embedding in glTF).
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace eng::render
