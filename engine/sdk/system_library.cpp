/*
 * Opens a shared library and looks up its functions, keeping the first error met.
 */
#include "engine/sdk/system_library.h"

#include <dlfcn.h>

namespace eng {

SystemLibrary::SystemLibrary(const char* file) : _file(file) {
  // RTLD_NOW resolves the library's symbols here, so an unresolved one fails the open rather than
  // a later call.
  _handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!_handle) {
    const char* why = dlerror();
    _error = "cannot open " + _file + ": " + (why ? why : "unknown reason");
  }
}

void* SystemLibrary::Find(const char* name) {
  // The error from the failed open stays as the reason.
  if (!_handle) return nullptr;
  void* address = dlsym(_handle, name);
  if (!address && _error.empty()) _error = _file + " has no " + name;
  return address;
}

}  // namespace eng
