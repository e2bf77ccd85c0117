// The persistent key-value store: int, float and string values by key, on SQLite.
// Every set and delete is committed (WAL, synchronous=FULL) before it returns, so a killed
// process keeps every value whose setter returned. A key holds one value of one type; reading
// it as another type returns the default. Main thread only.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class KeyValueStore {
 public:
  /// Starts as an empty in-memory store (nothing persists until Open).
  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// Opens or creates the database file at `path`, holding it exclusively while open.
  /// A corrupt or unusable file is moved aside to `path.corrupt-<n>` (never deleted), reported
  /// in one log error and replaced by a fresh file. A file locked by another process is left
  /// alone and reported; the store then runs in memory. Returns true when `path` is in use.
  bool Open(const std::string& path);
  /// Drops any file and starts over as an empty in-memory store (tests, tools).
  void OpenInMemory();
  /// The database file in use; empty when in memory.
  const std::string& Path() const { return _path; }

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  /// Setters replace any value of the key, whatever its type. They return false, after one log
  /// error, when the value could not be committed (the stored value is then unchanged).
  bool SetInt(std::string_view key, int value);
  /// NaN is refused: SQLite cannot keep it.
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  /// Removing an absent key succeeds.
  bool DeleteKey(std::string_view key);
  /// Removes every key; its trace event carries the key "*".
  bool DeleteAll();

  /// Opens `dataDir`/store.db as the game's store, creating the directory. Returns false when
  /// the store fell back to memory (the reason is logged).
  static bool OpenMain(const std::string& dataDir);
  /// The game's store: in memory until OpenMain succeeds.
  static KeyValueStore& Main();

 private:
  enum class OpenResult { Ok, Locked, Unusable, Missing };
  OpenResult TryOpen(const std::string& path, std::string* reason);
  void CloseDb();
  bool Prepare();
  sqlite3_stmt* Find(std::string_view key) const;  // stepped to its row, or null
  bool Commit(sqlite3_stmt* stmt, std::string_view key, const char* what);

  sqlite3* _db = nullptr;
  sqlite3_stmt* _get = nullptr;
  sqlite3_stmt* _set = nullptr;
  sqlite3_stmt* _del = nullptr;
  sqlite3_stmt* _delAll = nullptr;
  std::string _path;
};

}  // namespace eng
