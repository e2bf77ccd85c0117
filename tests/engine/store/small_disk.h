// A tiny tmpfs for tests of full and read-only disks. Mounting needs root; Mounted() is false
// otherwise (and under node, which mounts nothing) and the test skips.
#pragma once

#ifndef __EMSCRIPTEN__
#include <sys/mount.h>
#endif
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace test_support {

class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& dir, int kilobytes = 64) : _dir(dir) {
    std::filesystem::create_directories(dir);
    std::string options = "size=" + std::to_string(kilobytes) + "k";
#ifndef __EMSCRIPTEN__
    _mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
#endif
  }
  ~SmallDisk() {
#ifndef __EMSCRIPTEN__
    if (_mounted) ::umount2(_dir.c_str(), MNT_DETACH);
#endif
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return _mounted; }
  const std::filesystem::path& Dir() const { return _dir; }

  /// Fills every free byte with a ballast file; Free() gives the space back.
  void Fill() {
    std::FILE* f = std::fopen((_dir / "ballast").c_str(), "wb");
    if (!f) return;
    std::setvbuf(f, nullptr, _IONBF, 0);  // every byte that fits lands, none waits in a buffer
    static const char block[512] = {};
    while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
    }
    while (std::fwrite(block, 1, 1, f) == 1) {
    }
    std::fclose(f);
  }
  void Free() { std::filesystem::remove(_dir / "ballast"); }

  /// Remounts the disk read-only (or writable again).
  bool SetReadOnly(bool readOnly) {
#ifdef __EMSCRIPTEN__
    return false;
#else
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", _dir.c_str(), "tmpfs", flags, nullptr) == 0;
#endif
  }

 private:
  std::filesystem::path _dir;
  bool _mounted = false;
};

}  // namespace test_support
