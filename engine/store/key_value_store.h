// The persistent key-value store: int, float and string values by key, on SQLite.
// Every set and delete is committed (WAL, synchronous=FULL) before it returns, so a killed
// process keeps every value whose setter returned. A key holds one value of one type; reading
// it as another type returns the default. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class KeyValueStore {
 public:
  /// Why values set now will not outlive the run; None while they reach the file (and for a
  /// store opened with OpenInMemory, which is meant to forget).
  enum class Problem { None, InUse, ReadOnly, NoSpace, Unavailable };
  /// The type a key's value was stored with.
  enum class ValueType { Absent, Int, Float, Text, Blob };

  /// Starts as an empty in-memory store (nothing persists until Open).
  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// Opens or creates the database file at `path`, the only writer while open (another
  /// process opening it gets a read-only copy).
  /// Only a file that is no database or fails its integrity check is moved aside to
  /// `path.corrupt-<n>` (never deleted), reported in one log error and replaced by a fresh
  /// file. A sound file that cannot be written (read-only, full disk, locked by another
  /// process) is never renamed or changed: its values are copied into memory, where this run
  /// keeps changing them, and Problem() says why they are not saved. A file that could not be
  /// created is removed again. Returns true when `path` is in use.
  bool Open(const std::string& path);
  /// Drops any file and starts over as an empty in-memory store (tests, tools).
  void OpenInMemory();
  /// The database file in use; empty when in memory.
  const std::string& Path() const { return _path; }
  Problem GetProblem() const { return _problem; }

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  ValueType TypeOf(std::string_view key) const;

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
  /// Moves the value of `from`, whatever its type, to `to` (replacing it) in one commit.
  /// Fails when `from` is absent.
  bool RenameKey(std::string_view from, std::string_view to);

  /// Opens `dataDir`/store.db as the game's store, creating the directory. Returns false when
  /// the store runs in memory (the reason is logged and left in GetProblem()).
  static bool OpenMain(const std::string& dataDir);
  /// The game's store: in memory until OpenMain succeeds.
  static KeyValueStore& Main();

 private:
  enum class Inspection { Sound, Corrupt, Unreadable };
  // Opens `path` for writing; on failure the SQLite code and reason, with nothing open.
  bool TryOpenWritable(const std::string& path, int* code, std::string* reason);
  // Opens a memory store holding a copy of the database `path` (read, never written).
  Inspection OpenCopy(const std::string& path, bool ignoreLock, std::string* reason);
  // Goes on in memory with what `source` holds (the failed commit rolled back).
  bool SwitchToCopyOf(sqlite3* source);
  bool MoveAsideAndStartFresh(const std::string& path, const std::string& reason);
  void CloseDb();
  bool Prepare();
  sqlite3_stmt* Find(std::string_view key) const;  // stepped to its row, or null
  enum Statement { kSet, kDelete, kDeleteAll, kRename, kStatements };
  // Binds the value (and the new key of a rename) from parameter 2 on.
  using Bind = std::function<void(sqlite3_stmt*)>;
  // Steps `which` bound to `key` and `bind`. A file that stops taking writes hands over to a
  // memory copy of itself, which then takes the write.
  bool Commit(Statement which, std::string_view key, const Bind& bind, const char* what);
  std::string Where() const;

  sqlite3* _db = nullptr;
  sqlite3_stmt* _get = nullptr;
  sqlite3_stmt* _writes[kStatements] = {};
  std::string _path;
  Problem _problem = Problem::None;
  int _lockFd = -1;  // flock held while the file is ours to write
};

}  // namespace eng
