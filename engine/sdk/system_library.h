// A shared library of the system opened when a part of the game first needs it, so a run that
// never plays a sound or sends a request does not pay for loading it (and all it pulls in) at
// start. The library stays loaded for the rest of the process.
//
//   eng::SystemLibrary lib("libfoo.so.1");
//   lib.Bind(api.Frob, "foo_frob");
//   if (!lib.ok()) Log::Warning("foo: " + lib.error() + "; going on without it");
#pragma once

#include <map>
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

/// The table of functions `bind` fills from `file`, opened on the first call for that file;
/// null when the library or one of its functions is missing, with the reason in `error`.
/// Later calls for the same file give the first call's answer.
template <class Table>
const Table* LoadLibraryTable(const std::string& file, void (*bind)(SystemLibrary&, Table&),
                              std::string& error) {
  struct Loaded {
    Table table;
    std::string error;  // empty when it loaded
  };
  static std::map<std::string, Loaded> opened;
  auto it = opened.find(file);
  if (it == opened.end()) {
    Loaded loaded;
    SystemLibrary lib(file.c_str());
    bind(lib, loaded.table);
    loaded.error = lib.error();
    it = opened.emplace(file, std::move(loaded)).first;
  }
  error = it->second.error;
  return error.empty() ? &it->second.table : nullptr;
}

}  // namespace eng
