#include "engine/settings.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "engine/files.h"
#include "engine/log.h"

namespace pairpath::engine {

namespace fs = std::filesystem;

namespace {
constexpr int kInt = 0;
constexpr int kString = 1;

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

std::string Stamp() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}
}  // namespace

fs::path Settings::DefaultPath() {
  return Files::DataDir() / "settings.sqlite3";
}

Settings::Settings(fs::path file) : file_(std::move(file)) {
  if (!Open()) {
    Log::Warnf(
        "settings cannot be stored in {}; this run keeps them in memory only and they will be "
        "lost when it ends",
        file_.string());
    warnedReadOnly_ = true;
  }
}

Settings::~Settings() {
  Flush();
  Close();
}

void Settings::Close() {
  if (db_)
    sqlite3_close(db_);
  db_ = nullptr;
}

void Settings::MoveAside() {
  std::error_code ec;
  fs::path target = file_.string() + ".unreadable-" + Stamp();
  for (int i = 1; fs::exists(target, ec); ++i)
    target = file_.string() + ".unreadable-" + Stamp() + "-" + std::to_string(i);
  fs::rename(file_, target, ec);
  if (ec) {
    Log::Warnf("settings file {} is unreadable and could not be moved aside: {}", file_.string(),
               ec.message());
    return;
  }
  // A journal left beside it belongs to the old file; keep it with it.
  const fs::path journal = file_.string() + "-journal";
  if (fs::exists(journal, ec))
    fs::rename(journal, target.string() + "-journal", ec);
  movedAside_ = target;
  Log::Warnf(
      "settings file {} could not be read; it was kept as {} and the game starts with "
      "default settings",
      file_.string(), target.string());
}

bool Settings::Open() {
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  if (!fs::is_directory(file_.parent_path(), ec))
    return false;

  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool existed = fs::exists(file_, ec);
    const int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db_, 2000);
      if (Load())
        return true;
    }
    const std::string why = db_ ? sqlite3_errmsg(db_) : "cannot open";
    Close();
    if (!existed) {
      Log::Warnf("cannot create settings file {}: {}", file_.string(), why);
      return false;
    }
    Log::Debugf("settings file {} is not usable: {}", file_.string(), why);
    MoveAside();
    if (movedAside_.empty())
      return false;
  }
  return false;
}

bool Settings::Load() {
  if (!Exec(db_, "PRAGMA synchronous=FULL"))
    return false;
  // Reading the schema fails on a file that is not a database at all.
  Stmt check(db_, "PRAGMA quick_check");
  if (!check.s || sqlite3_step(check.s) != SQLITE_ROW)
    return false;
  const unsigned char* verdict = sqlite3_column_text(check.s, 0);
  if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok")
    return false;
  if (!Exec(db_,
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
            "NULL, value)")) {
    // A write-protected file still reads.
    if (sqlite3_errcode(db_) != SQLITE_READONLY)
      return false;
  }
  Stmt all(db_, "SELECT key, kind, value FROM settings");
  if (!all.s)
    return false;
  int rc;
  while ((rc = sqlite3_step(all.s)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0));
    if (!key)
      continue;
    if (sqlite3_column_int(all.s, 1) == kInt) {
      values_[key] = static_cast<int>(sqlite3_column_int64(all.s, 2));
    } else {
      const char* v = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 2));
      values_[key] = std::string(v ? v : "");
    }
  }
  return rc == SQLITE_DONE;
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end())
    return defaultValue;
  if (auto* v = std::get_if<int>(&it->second))
    return *v;
  return defaultValue;
}

void Settings::SetInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  dirty_.emplace(key);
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
  values_[std::string(key)] = std::string(value);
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
  dirty_.emplace(key);
}

bool Settings::Flush() {
  if (dirty_.empty())
    return db_ != nullptr;
  if (!db_) {
    if (!warnedReadOnly_)
      Log::Warn("settings are kept in memory only; they cannot be stored");
    warnedReadOnly_ = true;
    return false;
  }
  bool ok = Exec(db_, "BEGIN IMMEDIATE");
  {
    Stmt put(db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?, ?, ?)");
    Stmt del(db_, "DELETE FROM settings WHERE key = ?");
    ok = ok && put.s && del.s;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
      auto v = values_.find(*it);
      sqlite3_stmt* s = v == values_.end() ? del.s : put.s;
      sqlite3_reset(s);
      sqlite3_bind_text(s, 1, it->data(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
      if (v != values_.end()) {
        if (auto* i = std::get_if<int>(&v->second)) {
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
  }
  ok = ok && Exec(db_, "COMMIT");
  if (!ok) {
    const std::string why = sqlite3_errmsg(db_);
    Exec(db_, "ROLLBACK");
    if (!warnedReadOnly_)
      Log::Warnf("settings could not be stored in {} ({}); they are kept in memory for this run",
                 file_.string(), why);
    warnedReadOnly_ = true;
    return false;
  }
  dirty_.clear();
  warnedReadOnly_ = false;
  if (storedHook)
    storedHook();
  return true;
}

void Settings::OnStored(void (*hook)()) {
  storedHook = hook;
}

}  // namespace pairpath::engine
