// The key-value store on SQLite (key_value_store.h): opening, recovery, reads and writes.
//
// clang-format off
// Index of this file:
// [SECTION] SQLite helpers
// [SECTION] lifecycle
// [SECTION] opening and recovery
// [SECTION] reading
// [SECTION] writing
// [SECTION] main store
// clang-format on
#include "engine/store/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/store/store_sync.h"

namespace eng {

namespace fs = std::filesystem;

// [SECTION] SQLite helpers

namespace {

// Long enough to ride out a brief lock, short enough not to stall start-up: the other holder
// keeps its exclusive lock for as long as it runs.
constexpr int kBusyTimeoutMs = 300;

// SQLite files that belong to a database and must travel with it when it is moved aside;
// a stale -wal left beside a fresh database would be replayed into it.
constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool IsLockCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string AsideName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string aside = path + ".corrupt-" + std::to_string(n);
    bool taken = Exists(aside);
    for (const char* c : kCompanions) taken = taken || Exists(aside + c);
    if (!taken) return aside;
  }
}

// Moves the database and its companions; on failure returns false with the reason.
bool MoveAside(const std::string& path, const std::string& aside, std::string* reason) {
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    *reason = ec.message();
    return false;
  }
  for (const char* c : kCompanions) {
    if (!Exists(path + c)) continue;
    fs::rename(path + c, aside + c, ec);
    if (ec) {
      *reason = "cannot move " + path + c + ": " + ec.message();
      return false;
    }
  }
  return true;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The first column of the first row of `sql`, or nothing (the error stays on `db`).
std::optional<std::string> QueryText(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  std::optional<std::string> out;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(stmt);
  return out;
}

// A file: URI for `path`; `immutable` reads it without taking any lock.
std::string FileUri(const std::string& path, bool immutable) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '?' || c == '#' || c == '%') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      uri += hex;
    } else {
      uri += c;
    }
  }
  return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

bool IsCorruptionCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Failures of the file or its disk, after which the values can still be kept in memory.
bool IsStorageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
         primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

KeyValueStore::Problem ProblemOf(int rc) {
  int primary = rc & 0xff;
  if (IsLockCode(rc)) return KeyValueStore::Problem::InUse;
  if (primary == SQLITE_FULL || rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_FSYNC)
    return KeyValueStore::Problem::NoSpace;
  if (primary == SQLITE_READONLY || primary == SQLITE_PERM)
    return KeyValueStore::Problem::ReadOnly;
  return KeyValueStore::Problem::Unavailable;
}

// Removes what a failed creation left behind: only empty files, never a value.
void RemoveEmptyLeftovers(const std::string& path) {
  std::error_code ec;
  for (std::string p : {path, path + "-wal", path + "-journal", path + "-shm"})
    if (fs::is_regular_file(p, ec) && fs::file_size(p, ec) == 0 && !ec) fs::remove(p, ec);
}

}  // namespace

// [SECTION] lifecycle

KeyValueStore::KeyValueStore() {
  OpenInMemory();
}

KeyValueStore::~KeyValueStore() {
  CloseDb();
}

void KeyValueStore::CloseDb() {
  sqlite3_finalize(_get);
  _get = nullptr;
  for (sqlite3_stmt*& s : _writes) {
    sqlite3_finalize(s);
    s = nullptr;
  }
  if (_db) sqlite3_close(_db);
  _db = nullptr;
  // After SQLite let go of the file: closing a descriptor drops the process's locks on it.
  if (_lockFd >= 0) ::close(_lockFd);
  _lockFd = -1;
  _path.clear();
}

bool KeyValueStore::Prepare() {
  // No declared type on `value`: SQLite keeps each value's own type (INTEGER, REAL, TEXT).
  if (!Exec(_db,
            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) "
            "WITHOUT ROWID"))
    return false;
  if (sqlite3_prepare_v2(_db, "SELECT value FROM kv WHERE key = ?1", -1, &_get, nullptr) !=
      SQLITE_OK)
    return false;
  const char* sql[kStatements] = {"INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)",
                                  "DELETE FROM kv WHERE key = ?1", "DELETE FROM kv",
                                  "UPDATE OR REPLACE kv SET key = ?2 WHERE key = ?1"};
  for (int i = 0; i < kStatements; ++i)
    if (sqlite3_prepare_v2(_db, sql[i], -1, &_writes[i], nullptr) != SQLITE_OK) return false;
  return true;
}

std::string KeyValueStore::Where() const {
  return _path.empty() ? std::string("(memory)") : _path;
}

void KeyValueStore::OpenInMemory() {
  CloseDb();
  _problem = Problem::None;
  if (sqlite3_open(":memory:", &_db) != SQLITE_OK || !Prepare()) {
    Log::Error(std::string("key-value store: cannot create a memory store: ") +
               (_db ? sqlite3_errmsg(_db) : "out of memory"));
    CloseDb();
  }
}

// [SECTION] opening and recovery

bool KeyValueStore::TryOpenWritable(const std::string& path, int* code, std::string* reason) {
  // One writer per save: two running games must not interleave writes. A flock, unlike
  // SQLite's exclusive locking mode, still lets the second game read the save.
  _lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (_lockFd < 0) _lockFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (_lockFd >= 0 && ::flock(_lockFd, LOCK_EX | LOCK_NB) != 0) {
    *code = errno == EWOULDBLOCK ? SQLITE_BUSY : SQLITE_IOERR_LOCK;
    *reason = errno == EWOULDBLOCK ? "in use by another process" : std::strerror(errno);
    CloseDb();
    return false;
  }
  int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  bool ok = rc == SQLITE_OK;
  if (ok && sqlite3_db_readonly(_db, "main") == 1) {
    *code = SQLITE_READONLY;
    *reason = "the file is read-only";
    CloseDb();
    return false;
  }
  if (ok) {
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    // A store that cannot change its journal (a full disk) could not commit either.
    {
      std::optional<std::string> mode = QueryText(_db, "PRAGMA journal_mode = WAL");
      ok = mode && *mode == "wal";
      if (mode && !ok) {
        *code = SQLITE_FULL;
        *reason = "cannot switch the journal to WAL (is the disk full?)";
      }
    }
    ok = ok && Exec(_db, "PRAGMA synchronous = FULL") && Prepare();
  }
  if (ok) {
    // Proves the file takes a write transaction and finds damage the header checks miss.
    ok = Exec(_db, "BEGIN IMMEDIATE") && Exec(_db, "COMMIT");
    if (ok) {
      std::optional<std::string> check = QueryText(_db, "PRAGMA quick_check");
      ok = check && *check == "ok";
      if (check && !ok) {
        *code = SQLITE_CORRUPT;
        *reason = *check;
      }
    }
  }
  if (ok) return true;
  if (*code == SQLITE_OK) *code = _db ? sqlite3_extended_errcode(_db) : SQLITE_NOMEM;
  if (reason->empty()) *reason = _db ? sqlite3_errmsg(_db) : "out of memory";
  CloseDb();
  return false;
}

KeyValueStore::Inspection KeyValueStore::OpenCopy(const std::string& path, bool ignoreLock,
                                                  std::string* reason) {
  CloseDb();
  sqlite3* source = nullptr;
  auto openSource = [&](bool immutable) {
    sqlite3_close(source);
    source = nullptr;
    int rc = sqlite3_open_v2(FileUri(path, immutable).c_str(), &source,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(source, kBusyTimeoutMs);
    // Reading the schema is where a file that is no database shows itself.
    if (rc == SQLITE_OK && !QueryText(source, "SELECT count(*) FROM sqlite_master"))
      rc = sqlite3_extended_errcode(source);
    return rc;
  };
  // A read-only folder cannot take the WAL index a plain read wants: read the file as it is.
  int rc = openSource(false);
  if (rc != SQLITE_OK && !IsCorruptionCode(rc)) rc = openSource(true);
  Inspection result = Inspection::Sound;
  if (rc != SQLITE_OK) {
    *reason = source ? sqlite3_errmsg(source) : "out of memory";
    result = IsCorruptionCode(rc) && !ignoreLock ? Inspection::Corrupt : Inspection::Unreadable;
  } else if (std::optional<std::string> check = QueryText(source, "PRAGMA quick_check");
             !check || *check != "ok") {
    *reason = check ? *check : sqlite3_errmsg(source);
    // A file another process is writing may be caught mid-checkpoint: never judge it.
    result = ignoreLock ? Inspection::Unreadable : Inspection::Corrupt;
  } else if (!SwitchToCopyOf(source)) {
    *reason = "cannot copy it into memory";
    result = Inspection::Unreadable;
  }
  sqlite3_close(source);
  return result;
}

bool KeyValueStore::SwitchToCopyOf(sqlite3* source) {
  sqlite3* copy = nullptr;
  bool ok = sqlite3_open(":memory:", &copy) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
  }
  if (!ok) {
    sqlite3_close(copy);
    return false;
  }
  CloseDb();  // the file's connection, when `source` is it
  _db = copy;
  if (!Prepare()) {
    CloseDb();
    return false;
  }
  return true;
}

bool KeyValueStore::MoveAsideAndStartFresh(const std::string& path, const std::string& reason) {
  std::string aside = AsideName(path);
  std::string moveError;
  if (!MoveAside(path, aside, &moveError)) {
    Log::Error("key-value store " + path + " is unusable (" + reason +
               ") and could not be moved aside to " + aside + " (" + moveError +
               "); this run keeps its values in memory only");
    OpenInMemory();
    _problem = Problem::Unavailable;
    return false;
  }
  int code = SQLITE_OK;
  std::string freshError;
  if (!TryOpenWritable(path, &code, &freshError)) {
    RemoveEmptyLeftovers(path);
    Log::Error("key-value store " + path + " was unusable (" + reason + "); moved it to " + aside +
               ", but a fresh store could not be created (" + freshError +
               "); this run keeps its values in memory only");
    OpenInMemory();
    _problem = ProblemOf(code);
    return false;
  }
  _path = path;
  Log::Error("key-value store " + path + " was unusable (" + reason + "); moved it to " + aside +
             " and started a fresh store");
  return true;
}

bool KeyValueStore::Open(const std::string& path) {
  CloseDb();
  _problem = Problem::None;
  bool existed = Exists(path);
  int code = SQLITE_OK;
  std::string reason;
  if (TryOpenWritable(path, &code, &reason)) {
    _path = path;
    return true;
  }
  const char* notSaved = "; this run keeps its values in memory and saves nothing";
  if (!existed) {
    RemoveEmptyLeftovers(path);
    Log::Error("cannot create key-value store " + path + " (" + reason + ")" + notSaved);
    OpenInMemory();
    _problem = ProblemOf(code);
    return false;
  }
  bool locked = IsLockCode(code);
  std::string readError;
  switch (OpenCopy(path, locked, &readError)) {
    case Inspection::Sound:
      Log::Error("key-value store " + path + " cannot be written (" +
                 reason +
                 "); its values are read and the file is left untouched" + notSaved);
      _problem = ProblemOf(code);
      return false;
    case Inspection::Corrupt:
      return MoveAsideAndStartFresh(path, readError);
    case Inspection::Unreadable:
      break;
  }
  Log::Error("key-value store " + path + " cannot be opened (" +
             reason + "; reading it: " + readError +
             "); the file is left untouched" + notSaved);
  OpenInMemory();
  _problem = ProblemOf(code);
  return false;
}

// [SECTION] reading

sqlite3_stmt* KeyValueStore::Find(std::string_view key) const {
  if (!_get) return nullptr;
  BindKey(_get, key);
  int rc = sqlite3_step(_get);
  if (rc == SQLITE_ROW) return _get;
  if (rc != SQLITE_DONE)
    Log::Error("key-value store " + Where() + ": cannot read \"" + std::string(key) +
               "\": " + sqlite3_errmsg(_db));
  sqlite3_reset(_get);
  return nullptr;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  sqlite3_stmt* row = Find(key);
  if (!row) return defaultValue;
  int value =
      sqlite3_column_type(row, 0) == SQLITE_INTEGER ? sqlite3_column_int(row, 0) : defaultValue;
  sqlite3_reset(row);
  return value;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  sqlite3_stmt* row = Find(key);
  if (!row) return defaultValue;
  float value = sqlite3_column_type(row, 0) == SQLITE_FLOAT
                    ? static_cast<float>(sqlite3_column_double(row, 0))
                    : defaultValue;
  sqlite3_reset(row);
  return value;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  sqlite3_stmt* row = Find(key);
  if (!row) return std::string(defaultValue);
  std::string value(defaultValue);
  if (sqlite3_column_type(row, 0) == SQLITE_TEXT) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
  }
  sqlite3_reset(row);
  return value;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  sqlite3_stmt* row = Find(key);
  if (row) sqlite3_reset(row);
  return row != nullptr;
}

KeyValueStore::ValueType KeyValueStore::TypeOf(std::string_view key) const {
  sqlite3_stmt* row = Find(key);
  if (!row) return ValueType::Absent;
  int type = sqlite3_column_type(row, 0);
  sqlite3_reset(row);
  switch (type) {
    case SQLITE_INTEGER: return ValueType::Int;
    case SQLITE_FLOAT: return ValueType::Float;
    case SQLITE_TEXT: return ValueType::Text;
    default: return ValueType::Blob;  // a BLOB, or NULL
  }
}

// [SECTION] writing

bool KeyValueStore::Commit(Statement which, std::string_view key, const Bind& bind,
                           const char* what) {
  auto step = [&]() {
    sqlite3_stmt* stmt = _writes[which];
    if (!stmt) return SQLITE_MISUSE;
    BindKey(stmt, key);
    if (bind) bind(stmt);
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
  };
  if (!_writes[which]) {
    Log::Error("key-value store: no database to " + std::string(what) + " \"" + std::string(key) +
               "\"");
    return false;
  }
  int rc = step();
  if (rc != SQLITE_DONE && !_path.empty() && IsStorageCode(sqlite3_extended_errcode(_db))) {
    // The file stopped taking writes (a full disk): keep playing on a copy, saving nothing.
    int code = sqlite3_extended_errcode(_db);
    std::string reason = sqlite3_errmsg(_db);
    std::string path = _path;
    if (SwitchToCopyOf(_db)) {
      _problem = ProblemOf(code);
      Log::Error("key-value store " + path + ": cannot " + what + " \"" + std::string(key) +
                 "\" (" + reason + "); from now on this run keeps its values in memory and " +
                 "saves nothing");
      rc = step();
    }
  }
  if (rc != SQLITE_DONE) {
    Log::Error("key-value store " + Where() + ": cannot " + what + " \"" + std::string(key) +
               "\": " + sqlite3_errmsg(_db));
    return false;
  }
  Trace::Emit("kv_write", {{"key", std::string(key)}});
  if (!_path.empty()) detail::SyncStoreFiles();
  return true;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
  return Commit(kSet, key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); }, "set");
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log::Error("key-value store: refused to set \"" + std::string(key) +
               "\" to NaN; the stored value is unchanged");
    return false;
  }
  return Commit(kSet, key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); }, "set");
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  return Commit(kSet, key, [value](sqlite3_stmt* s) { BindText(s, 2, value); }, "set");
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  return Commit(kDelete, key, nullptr, "delete");
}

bool KeyValueStore::DeleteAll() {
  return Commit(kDeleteAll, "*", nullptr, "delete");
}

bool KeyValueStore::RenameKey(std::string_view from, std::string_view to) {
  if (!HasKey(from)) {
    Log::Error("key-value store " + Where() + ": cannot rename \"" + std::string(from) +
               "\": no such key");
    return false;
  }
  return Commit(kRename, from, [to](sqlite3_stmt* s) { BindText(s, 2, to); }, "rename");
}

// [SECTION] main store

bool KeyValueStore::OpenMain(const std::string& dataDir) {
  if (dataDir.empty()) {
    Log::Error(
        "key-value store: no data directory given; this run keeps its values in memory only");
    Main().OpenInMemory();
    Main()._problem = Problem::Unavailable;
    return false;
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    Log::Error("cannot create data directory " + dataDir + " (" + ec.message() +
               "); this run keeps its values in memory only");
    Main().OpenInMemory();
    Main()._problem = Problem::Unavailable;
    return false;
  }
  return Main().Open(dataDir + "/store.db");
}

KeyValueStore& KeyValueStore::Main() {
  static KeyValueStore store;
  return store;
}

}  // namespace eng
