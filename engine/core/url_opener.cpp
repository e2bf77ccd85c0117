/*
 * Checks a web address, records it in the trace and, outside headless runs, hands it on: to a new
 * tab in the browser build, otherwise to an xdg-open process. Open depends on the flag that
 * Install sets; until Install(false) has run, an accepted address is traced and still reported as
 * opened.
 */
#include "engine/core/url_opener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/trace.h"

extern char** environ;

namespace eng::UrlOpener {

namespace {

bool desktop = false;

bool IsWebAddress(std::string_view url) {
  std::string_view rest;
  for (std::string_view scheme : {"https://", "http://"})
    if (url.substr(0, scheme.size()) == scheme) rest = url.substr(scheme.size());
  if (rest.empty() || rest[0] == '/') return false;
  for (unsigned char c : url)
    if (c <= ' ' || c >= 0x7F) return false;
  return true;
}

}  // namespace

bool Open(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Warning("UrlOpener: refused to open '" + std::string(url.substr(0, 80)) +
                 "': not an http or https address");
    return false;
  }
  Trace::Emit("open_url", {{"url", url}});
  if (!desktop) return true;
#ifdef __EMSCRIPTEN__
  // In the browser: a new tab, which cannot reach back into the game's page.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, std::string(url).c_str());
  return true;
#else
  std::string error;
  if (!Spawn("xdg-open", std::string(url), &error)) {
    Log::Warning("UrlOpener: could not open " + std::string(url) + ": " + error);
    return false;
  }
  return true;
#endif
}

void Install(bool headless) { desktop = !headless; }

bool Spawn(const std::string& program, const std::string& url, std::string* error) {
#ifdef __EMSCRIPTEN__
  if (error) *error = program + ": the browser starts no programs";
  return false;
#else
  std::string arg0 = program, arg1 = url;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number instead of setting errno, so rc itself goes to strerror.
  if (rc != 0) {
    if (error) *error = program + ": " + std::strerror(rc);
    return false;
  }
  // The opener returns once the browser has the address; nobody waits for it but the reaper.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait; without the retry the finished child would stay a zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
#endif
}

}  // namespace eng::UrlOpener
