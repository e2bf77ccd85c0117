/*
 * Describes sounds from the headers of WAV files. FromFile walks the chunks for format and data
 * size but reads no samples; the clip keeps its path instead. LoadClip checks the name, asks the
 * shared cache and only then reads the file. Failed reads are cached too, so a file added later is
 * not seen until ClearClipCache.
 */
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace eng {

namespace {
// Little-endian whatever the host's byte order: 44 AC 00 00 (hex) gives 44100. The top byte is
// widened first because shifting it by 24 as an int could reach the sign bit.
std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// std::less<> lets find take a string_view without building a string.
std::map<std::string, AudioClipPtr, std::less<>>& Cache() {
  static std::map<std::string, AudioClipPtr, std::less<>> c;
  return c;
}
}  // namespace

// A negative or NaN length fails the comparison and becomes 0.
std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->length = seconds > 0 ? seconds : 0;
  c->frequency = 44100;
  c->channels = 1;
  return c;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path, std::string name,
                                               std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the sound file";
    return nullptr;
  }
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12) || std::string(head, head + 4) != "RIFF" ||
      std::string(head + 8, head + 12) != "WAVE") {
    error = path + ": not a WAV file (no RIFF/WAVE header)";
    return nullptr;
  }
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::uint64_t dataBytes = 0;
  bool haveFmt = false, haveData = false;
  unsigned char ch[8];
  // Stops at the data chunk's header, so a fmt chunk placed after it is reported as missing.
  while (!haveData && in.read(reinterpret_cast<char*>(ch), 8)) {
    std::string id(ch, ch + 4);
    std::uint32_t size = U32(ch + 4);
    if (id == "fmt ") {
      unsigned char f[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) break;
      format = U16(f);
      channels = U16(f + 2);
      rate = static_cast<int>(U32(f + 4));
      bits = U16(f + 14);
      haveFmt = true;
      // Chunks are padded to an even size: after the 16 bytes read, a size of 18 skips 2 more, and
      // 17 skips 1 plus the pad byte.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (id == "data") {
      dataBytes = size;
      haveData = true;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  if (!haveFmt || !haveData) {
    error = path + ": WAV file without " + std::string(haveFmt ? "a data" : "a fmt") + " chunk";
    return nullptr;
  }
  // These limits also protect the divisions below: a frame has at least one byte and the rate is
  // not zero. A rate too large for int turns negative in the cast and is refused here.
  if ((format != 1 && format != 3) || channels < 1 || channels > 8 || rate < 1000 ||
      (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
    error = path + ": unsupported WAV format (format " + std::to_string(format) + ", " +
            std::to_string(channels) + " channels, " + std::to_string(rate) + " Hz, " +
            std::to_string(bits) + " bits); use PCM";
    return nullptr;
  }
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->frequency = rate;
  c->channels = channels;
  c->path = path;
  // For 16-bit stereo, 176400 bytes / (2 * 2) = 44100 frames, which is 1 second at 44100 Hz. An
  // incomplete last frame is dropped.
  std::uint64_t frames = dataBytes / (static_cast<std::uint64_t>(channels) * (bits / 8));
  c->length = static_cast<float>(static_cast<double>(frames) / rate);
  return c;
}

namespace Audio {

std::string SoundDir() {
  return AssetPath("sounds");
}

AudioClipPtr LoadClip(std::string_view name) {
  auto it = Cache().find(name);
  // The entry found may be null: a clip that failed before fails again quietly.
  if (it != Cache().end()) return it->second;
  std::string n(name);
  // Clip names come from scenes and content: keep them inside the sound directory.
  if (n.empty() || n.find('/') != std::string::npos || n.find('\\') != std::string::npos ||
      n.find("..") != std::string::npos) {
    // Refused names are not cached, so this warning repeats at each call.
    Log::Warning("audio: '" + n + "' is not a clip name (plain file names only)");
    return nullptr;
  }
  std::string error;
  auto clip = AudioClip::FromFile(SoundDir() + "/" + n + ".wav", n, error);
  if (!clip) {
    // Remembered as missing: the warning is given once, not at every play.
    Log::Warning("audio: clip '" + n + "' not loaded: " + error);
    Cache().emplace(n, nullptr);
    return nullptr;
  }
  Cache().emplace(n, clip);
  return clip;
}

void ClearClipCache() {
  Cache().clear();
}

}  // namespace Audio

}  // namespace eng
