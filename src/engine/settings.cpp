/*
 * Keeps settings in memory and stores them in an SQLite file without making the caller wait for a
 * locked store. Setters change values_ and mark keys dirty; Flush turns the dirty keys into a
 * change set and writes it at once, or queues it for the writer when the store is busy or failing.
 * The writer reports through shared_, and Poll has to be called regularly to bring its results
 * back. mutex_ guards shared_, dbMutex_ guards the database once a writer may run, and the two are
 * not held together.
 */
#include "engine/settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/files.h"
#include "engine/log.h"

namespace pairpath::engine {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

namespace {
// These numbers are stored in the kind column, so changing them would misread existing files.
constexpr int kInt = 0;
constexpr int kString = 1;
// The browser build without threads retries on its frames instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWriterThread = false;
#else
constexpr bool kWriterThread = true;
#endif
// How long the writer waits for a lock in one go, and between tries of a write that failed for
// another reason.
constexpr milliseconds kLockSlice{250};
constexpr milliseconds kRetryDelay{1000};
constexpr milliseconds kBusyPause{20};

// Owns one prepared statement; s is null if preparing failed. It must go out of scope before the
// connection is closed, as SQLite refuses to close over open statements.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
      s = nullptr;
  }
  ~Stmt() { sqlite3_finalize(s); }
};

// One hook for the whole process, shared by every Settings object.
void (*storedHook)() = nullptr;

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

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

const char* Describe(Settings::Problem p) {
  switch (p) {
    case Settings::Problem::None:
      return "stored";
    case Settings::Problem::NoFolder:
      return "there is no usable data folder";
    case Settings::Problem::ReadOnly:
      return "the file or its folder is read-only";
    case Settings::Problem::Full:
      return "the disk is full";
    case Settings::Problem::DiskError:
      return "the disk reported an error";
    case Settings::Problem::Locked:
      return "another program has held it locked for too long";
  }
  return "unknown";
}
}  // namespace

fs::path Settings::DefaultPath() {
  const auto dir = Files::DataDir();
  return dir ? *dir / "settings.sqlite3" : fs::path();
}

// Ends in one of three states: opened and loaded, waiting for a lock with the load left to the
// writer, or in memory only with persistent_ false.
Settings::Settings(fs::path file, milliseconds busyTimeout, milliseconds openWait)
    : file_(std::move(file)), busyTimeout_(busyTimeout) {
  if (file_.empty()) {
    problem_ = warned_ = Problem::NoFolder;
    Log::Warn(
        "no data folder is known (no HOME, XDG_DATA_HOME or PAIRPATH_DATA_DIR); this run keeps "
        "settings in memory only and they will be lost when it ends");
    return;
  }
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  if (!fs::is_directory(file_.parent_path(), ec)) {
    problem_ = warned_ = Problem::NoFolder;
    Log::Warnf(
        "settings cannot be stored in {}: the folder cannot be made; this run keeps them in "
        "memory only and they will be lost when it ends",
        file_.string());
    return;
  }
  Failure failure;
  const OpenResult result = Open(values_, failure, openWait, movedAside_);
  if (result == OpenResult::Open) {
    persistent_ = true;
  } else if (result == OpenResult::Busy) {
    // Never defaults over the player's store: it is read as soon as the lock goes.
    persistent_ = true;
    loading_ = true;
    Log::Warnf("settings file {} is locked by another program; reading it as soon as it is free",
               file_.string());
    std::lock_guard lock(mutex_);
    shared_.loadPending = true;
    // The lock's time limit is counted from here; WriterStep compares it with busyTimeout_.
    shared_.waitingSince = Clock::now();
    StartWriter();
  } else {
    problem_ = ProblemOf(failure);
    if (problem_ == Problem::ReadOnly || problem_ == Problem::Locked)
      problem_ = Problem::NoFolder;
    // Marks the problem as reported, so the first flush does not warn about it again.
    warned_ = problem_;
    Log::Warnf(
        "settings file {} was left as it is: it cannot be used ({}); this run keeps settings in "
        "memory only and changes will be lost when it ends",
        file_.string(), failure.message);
  }
}

Settings::~Settings() {
  try {
    // A batch still open would make Flush put the last write off.
    openBatches_ = 0;
    Flush();
    // Only a lock may go soon; a full or read-only disk would hold the end up for nothing.
    const bool mayClear = problem_ == Problem::None || problem_ == Problem::Locked;
    if (!AllStored() && persistent_ && (!mayClear || !WaitStored(busyTimeout_)))
      Log::Warnf("settings changes could not be stored in {} before the end ({})", file_.string(),
                 Describe(problem_));
  } catch (...) {
    // Nothing more can be done about a last write here; the warning already went out if any.
  }
  {
    // Set under the lock, so the writer cannot miss it between checking its condition and going to
    // sleep. Changes still queued at this point are given up.
    std::lock_guard lock(mutex_);
    shared_.stop = true;
  }
  wake_.notify_all();
  // Joined before Close, because the writer uses db_.
  if (writer_.joinable())
    writer_.join();
  Close();
}

void Settings::Close() {
  if (db_)
    sqlite3_close(db_);
  db_ = nullptr;
}

// Must run before the next SQLite call on db_, which would replace the error. The mask keeps the
// primary code: the extended code 778, a failed write, becomes 10, SQLITE_IOERR.
Settings::Failure Settings::FailureHere() const {
  if (!db_)
    return {SQLITE_CANTOPEN, 0, "cannot open"};
  return {sqlite3_errcode(db_) & 0xff, sqlite3_system_errno(db_), sqlite3_errmsg(db_)};
}

// The SQLite code decides first; the system error is consulted for codes the switch does not name,
// so an I/O error with ENOSPC counts as a full disk.
Settings::Problem Settings::ProblemOf(const Failure& failure) {
  switch (failure.code) {
    case SQLITE_OK:
      return Problem::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Problem::Locked;
    case SQLITE_FULL:
      return Problem::Full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return Problem::ReadOnly;
    case SQLITE_CANTOPEN:
      return Problem::NoFolder;
    default:
      break;
  }
  // A file size limit shows as a failed write, not as a full disk.
  if (failure.systemErrno == EFBIG || failure.systemErrno == ENOSPC ||
      failure.systemErrno == EDQUOT)
    return Problem::Full;
  if (failure.systemErrno == EROFS || failure.systemErrno == EACCES || failure.systemErrno == EPERM)
    return Problem::ReadOnly;
  return Problem::DiskError;
}

Settings::OpenResult Settings::Open(Values& into, Failure& failure, milliseconds wait,
                                    fs::path& movedAside) {
  OpenResult result = TryOpen(into, failure, wait);
  if (result == OpenResult::Corrupt) {
    Log::Debugf("settings file {} is corrupt: {}", file_.string(), failure.message);
    // With the damaged file out of the way, the second try creates a new, empty store. If it
    // cannot be moved, the file is left alone and the store is unusable.
    movedAside = MoveAside();
    result = movedAside.empty() ? OpenResult::Unusable : TryOpen(into, failure, wait);
  }
  if (result == OpenResult::Unusable && IsBusy(failure.code))
    result = OpenResult::Busy;
  return result;
}

namespace {

// The store holds the play log's session token, so it is the player's alone: made without group or
// other access, and a file left readable by others from before is narrowed (SQLite gives its
// journal the same mode). Failures are left to the open that follows.
void KeepPrivate(const fs::path& file) {
  // O_EXCL makes this succeed only when the file did not exist. SQLite accepts the empty file as a
  // new database.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  struct stat st {};
  // Only the owner's bits are kept: 0644 becomes 0600.
  if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
    ::chmod(file.c_str(), st.st_mode & 0700);
}

}  // namespace

// On success db_ stays open and `into` holds the stored values; otherwise db_ is closed and `into`
// is empty.
Settings::OpenResult Settings::TryOpen(Values& into, Failure& failure, milliseconds wait) {
  into.clear();
  // Has to come before the open, which would create a missing file with wider access.
  KeepPrivate(file_);
  const int rc =
      sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can hand out a connection even when opening fails; it carries the error and still
    // needs closing.
    failure = db_ ? FailureHere() : Failure{rc, 0, sqlite3_errstr(rc)};
    Close();
    return IsCorruption(failure.code) ? OpenResult::Corrupt : OpenResult::Unusable;
  }
  sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
  failure = Load(into);
  if (failure.code == SQLITE_OK)
    return OpenResult::Open;
  Close();
  into.clear();
  return IsCorruption(failure.code) ? OpenResult::Corrupt : OpenResult::Unusable;
}

fs::path Settings::MoveAside() {
  std::error_code ec;
  fs::path target = file_.string() + ".unreadable-" + Stamp();
  // The stamp is exact to the second, so a second file within it gets "-1", the next "-2".
  // Renaming onto an existing file would replace it.
  for (int i = 1; fs::exists(target, ec); ++i)
    target = file_.string() + ".unreadable-" + Stamp() + "-" + std::to_string(i);
  fs::rename(file_, target, ec);
  if (ec) {
    Log::Warnf("settings file {} is corrupt and could not be moved aside: {}", file_.string(),
               ec.message());
    return {};
  }
  // A journal left beside it belongs to the old file; keep it with it.
  const fs::path journal = file_.string() + "-journal";
  // SQLite finds a journal by the database's name, so one left here could be rolled back into the
  // new file.
  if (fs::exists(journal, ec))
    fs::rename(journal, target.string() + "-journal", ec);
  Log::Warnf(
      "settings file {} could not be read; it was kept as {} and the game starts with "
      "default settings",
      file_.string(), target.string());
  return target;
}

Settings::Failure Settings::Load(Values& into) {
  // With FULL, a commit waits until the data has been synced to disk.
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
    if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok")
      return {SQLITE_CORRUPT, 0,
              verdict ? reinterpret_cast<const char*>(verdict) : "quick_check gave no verdict"};
  }
  if (!Exec(db_,
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
            "NULL, value)")) {
    // A write-protected file still reads.
    if ((sqlite3_errcode(db_) & 0xff) != SQLITE_READONLY)
      return FailureHere();
  }
  Stmt all(db_, "SELECT key, kind, value FROM settings");
  if (!all.s)
    return FailureHere();
  int rc;
  while ((rc = sqlite3_step(all.s)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0));
    // A row without a key is skipped; any kind other than kInt is read as text, with a null value
    // as an empty string.
    if (!key)
      continue;
    if (sqlite3_column_int(all.s, 1) == kInt) {
      into[key] = static_cast<int64_t>(sqlite3_column_int64(all.s, 2));
    } else {
      const char* v = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 2));
      into[key] = std::string(v ? v : "");
    }
  }
  // A read that breaks off halfway is a failure, or a part of the settings would pass for the
  // whole.
  if (rc != SQLITE_DONE)
    return FailureHere();
  return {};
}

// Writes the whole set in one transaction, so either every change is stored or none. `wait` is how
// long SQLite may wait for a lock.
Settings::Failure Settings::WriteSet(const ChangeSet& changes, milliseconds wait) {
  if (!db_)
    return {SQLITE_CANTOPEN, 0, "the store is not open"};
  sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
  Failure failure;
  // IMMEDIATE takes the write lock at the start, so a busy store shows here and not in the middle
  // of the changes.
  bool ok = Exec(db_, "BEGIN IMMEDIATE");
  if (ok) {
    Stmt put(db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?, ?, ?)");
    Stmt del(db_, "DELETE FROM settings WHERE key = ?");
    ok = put.s && del.s;
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
      sqlite3_stmt* s = it->value ? put.s : del.s;
      // A statement that has been stepped must be reset before it takes new values.
      sqlite3_reset(s);
      sqlite3_bind_text(s, 1, it->key.data(), static_cast<int>(it->key.size()), SQLITE_TRANSIENT);
      if (it->value) {
        if (auto* i = std::get_if<int64_t>(&*it->value)) {
          sqlite3_bind_int(s, 2, kInt);
          sqlite3_bind_int64(s, 3, *i);
        } else {
          const std::string& str = std::get<std::string>(*it->value);
          sqlite3_bind_int(s, 2, kString);
          sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_TRANSIENT);
        }
      }
      ok = sqlite3_step(s) == SQLITE_DONE;
    }
  }
  if (ok && !Exec(db_, "COMMIT"))
    ok = false;
  if (!ok) {
    // Read before the rollback, which would overwrite the error. A failure without a code gets
    // one, since SQLITE_OK would tell the caller the set was stored.
    failure = FailureHere();
    if (failure.code == SQLITE_OK)
      failure = {SQLITE_ERROR, 0, "the write failed"};
    // Some errors make SQLite roll back by itself, and then no transaction is open.
    if (!sqlite3_get_autocommit(db_))
      Exec(db_, "ROLLBACK");
  }
  return failure;
}

// Warns when the problem changes, not at each failed try; Poll clears warned_ once the problem is
// over, so a later one is reported again.
void Settings::WarnOnce(Problem problem, const std::string& why) {
  if (problem == Problem::None || problem == warned_)
    return;
  warned_ = problem;
  Log::Warnf("settings cannot be stored in {} for now: {} ({}); the game keeps trying",
             file_.empty() ? std::string("memory") : file_.string(), Describe(problem), why);
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
  const int64_t v = GetInt64(key, defaultValue);
  // A value outside int, such as 3000000000, gives the default instead of being cut down.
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
  // A key stored as text gives the default; nothing is converted.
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
  // Marked even if the value is unchanged. Nothing reaches the file before a flush.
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

// Takes each dirty key with its present value, or with none if it was deleted. The dirty marks are
// gone afterwards, so the caller must write, hold or queue the result.
Settings::ChangeSet Settings::TakeDirty() {
  ChangeSet changes;
  changes.reserve(dirty_.size());
  for (const std::string& key : dirty_) {
    auto v = values_.find(key);
    changes.push_back({key, v == values_.end() ? std::nullopt : std::optional<Value>(v->second)});
  }
  dirty_.clear();
  return changes;
}

void Settings::Apply(const ChangeSet& changes) {
  for (const Change& c : changes) {
    if (c.value)
      values_.insert_or_assign(c.key, *c.value);
    else
      values_.erase(c.key);
  }
}

// Inside a batch, true means the write was put off, not that it was stored.
bool Settings::Flush() {
  if (openBatches_ > 0)
    return true;
  return WriteNow();
}

bool Settings::WriteNow() {
  if (dirty_.empty())
    return AllStored();
  // The keys stay dirty here, so AllStored remains false in a run that keeps settings in memory.
  if (!persistent_) {
    WarnOnce(problem_, "kept in memory");
    return false;
  }
  ChangeSet changes = TakeDirty();
  if (loading_) {
    heldWhileLoading_.push_back(std::move(changes));
    return false;
  }
  // A new set must go behind those already waiting: if volume 3 were queued and 5 written
  // directly, the queued 3 would later replace the 5.
  if (!queued_) {
    // Only a free store is written from here: a lock is waited for by the writer, not by a frame.
    std::unique_lock db(dbMutex_, std::try_to_lock);
    if (db.owns_lock()) {
      const Failure failure = WriteSet(changes, milliseconds(0));
      // Released before Enqueue takes mutex_ and before the hook runs.
      db.unlock();
      if (failure.code == SQLITE_OK) {
        problem_ = Problem::None;
        if (storedHook)
          storedHook();
        return true;
      }
      Enqueue(std::move(changes), failure);
      return false;
    }
  }
  Enqueue(std::move(changes), {SQLITE_BUSY, 0, "waits for earlier changes"});
  return false;
}

void Settings::Enqueue(ChangeSet changes, const Failure& why) {
  {
    std::lock_guard lock(mutex_);
    // The waiting time belongs to the oldest set, so adding to a queue that is not empty leaves it
    // alone.
    if (shared_.queue.empty())
      shared_.waitingSince = Clock::now();
    shared_.queue.push_back(std::move(changes));
    // A lock is no problem yet; WriterStep reports it once it has lasted longer than busyTimeout_.
    if (!IsBusy(why.code))
      shared_.problem = ProblemOf(why);
    problem_ = shared_.problem;
    queued_ = true;
    StartWriter();
  }
  wake_.notify_all();
  WarnOnce(problem_, why.message);
}

// The thread starts when there is first something to wait for, and then stays until the destructor
// stops it.
void Settings::StartWriter() {
  if (kWriterThread && !writer_.joinable())
    writer_ = std::thread([this] { WriterLoop(); });
}

void Settings::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return shared_.stop || shared_.loadPending || !shared_.queue.empty(); });
    if (shared_.stop)
      return;
    // Released during the step, which takes the lock itself and may wait on the database.
    lock.unlock();
    const bool progressed = WriterStep(kLockSlice);
    lock.lock();
    // A lock was already waited for in the step (a short pause in case SQLite gave up at once);
    // other failures are tried again after a while.
    const bool busy = shared_.problem == Problem::Locked || shared_.problem == Problem::None;
    if (!progressed)
      wake_.wait_for(lock, busy ? kBusyPause : kRetryDelay, [&] { return shared_.stop; });
  }
}

// One try at the oldest waiting work; true when it was done. `wait` is how long a lock is waited
// for in this try.
bool Settings::WriterStep(milliseconds wait) {
  bool loadPending, queueEmpty;
  {
    std::lock_guard lock(mutex_);
    loadPending = shared_.loadPending;
    queueEmpty = shared_.queue.empty();
  }
  // The load goes before the queue: it opens db_, without which WriteSet fails.
  if (loadPending) {
    Values values;
    Failure failure;
    fs::path movedAside;
    OpenResult result;
    {
      std::lock_guard db(dbMutex_);
      result = Open(values, failure, wait, movedAside);
    }
    std::lock_guard lock(mutex_);
    if (result == OpenResult::Busy) {
      if (Clock::now() - shared_.waitingSince > busyTimeout_)
        shared_.problem = Problem::Locked;
      return false;
    }
    shared_.loadPending = false;
    shared_.movedAside = movedAside;
    if (result == OpenResult::Open) {
      shared_.loaded = std::move(values);
      shared_.problem = Problem::None;
    } else {
      shared_.loadFailed = true;
      shared_.problem =
          ProblemOf(failure) == Problem::DiskError ? Problem::DiskError : Problem::NoFolder;
    }
    return true;
  }
  if (queueEmpty)
    return true;
  ChangeSet changes;
  {
    std::lock_guard lock(mutex_);
    // Copied, not moved, so the set stays queued if the write fails. Sets are removed only in this
    // function and added at the back, so the front is still this one when it is popped.
    changes = shared_.queue.front();
  }
  Failure failure;
  {
    std::lock_guard db(dbMutex_);
    failure = WriteSet(changes, wait);
  }
  std::lock_guard lock(mutex_);
  if (failure.code == SQLITE_OK) {
    shared_.queue.pop_front();
    ++shared_.stored;
    // Gives the next set its own full waiting time.
    shared_.waitingSince = Clock::now();
    if (shared_.queue.empty())
      shared_.problem = Problem::None;
    return true;
  }
  if (!IsBusy(failure.code))
    shared_.problem = ProblemOf(failure);
  else if (Clock::now() - shared_.waitingSince > busyTimeout_)
    shared_.problem = Problem::Locked;
  return false;
}

// Brings the writer's results over to the calling side: loaded values, the problem, and whether
// anything is still queued. Returns at once when nothing is waiting.
void Settings::Poll() {
  if (!persistent_ || (!queued_ && !loading_))
    return;
  if (!kWriterThread) {
    static Clock::time_point lastTry;
    // Without a thread the step runs here with no wait for locks; a full disk or similar is
    // retried only after kRetryDelay.
    if (problem_ == Problem::None || problem_ == Problem::Locked ||
        Clock::now() - lastTry > kRetryDelay) {
      lastTry = Clock::now();
      WriterStep(milliseconds(0));
    }
  }
  std::unique_lock lock(mutex_);
  int stored = std::exchange(shared_.stored, 0);
  if (!shared_.movedAside.empty())
    movedAside_ = std::exchange(shared_.movedAside, {});
  if (shared_.loaded || shared_.loadFailed) {
    // The real values, with what this run changed meanwhile laid over them in order.
    ChangeSet unflushed;
    // Collected before values_ is replaced, as the current values would be lost. The keys stay
    // dirty, so the next flush still writes them.
    for (const std::string& key : dirty_) {
      auto v = values_.find(key);
      unflushed.push_back(
          {key, v == values_.end() ? std::nullopt : std::optional<Value>(v->second)});
    }
    values_ = shared_.loaded ? std::move(*shared_.loaded) : Values{};
    shared_.loaded.reset();
    loading_ = false;
    if (shared_.loadFailed) {
      shared_.loadFailed = false;
      // The store turned out unusable, so the run goes on in memory with the changes made so far.
      persistent_ = false;
      for (const ChangeSet& held : heldWhileLoading_)
        Apply(held);
    } else {
      for (ChangeSet& held : heldWhileLoading_) {
        Apply(held);
        // Moved only after Apply has read it. The held sets were flushed earlier than the
        // unflushed changes, which are therefore applied last and win.
        shared_.queue.push_back(std::move(held));
      }
      if (!shared_.queue.empty()) {
        shared_.waitingSince = Clock::now();
        queued_ = true;
        wake_.notify_all();
      }
    }
    heldWhileLoading_.clear();
    Apply(unflushed);
  }
  // With the queue empty, WriteNow may write directly again.
  if (shared_.queue.empty() && !shared_.loadPending)
    queued_ = false;
  if (persistent_)
    problem_ = shared_.problem;
  else if (problem_ == Problem::None)
    problem_ = shared_.problem;
  // Released before the warning and the hook, so the hook does not run with mutex_ held.
  lock.unlock();
  WarnOnce(problem_, "found by the background writer");
  if (problem_ == Problem::None)
    warned_ = Problem::None;
  if (stored > 0 && storedHook)
    storedHook();
}

bool Settings::AllStored() const {
  return persistent_ && !loading_ && !queued_ && dirty_.empty() && heldWhileLoading_.empty();
}

// Blocks the calling thread, but tries at least once even with a limit of zero. It has to call
// Poll itself, since queued_ and loading_ are cleared there.
bool Settings::WaitStored(milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    Poll();
    if (AllStored())
      return true;
    if (!persistent_ || Clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
}

void Settings::OnStored(void (*hook)()) {
  storedHook = hook;
}

// Batches may nest; the write happens when the last open one ends.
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
  // Cleared first, so the destructor does not end the batch a second time; another Commit returns
  // false.
  settings_ = nullptr;
  --s.openBatches_;
  // In a nested batch true means the write is left to the outer one.
  return s.openBatches_ > 0 || s.WriteNow();
}

void Settings::EndBatch() noexcept {
  try {
    if (--openBatches_ == 0)
      WriteNow();
  } catch (...) {
    // A batch ends in destructors; the changes stay queued or dirty for the next flush.
  }
}

}  // namespace pairpath::engine
