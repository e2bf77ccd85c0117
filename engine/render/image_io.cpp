#include "engine/render/image_io.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#if STUNTWAY_JPEG
#include <jpeglib.h>
#endif

#include "engine/core/log.h"

// The stb implementations live in this file only, with internal linkage, so no other module
// that bundles them can clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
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
// JPEGs go to the system's JPEG library, which checks every table and marker of a corrupt or
// hostile file; the bundled reader (PNG only) would write past its tables on some.
bool IsJpeg(const std::uint8_t* data, size_t size) { return size >= 2 && data[0] == 0xFF && data[1] == 0xD8; }

#if STUNTWAY_JPEG
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->jump, 1);
}
// Warnings (a stream cut short, extra bytes) leave what could be decoded, as a browser does.
void IgnoreJpegMessage(j_common_ptr, int) {}

// libjpeg reports an error by a longjmp out of the decoder: the two steps that may jump hold
// no C++ object, so nothing is skipped or clobbered on the way out.
bool JpegStart(jpeg_decompress_struct& info, JpegError& failure, const std::uint8_t* data, size_t size,
               bool headerOnly) {
  if (setjmp(failure.jump)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (!headerOnly) {
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
  }
  return true;
}

bool JpegRows(jpeg_decompress_struct& info, JpegError& failure, std::uint8_t* pixels, size_t stride) {
  if (setjmp(failure.jump)) return false;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

/// The size, and the RGBA pixels unless `headerOnly`.
bool ReadJpeg(const std::uint8_t* data, size_t size, bool headerOnly, Image& out, std::string& error) {
  jpeg_decompress_struct info{};
  JpegError failure{};
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = OnJpegError;
  failure.manager.emit_message = IgnoreJpegMessage;
  out.rgba.clear();
  bool ok = JpegStart(info, failure, data, size, headerOnly);
  if (ok) {
    out.width = static_cast<int>(headerOnly ? info.image_width : info.output_width);
    out.height = static_cast<int>(headerOnly ? info.image_height : info.output_height);
    if (!headerOnly) {
      const size_t stride = static_cast<size_t>(info.output_width) * 4;
      out.rgba.assign(stride * info.output_height, 0);
      ok = JpegRows(info, failure, out.rgba.data(), stride);
    }
  }
  jpeg_destroy_decompress(&info);
  if (!ok) {
    out.rgba.clear();
    error = "not a readable PNG or JPEG image (" + Log::OneLine(failure.message) + ")";
  }
  return ok;
}
#else
bool ReadJpeg(const std::uint8_t*, size_t, bool, Image&, std::string& error) {
  error = "not a readable PNG or JPEG image (this build reads no JPEG)";
  return false;
}
#endif

// The bundled PNG reader makes room for a chunk before it reads it: a few bytes claiming a
// chunk of 2 GB would have it allocate that. Every chunk must fit in the bytes there are.
bool PngChunksFit(const std::uint8_t* data, size_t size) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return true;  // not a PNG
  for (size_t p = 8; p + 8 <= size;) {
    const size_t length = static_cast<size_t>(data[p]) << 24 | static_cast<size_t>(data[p + 1]) << 16 |
                          static_cast<size_t>(data[p + 2]) << 8 | data[p + 3];
    if (length > size - p - 8) return false;
    if (std::memcmp(data + p + 4, "IEND", 4) == 0) break;  // the reader stops here too
    p += 12 + length;  // length, type, data, check value
  }
  return true;
}
constexpr const char* kPngChunkPastTheEnd = "not a readable PNG or JPEG image (a chunk runs past the end)";

std::string PngReason() {
  // The reader names an unknown chunk by its four bytes, whatever they are.
  return "not a readable PNG or JPEG image (" + Log::OneLine(stbi_failure_reason()) + ")";
}
}  // namespace

bool PeekImageSize(const std::uint8_t* data, size_t size, int& width, int& height) {
  if (IsJpeg(data, size)) {
    Image header;
    std::string error;
    if (!ReadJpeg(data, size, true, header, error)) return false;
    width = header.width;
    height = header.height;
    return true;
  }
  int n = 0;
  return size <= static_cast<size_t>(INT32_MAX) && PngChunksFit(data, size) &&
         stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &n) != 0;
}

bool DecodeImage(const std::uint8_t* data, size_t size, Image& out, std::string& error) {
  int w = 0, h = 0, n = 0;
  if (size > static_cast<size_t>(INT32_MAX)) {
    error = "image too large";
    return false;
  }
  if (IsJpeg(data, size)) return ReadJpeg(data, size, false, out, error);
  if (!PngChunksFit(data, size)) {
    error = kPngChunkPastTheEnd;
    return false;
  }
  stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!px) {
    error = PngReason();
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
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "image '" + path + "': not a readable PNG or JPEG image (image too large)";
    return false;
  }
  if (IsJpeg(bytes.data(), bytes.size())) {
    std::string why;
    if (!ReadJpeg(bytes.data(), bytes.size(), true, out, why)) {
      error = "image '" + path + "': " + why;
      return false;
    }
    return true;
  }
  if (!PngChunksFit(bytes.data(), bytes.size())) {
    error = "image '" + path + "': " + kPngChunkPastTheEnd;
    return false;
  }
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) {
    error = "image '" + path + "': " + PngReason();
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
