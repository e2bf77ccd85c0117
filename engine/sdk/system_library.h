// A shared library of the system opened when a part of the game first needs it, so a run that
// never plays a sound or sends a request does not pay for loading it (and all it pulls in) at
// start. The library stays loaded for the rest of the process.
//
//   eng::SystemLibrary lib("libfoo.so.1");
//   lib.Bind(api.Frob, "foo_frob");
//   if (!lib.ok()) Log::Warning("foo: " + lib.error() + "; going on without it");
#pragma once

#include <string>

namespace eng {

class SystemLibrary {
 public:
  /// Opens `file` by the loader's usual search; error() tells why when it cannot.
  explicit SystemLibrary(const char* file);

  /// Points `fn` at the library's function `name`; null, and the first missing name in
  /// error(), when it has none.
  template <class F>
  void Bind(F*& fn, const char* name) {
    fn = reinterpret_cast<F*>(Find(name));
  }

  /// The library opened and every bound function was found.
  bool ok() const { return _error.empty(); }
  /// "cannot open libfoo.so.1: <loader's reason>" or "libfoo.so.1 has no foo_frob".
  const std::string& error() const { return _error; }

 private:
  void* Find(const char* name);

  std::string _file;
  void* _handle = nullptr;
  std::string _error;
};

}  // namespace eng
