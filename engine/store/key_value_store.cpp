#include "engine/store/key_value_store.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace eng {

namespace fs = std::filesystem;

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

}  // namespace

KeyValueStore::KeyValueStore() {
  OpenInMemory();
}

KeyValueStore::~KeyValueStore() {
  CloseDb();
}

void KeyValueStore::CloseDb() {
  for (sqlite3_stmt** s : {&_get, &_set, &_del, &_delAll}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (_db) sqlite3_close(_db);
  _db = nullptr;
  _path.clear();
}

bool KeyValueStore::Prepare() {
  // No declared type on `value`: SQLite keeps each value's own type (INTEGER, REAL, TEXT).
  if (!Exec(_db,
            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) "
            "WITHOUT ROWID"))
    return false;
  const char* sql[] = {"SELECT value FROM kv WHERE key = ?1",
                       "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)",
                       "DELETE FROM kv WHERE key = ?1", "DELETE FROM kv"};
  sqlite3_stmt** out[] = {&_get, &_set, &_del, &_delAll};
  for (int i = 0; i < 4; ++i)
    if (sqlite3_prepare_v2(_db, sql[i], -1, out[i], nullptr) != SQLITE_OK) return false;
  return true;
}

void KeyValueStore::OpenInMemory() {
  CloseDb();
  if (sqlite3_open(":memory:", &_db) != SQLITE_OK || !Prepare()) {
    Log::Error(std::string("key-value store: cannot create a memory store: ") +
               (_db ? sqlite3_errmsg(_db) : "out of memory"));
    CloseDb();
  }
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(const std::string& path, std::string* reason) {
  bool existed = Exists(path);
  int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  bool ok = rc == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    // Exclusive: two running games must not interleave writes to one save.
    ok = Exec(_db, "PRAGMA locking_mode = EXCLUSIVE") && Exec(_db, "PRAGMA journal_mode = WAL") &&
         Exec(_db, "PRAGMA synchronous = FULL") && Prepare();
  }
  if (ok && sqlite3_db_readonly(_db, "main") == 1) {
    *reason = "the file is read-only";
    CloseDb();
    return OpenResult::Unusable;
  }
  if (ok) {
    // Takes the exclusive lock now and finds damage that the header checks miss.
    sqlite3_stmt* check = nullptr;
    ok = Exec(_db, "BEGIN IMMEDIATE") && Exec(_db, "COMMIT") &&
         sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK;
    if (ok) {
      rc = sqlite3_step(check);
      const unsigned char* first = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
      ok = first && std::string_view(reinterpret_cast<const char*>(first)) == "ok";
      if (!ok && first) *reason = reinterpret_cast<const char*>(first);
    }
    sqlite3_finalize(check);
  }
  if (ok) return OpenResult::Ok;

  int code = _db ? sqlite3_extended_errcode(_db) : SQLITE_NOMEM;
  if (reason->empty()) *reason = _db ? sqlite3_errmsg(_db) : "out of memory";
  CloseDb();
  if (IsLockCode(code)) return OpenResult::Locked;
  return existed ? OpenResult::Unusable : OpenResult::Missing;
}

bool KeyValueStore::Open(const std::string& path) {
  CloseDb();
  std::string reason;
  OpenResult result = TryOpen(path, &reason);
  if (result == OpenResult::Ok) {
    _path = path;
    return true;
  }
  if (result == OpenResult::Locked) {
    Log::Error("key-value store " + path + " is in use by another process (" + reason +
               "); the file is left untouched and this run keeps its values in memory only");
    OpenInMemory();
    return false;
  }
  if (result == OpenResult::Missing) {
    Log::Error("cannot create key-value store " + path + " (" + reason +
               "); this run keeps its values in memory only");
    OpenInMemory();
    return false;
  }

  std::string aside = AsideName(path);
  std::string moveError;
  if (!MoveAside(path, aside, &moveError)) {
    Log::Error("key-value store " + path + " is unusable (" + reason +
               ") and could not be moved aside to " + aside + " (" + moveError +
               "); this run keeps its values in memory only");
    OpenInMemory();
    return false;
  }
  std::string freshError;
  if (TryOpen(path, &freshError) != OpenResult::Ok) {
    Log::Error("key-value store " + path + " was unusable (" + reason + "); moved it to " + aside +
               ", but a fresh store could not be created (" + freshError +
               "); this run keeps its values in memory only");
    OpenInMemory();
    return false;
  }
  _path = path;
  Log::Error("key-value store " + path + " was unusable (" + reason + "); moved it to " + aside +
             " and started a fresh store");
  return true;
}

sqlite3_stmt* KeyValueStore::Find(std::string_view key) const {
  if (!_get) return nullptr;
  BindKey(_get, key);
  int rc = sqlite3_step(_get);
  if (rc == SQLITE_ROW) return _get;
  if (rc != SQLITE_DONE)
    Log::Error("key-value store " + (_path.empty() ? std::string("(memory)") : _path) +
               ": cannot read \"" + std::string(key) + "\": " + sqlite3_errmsg(_db));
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

bool KeyValueStore::Commit(sqlite3_stmt* stmt, std::string_view key, const char* what) {
  if (!stmt) {
    Log::Error("key-value store: no database to " + std::string(what) + " \"" + std::string(key) +
               "\"");
    return false;
  }
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc != SQLITE_DONE) {
    Log::Error("key-value store " + (_path.empty() ? std::string("(memory)") : _path) +
               ": cannot " + what + " \"" + std::string(key) + "\": " + sqlite3_errmsg(_db));
    return false;
  }
  Trace::Emit("kv_write", {{"key", std::string(key)}});
  return true;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
  if (_set) {
    BindKey(_set, key);
    sqlite3_bind_int(_set, 2, value);
  }
  return Commit(_set, key, "set");
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log::Error("key-value store: refused to set \"" + std::string(key) +
               "\" to NaN; the stored value is unchanged");
    return false;
  }
  if (_set) {
    BindKey(_set, key);
    sqlite3_bind_double(_set, 2, value);
  }
  return Commit(_set, key, "set");
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (_set) {
    BindKey(_set, key);
    sqlite3_bind_text(_set, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
  return Commit(_set, key, "set");
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  if (_del) BindKey(_del, key);
  return Commit(_del, key, "delete");
}

bool KeyValueStore::DeleteAll() {
  return Commit(_delAll, "*", "delete");
}

bool KeyValueStore::OpenMain(const std::string& dataDir) {
  if (dataDir.empty()) {
    Log::Error(
        "key-value store: no data directory given; this run keeps its values in memory only");
    Main().OpenInMemory();
    return false;
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    Log::Error("cannot create data directory " + dataDir + " (" + ec.message() +
               "); this run keeps its values in memory only");
    Main().OpenInMemory();
    return false;
  }
  return Main().Open(dataDir + "/store.db");
}

KeyValueStore& KeyValueStore::Main() {
  static KeyValueStore store;
  return store;
}

}  // namespace eng
