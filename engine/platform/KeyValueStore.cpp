#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

void Report(bool error, const std::string& line) {
  if (!Engine::HasCurrent()) {
    std::fprintf(stderr, "[%s] %s\n", error ? "error" : "info", line.c_str());
    return;
  }
  if (error)
    Log::Error(line);
  else
    Log::Info(line);
}

std::string DefaultPath() {
  const std::string& dir = Engine::Current().saveDirectory;
  if (dir.empty()) return "";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Report(true, "store: cannot create the save folder " + dir + ": " + ec.message());
  return (fs::path(dir) / "store.db").string();
}

// Holds a prepared statement for the length of one use.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
  ~Statement() { sqlite3_finalize(stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Damage we recover from by starting fresh; anything else (locked, no permission, I/O) leaves
// the file alone.
bool IsUnreadable(int code) {
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

KeyValueStore::KeyValueStore() : KeyValueStore(DefaultPath()) {}

KeyValueStore::KeyValueStore(const std::string& databasePath) : path_(databasePath) {
  Open();
}

KeyValueStore::~KeyValueStore() {
  if (db_) sqlite3_close_v2(db_);
}

void KeyValueStore::Open() {
  if (path_.empty()) return;
  OpenResult result = TryOpen();
  if (result == OpenResult::Unreadable && MoveAside()) result = TryOpen();
  if (result == OpenResult::Ok) {
    const std::string refused = RefusedWrite();
    if (refused.empty()) return;
    // What it holds is read; this session's progress just cannot join it.
    writable_ = false;
    Report(true, "store: cannot write " + path_ + " (" + refused + "); progress cannot be saved");
    return;
  }
  writable_ = false;
  Report(true, "store: cannot use " + path_ + "; this session's progress stays in memory");
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  entries_.clear();
}

// Why a write is refused, found by one that is taken back: at start, not at quit.
std::string KeyValueStore::RefusedWrite() {
  if (sqlite3_db_readonly(db_, "main") == 1) return "read-only";
  sqlite3_busy_timeout(db_, 250);
  const bool written =
      Exec(db_, "BEGIN IMMEDIATE") &&
      Exec(db_, "INSERT OR REPLACE INTO entries (key, integer) VALUES (char(1), 0)");
  const std::string reason = written ? "" : sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
  sqlite3_busy_timeout(db_, 2000);
  return reason;
}

KeyValueStore::OpenResult KeyValueStore::TryOpen() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  entries_.clear();
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    Report(true, "store: cannot open " + path_ + ": " + sqlite3_errstr(rc));
    return OpenResult::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  // SQLite removes a write-ahead log it cannot use when it closes; a damaged store keeps its own.
  int keepLog = 1;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
  sqlite3_busy_timeout(db_, 2000);

  {
    Statement check(db_, "PRAGMA quick_check");
    if (!check.stmt) return Failure("check");
    rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) return Failure("check");
    const unsigned char* verdict = sqlite3_column_text(check.stmt, 0);
    if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok") {
      Report(true, "store: " + path_ + " is damaged");
      return OpenResult::Unreadable;
    }
  }
  {
    // A database without our table is someone else's, unless it is empty.
    Statement objects(db_,
                      "SELECT count(*), count(CASE WHEN name = 'entries' THEN 1 END) "
                      "FROM sqlite_schema");
    if (!objects.stmt || sqlite3_step(objects.stmt) != SQLITE_ROW) return Failure("read");
    const int all = sqlite3_column_int(objects.stmt, 0);
    const int ours = sqlite3_column_int(objects.stmt, 1);
    if (all == 0) {
      if (!Exec(db_,
                "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, integer INTEGER, "
                "text TEXT)"))
        return Failure("create the table in");
    } else if (ours == 0) {
      Report(true, "store: " + path_ + " holds no table 'entries'");
      return OpenResult::Unreadable;
    }
  }
  if (OpenResult loaded = Load(); loaded != OpenResult::Ok) return loaded;

  // Only a file known to be ours is changed. A save must survive a power loss, not only a
  // killed process; the write-ahead log needs one flush per save where a rollback journal needs
  // three, a shorter hitch on every pickup. Where no log can be kept, the journal stays.
  Exec(db_, "PRAGMA journal_mode=WAL");
  if (!Exec(db_, "PRAGMA synchronous=FULL")) return Failure("set up");
  keepLog = 0;  // a clean close may fold the log in and remove it
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
  return OpenResult::Ok;
}

KeyValueStore::OpenResult KeyValueStore::Failure(const char* doing) {
  const int code = sqlite3_extended_errcode(db_);
  Report(true, "store: cannot " + std::string(doing) + " " + path_ + ": " + sqlite3_errmsg(db_));
  return IsUnreadable(code) ? OpenResult::Unreadable : OpenResult::Failed;
}

KeyValueStore::OpenResult KeyValueStore::Load() {
  Statement rows(db_, "SELECT key, integer, text FROM entries");
  if (!rows.stmt) {
    if (!IsUnreadable(sqlite3_extended_errcode(db_)) &&
        (sqlite3_extended_errcode(db_) & 0xff) != SQLITE_ERROR)
      return Failure("read");
    Report(true, "store: " + path_ + " has an unexpected table 'entries': " + sqlite3_errmsg(db_));
    return OpenResult::Unreadable;
  }
  int rc;
  while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
    auto column = [&](int i) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, i));
      return text ? std::string(text, size_t(sqlite3_column_bytes(rows.stmt, i))) : std::string();
    };
    if (sqlite3_column_type(rows.stmt, 0) == SQLITE_NULL) continue;
    Entry e;
    if (sqlite3_column_type(rows.stmt, 1) != SQLITE_NULL)
      e.integer = sqlite3_column_int64(rows.stmt, 1);
    if (sqlite3_column_type(rows.stmt, 2) != SQLITE_NULL) e.text = column(2);
    entries_[column(0)] = std::move(e);
  }
  if (rc != SQLITE_DONE) {
    entries_.clear();
    return Failure("read");
  }
  return OpenResult::Ok;
}

bool KeyValueStore::MoveAside() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  std::string aside = path_ + ".unreadable-" + UtcStamp();
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n)
    aside = path_ + ".unreadable-" + UtcStamp() + "-" + std::to_string(n);
  // Journal and log belong to the damaged file: left behind, they would meet the fresh one.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    const std::string from = path_ + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    if (ec) {
      Report(true, "store: cannot move " + from + " aside: " + ec.message());
      return false;
    }
  }
  Report(true,
         "store: " + path_ + " could not be read; moved it to " + aside + " and starting fresh");
  return true;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || !it->second.integer) return defaultValue;
  const int64_t v = *it->second.integer;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return defaultValue;
  return int(v);
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second.integer == value && !it->second.text) return;
  entries_[key] = Entry{value, std::nullopt};
  dirty_[key] = true;
}

std::string KeyValueStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || !it->second.text) return defaultValue;
  return *it->second.text;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second.text == value && !it->second.integer) return;
  entries_[key] = Entry{std::nullopt, value};
  dirty_[key] = true;
}

bool KeyValueStore::HasKey(const std::string& key) const {
  return entries_.count(key) > 0;
}

void KeyValueStore::DeleteKey(const std::string& key) {
  if (entries_.erase(key) == 0) return;
  dirty_[key] = false;
}

void KeyValueStore::DeleteAll() {
  if (entries_.empty() && dirty_.empty()) return;
  entries_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool KeyValueStore::Save() {
  if (dirty_.empty() && !clearAll_) return true;
  if (!db_ && !path_.empty()) {
    Report(true, "store: not saved, " + path_ + " is not open");
    return false;
  }
  if (db_ && !WriteChanges()) {
    Report(true, "store: save to " + path_ + " failed: " + sqlite3_errmsg(db_));
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  ++savesWritten_;
#ifdef __EMSCRIPTEN__
  // The browser's save folder lives in memory: the page copies it to IndexedDB.
  if (db_) EM_ASM(if (Module.syncSaves) Module.syncSaves(););
#endif
  return true;
}

bool KeyValueStore::WriteChanges() {
  if (!Exec(db_, "BEGIN IMMEDIATE")) return false;
  if (clearAll_ && !Exec(db_, "DELETE FROM entries")) return false;
  Statement put(db_, "INSERT OR REPLACE INTO entries (key, integer, text) VALUES (?1, ?2, ?3)");
  Statement remove(db_, "DELETE FROM entries WHERE key = ?1");
  if (!put.stmt || !remove.stmt) return false;
  for (const auto& [key, present] : dirty_) {
    sqlite3_stmt* s = present ? put.stmt : remove.stmt;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (present) {
      const Entry& e = entries_.at(key);
      if (e.integer)
        sqlite3_bind_int64(s, 2, *e.integer);
      else
        sqlite3_bind_null(s, 2);
      if (e.text)
        sqlite3_bind_text(s, 3, e.text->data(), int(e.text->size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_null(s, 3);
    }
    if (sqlite3_step(s) != SQLITE_DONE) return false;
  }
  return Exec(db_, "COMMIT");
}

void KeyValueStore::EndFrame() {
  if (!hasChanges() || !writable_ || path_.empty()) {
    unsavedSince_.reset();
    return;
  }
  // Changes go together once the oldest has waited its seconds: one write for a burst of
  // pickups, and a kill loses no more than those seconds.
  const double now = Engine::Current().clock().unscaledTime;
  if (!unsavedSince_) unsavedSince_ = now;
  if (now - *unsavedSince_ + 1e-9 < kAutosaveSeconds) return;
  if (Save())
    unsavedSince_.reset();
  else
    unsavedSince_ = now + kAutosaveSeconds * 9;  // tried again, but not every few seconds
}

void KeyValueStore::OnApplicationPause(bool paused) {
  // A phone may end a game in the background without a word.
  if (paused && writable_ && !path_.empty()) Save();
}

KeyValueStore& Store() {
  return Engine::Current().System<KeyValueStore>();
}

}  // namespace engine
