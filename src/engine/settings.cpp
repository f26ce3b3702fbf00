/*
 * Keeps typed key-value settings in memory and stores them in a SQLite file. The constructor loads
 * the table into values_; getters and setters then work on that map, and changed keys are noted in
 * dirty_. Flush, or the end of the last open Batch, writes the dirty keys in one transaction and
 * forgets them only after the commit, so a failed write can be tried again. If the file cannot be
 * used, db_ stays null and the settings last for the run only.
 */
#include "engine/settings.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>

#include <fmt/format.h>

#include "engine/files.h"
#include "engine/log.h"

namespace pairpath::engine {

namespace fs = std::filesystem;

namespace {
// These values are stored in the kind column, so changing them would misread existing files.
constexpr int kInt = 0;
constexpr int kString = 1;

// Owns one prepared statement for a scope. s is null when preparing failed, so check it before
// use; finalizing null does nothing.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
      s = nullptr;
  }
  ~Stmt() { sqlite3_finalize(s); }
};

void (*storedHook)() = nullptr;

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Only these codes cause the file to be moved aside. A locked or unusable file is left where it
// is.
bool IsCorruption(int code) {
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

bool IsBusy(int code) {
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

std::string Stamp() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}
}  // namespace

// An empty path means no data folder is known, which the constructor takes as memory only.
fs::path Settings::DefaultPath() {
  const auto dir = Files::DataDir();
  return dir ? *dir / "settings.sqlite3" : fs::path();
}

Settings::Settings(fs::path file, std::chrono::milliseconds busyTimeout)
    : file_(std::move(file)), busyTimeout_(busyTimeout) {
  if (file_.empty()) {
    Log::Warn(
        "no data folder is known (no HOME, XDG_DATA_HOME or PAIRPATH_DATA_DIR); this run keeps "
        "settings in memory only and they will be lost when it ends");
    // Marks the warning as given, so Write does not repeat it.
    warnedReadOnly_ = true;
    return;
  }
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  // Judged by whether the folder exists, not by ec, so the check covers both a new folder and one
  // that was already there.
  if (!fs::is_directory(file_.parent_path(), ec)) {
    Log::Warnf(
        "settings cannot be stored in {}: the folder cannot be made; this run keeps them in "
        "memory only and they will be lost when it ends",
        file_.string());
    warnedReadOnly_ = true;
    return;
  }
  Failure failure;
  OpenResult result = TryOpen(failure);
  if (result == OpenResult::Corrupt) {
    Log::Debugf("settings file {} is corrupt: {}", file_.string(), failure.message);
    MoveAside();
    // A second attempt creates a fresh file, but only if the corrupt one was moved; otherwise the
    // same file would just be opened again.
    result = movedAside_.empty() ? OpenResult::Unusable : TryOpen(failure);
  }
  if (result != OpenResult::Open) {
    const char* reason =
        IsBusy(failure.code) ? "it stayed locked by another program" : "it cannot be used";
    Log::Warnf(
        "settings file {} was left as it is: {} ({}); this run keeps settings in memory only and "
        "changes will be lost when it ends",
        file_.string(), reason, failure.message);
    warnedReadOnly_ = true;
  }
}

Settings::~Settings() {
  try {
    // Flush holds back while a batch is open, so the count is cleared to force the last write.
    openBatches_ = 0;
    Flush();
  } catch (...) {
    // Nothing can be done about a failed last write here; the warning already went out if any.
  }
  Close();
}

void Settings::Close() {
  if (db_)
    sqlite3_close(db_);
  db_ = nullptr;
}

// Reads the connection's latest error, so call it straight after the failing call and before
// Close. The mask reduces an extended code to its primary one: 517 & 0xff = 5, which is
// SQLITE_BUSY.
Settings::Failure Settings::FailureHere() const {
  if (!db_)
    return {SQLITE_CANTOPEN, "cannot open"};
  return {sqlite3_errcode(db_) & 0xff, sqlite3_errmsg(db_)};
}

Settings::OpenResult Settings::TryOpen(Failure& failure) {
  values_.clear();
  const int rc =
      sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually provides a handle even when opening fails; it carries the message and still
    // has to be closed.
    failure = db_ ? FailureHere() : Failure{rc, sqlite3_errstr(rc)};
    Close();
    return IsCorruption(failure.code) ? OpenResult::Corrupt : OpenResult::Unusable;
  }
  // Set before Load, so that its statements already wait for another program's lock.
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
  failure = Load();
  if (failure.code == SQLITE_OK)
    return OpenResult::Open;
  Close();
  // Drops rows read before the failure, so a half-loaded file does not pass for the settings.
  values_.clear();
  return IsCorruption(failure.code) ? OpenResult::Corrupt : OpenResult::Unusable;
}

void Settings::MoveAside() {
  std::error_code ec;
  fs::path target = file_.string() + ".unreadable-" + Stamp();
  // Adds -1, -2 and so on until the name is free, so an earlier kept file is not overwritten.
  for (int i = 1; fs::exists(target, ec); ++i)
    target = file_.string() + ".unreadable-" + Stamp() + "-" + std::to_string(i);
  fs::rename(file_, target, ec);
  if (ec) {
    Log::Warnf("settings file {} is corrupt and could not be moved aside: {}", file_.string(),
               ec.message());
    return;
  }
  // A journal left beside it belongs to the old file; keep it with it.
  const fs::path journal = file_.string() + "-journal";
  // SQLite finds a journal by the database's name, so one left here would be matched to the new
  // file.
  if (fs::exists(journal, ec))
    fs::rename(journal, target.string() + "-journal", ec);
  // Set only once the rename has worked; the constructor reads it to decide on the second attempt.
  movedAside_ = target;
  Log::Warnf(
      "settings file {} could not be read; it was kept as {} and the game starts with "
      "default settings",
      file_.string(), target.string());
}

Settings::Failure Settings::Load() {
  // FULL makes SQLite sync to disk at commit, so stored settings are meant to survive a power cut.
  if (!Exec(db_, "PRAGMA synchronous=FULL"))
    return FailureHere();
  {
    // Reading the schema fails on a file that is not a database at all; damaged pages show here.
    Stmt check(db_, "PRAGMA quick_check");
    if (!check.s)
      return FailureHere();
    const int rc = sqlite3_step(check.s);
    if (rc != SQLITE_ROW)
      return FailureHere();
    const unsigned char* verdict = sqlite3_column_text(check.s, 0);
    // A sound database answers with the single row "ok"; otherwise the first problem reported
    // becomes the failure message.
    if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok")
      return {SQLITE_CORRUPT,
              verdict ? reinterpret_cast<const char*>(verdict) : "quick_check gave no verdict"};
  }
  if (!Exec(db_,
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
            "NULL, value)")) {
    // A write-protected file still reads.
    if ((sqlite3_errcode(db_) & 0xff) != SQLITE_READONLY)
      return FailureHere();
  }
  // If a write-protected file has no settings table, preparing this fails and the load fails with
  // it.
  Stmt all(db_, "SELECT key, kind, value FROM settings");
  if (!all.s)
    return FailureHere();
  int rc;
  while ((rc = sqlite3_step(all.s)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0));
    if (!key)
      continue;
    if (sqlite3_column_int(all.s, 1) == kInt) {
      values_[key] = static_cast<int64_t>(sqlite3_column_int64(all.s, 2));
    } else {
      const char* v = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 2));
      // Copied because SQLite's pointer lasts only until the next step. A NULL value becomes an
      // empty string.
      values_[key] = std::string(v ? v : "");
    }
  }
  // The loop ends on any result but a row; only SQLITE_DONE means the table was read to its end.
  if (rc != SQLITE_DONE)
    return FailureHere();
  return {};
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
  const int64_t v = GetInt64(key, defaultValue);
  // A stored 3000000000 exceeds the int maximum of 2147483647, so the default is returned and not
  // a truncated number.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return defaultValue;
  return static_cast<int>(v);
}

void Settings::SetInt(std::string_view key, int value) {
  Set(key, int64_t{value});
}

int64_t Settings::GetInt64(std::string_view key, int64_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end())
    return defaultValue;
  // A key holding a string counts as absent here and gives the default; GetString treats integers
  // the same way.
  if (auto* v = std::get_if<int64_t>(&it->second))
    return *v;
  return defaultValue;
}

void Settings::SetInt64(std::string_view key, int64_t value) {
  Set(key, value);
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end())
    return std::string(defaultValue);
  if (auto* v = std::get_if<std::string>(&it->second))
    return *v;
  return std::string(defaultValue);
}

void Settings::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void Settings::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  // Only the key is noted. Write looks the value up when it runs, so the latest one is stored.
  dirty_.emplace(key);
}

bool Settings::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Settings::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end())
    return;
  values_.erase(it);
  // A dirty key that is missing from values_ tells Write to delete its row.
  dirty_.emplace(key);
}

bool Settings::Flush() {
  // True here means deferred, not stored; the result of the write comes from the outermost Commit.
  if (openBatches_ > 0)
    return true;
  return Write();
}

bool Settings::Write() {
  // With nothing to write, the result tells whether a database is open at all.
  if (dirty_.empty())
    return db_ != nullptr;
  if (!db_) {
    if (!warnedReadOnly_)
      Log::Warn("settings are kept in memory only; they cannot be stored");
    warnedReadOnly_ = true;
    return false;
  }
  // IMMEDIATE takes the write lock up front, so a lock held elsewhere shows up before any row is
  // touched.
  bool ok = Exec(db_, "BEGIN IMMEDIATE");
  std::string why;
  if (ok) {
    Stmt put(db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?, ?, ?)");
    Stmt del(db_, "DELETE FROM settings WHERE key = ?");
    ok = put.s && del.s;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
      auto v = values_.find(*it);
      sqlite3_stmt* s = v == values_.end() ? del.s : put.s;
      // A statement must be reset before it can be bound and stepped again for the next key.
      sqlite3_reset(s);
      sqlite3_bind_text(s, 1, it->data(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
      if (v != values_.end()) {
        if (auto* i = std::get_if<int64_t>(&v->second)) {
          sqlite3_bind_int(s, 2, kInt);
          sqlite3_bind_int64(s, 3, *i);
        } else {
          const std::string& str = std::get<std::string>(v->second);
          sqlite3_bind_int(s, 2, kString);
          sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_TRANSIENT);
        }
      }
      ok = sqlite3_step(s) == SQLITE_DONE;
    }
    // Read before the statements are finalized and ROLLBACK runs, as either could replace the
    // message.
    if (!ok)
      why = sqlite3_errmsg(db_);
  } else {
    why = sqlite3_errmsg(db_);
  }
  if (ok && !Exec(db_, "COMMIT")) {
    ok = false;
    why = sqlite3_errmsg(db_);
  }
  if (!ok) {
    // Some errors make SQLite roll back by itself; autocommit is then on again and there is
    // nothing left to undo.
    if (!sqlite3_get_autocommit(db_))
      Exec(db_, "ROLLBACK");
    if (!warnedReadOnly_)
      Log::Warnf("settings could not be stored in {} ({}); they are kept in memory for this run",
                 file_.string(), why);
    warnedReadOnly_ = true;
    return false;
  }
  dirty_.clear();
  // A success re-arms the warning, so a later failure is reported again.
  warnedReadOnly_ = false;
  if (storedHook)
    storedHook();
  return true;
}

// One hook serves all Settings objects; a new one replaces the old and null removes it. It runs
// after each commit that stored changes.
void Settings::OnStored(void (*hook)()) {
  storedHook = hook;
}

// Batches nest by counting, and the write waits until the count is back at zero. The Settings
// object must outlive its batches.
Settings::Batch::Batch(Settings& settings) : settings_(&settings) {
  ++settings_->openBatches_;
}

Settings::Batch::~Batch() {
  if (settings_)
    settings_->EndBatch();
}

bool Settings::Batch::Commit() {
  if (!settings_)
    return false;
  Settings& s = *settings_;
  // Cleared first, so the destructor does not lower the count a second time and a repeated Commit
  // returns false.
  settings_ = nullptr;
  --s.openBatches_;
  // An inner batch reports true without writing; only the last one to end learns whether storing
  // worked.
  return s.openBatches_ > 0 || s.Write();
}

void Settings::EndBatch() noexcept {
  try {
    if (--openBatches_ == 0)
      Write();
  } catch (...) {
    // A batch ends in destructors; the changes stay dirty for the next flush.
  }
}

}  // namespace pairpath::engine
