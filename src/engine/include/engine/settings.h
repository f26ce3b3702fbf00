#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;

namespace pairpath::engine {

// Stored integers and strings by key. Reads and writes work on memory; Flush() hands every
// change since the last flush to the disk as one transaction.
//
// A flush writes at once when the store is free, without waiting for a lock. When the file is
// locked by another program or a write fails (a full disk, a read-only folder), the changes
// queue and a background writer keeps trying them, in order and each flush or batch whole, so
// no frame ever waits for the disk's lock. A store that is locked when it is opened is not
// replaced: it reads as `Loading()` until the background writer could read it, and changes
// made meanwhile are laid over the real values then.
//
// Only a file SQLite reports as corrupt or not a database is moved aside (renamed, never
// deleted) and replaced by a fresh store. With no folder to keep a store in, values live in
// memory for this run.
class Settings {
 public:
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

  // Why changes are not reaching the disk at the moment; the writer keeps trying.
  enum class Problem {
    None,
    NoFolder,  // no data folder, or one that cannot be made or opened: memory only
    ReadOnly,  // the file or its folder may not be written
    Full,      // the disk (or this process's file size limit) is full
    DiskError,
    Locked,  // another program has held the file for longer than the busy timeout
  };

  // Changes made while a batch is open reach the disk together, when the outermost batch on the
  // store ends: in one transaction, or not at all. Flush() inside a batch writes nothing. A batch
  // ends before its store goes.
  class Batch {
   public:
    explicit Batch(Settings& settings);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Ends the batch now; true when its changes are on disk (or still wait for an outer batch).
    // A second call does nothing and returns false.
    bool Commit();

   private:
    Settings* settings_;
  };

  // The default store: settings.sqlite3 in the data folder; empty when there is none, which
  // makes a store kept in memory.
  static std::filesystem::path DefaultPath();
  // `busyTimeout` is how long a lock may be held before it counts as a problem; opening waits
  // only `openWait` for it before the store reads as loading.
  explicit Settings(std::filesystem::path file,
                    std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout,
                    std::chrono::milliseconds openWait = std::chrono::milliseconds(200));
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The default when the key is missing, holds a string, or holds a number outside int's range.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  int64_t GetInt64(std::string_view key, int64_t defaultValue = 0) const;
  void SetInt64(std::string_view key, int64_t value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // true when every change is on disk, or waits for an open batch; false when they wait for
  // the background writer or cannot be stored at all.
  bool Flush();
  // Takes in what the background writer finished: the stored values once a locked store could
  // be read, and the state of the queued writes. The engine calls it at the start of each frame.
  void Poll();
  // true when no change waits anywhere: all of them are on disk.
  bool AllStored() const;
  // Waits up to `limit` for queued changes to reach the disk (and for a loading store to be
  // read); polls on the way. For the end of a run and for tests.
  bool WaitStored(std::chrono::milliseconds limit);

  // Called after each flush that stored changes (the browser build copies its data folder to
  // the browser's storage then). Always on the main thread.
  static void OnStored(void (*hook)());
  bool Persistent() const { return persistent_; }
  // The file exists but was locked when opened; its values are not known yet.
  bool Loading() const { return loading_; }
  Problem SaveProblem() const { return problem_; }
  const std::filesystem::path& File() const { return file_; }
  // Set when a corrupt file was moved aside (at open, or when a loading store was read).
  const std::filesystem::path& MovedAside() const { return movedAside_; }

 private:
  using Value = std::variant<int64_t, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  struct Change {
    std::string key;
    std::optional<Value> value;  // none: deleted
  };
  using ChangeSet = std::vector<Change>;
  struct Failure {
    int code = 0;  // SQLite's primary result code
    int systemErrno = 0;
    std::string message;
  };
  enum class OpenResult { Open, Busy, Corrupt, Unusable };
  // What the background writer hands to the main thread.
  struct Shared {
    std::deque<ChangeSet> queue;  // front: being written
    std::optional<Values> loaded;
    std::filesystem::path movedAside;
    Problem problem = Problem::None;
    int stored = 0;            // change sets stored since the last poll
    bool loadPending = false;  // the file was locked at open
    bool loadFailed = false;
    bool stop = false;
    std::chrono::steady_clock::time_point waitingSince;
  };

  // These run with dbMutex_ held (or before the writer exists).
  OpenResult Open(Values& into, Failure& failure, std::chrono::milliseconds wait,
                  std::filesystem::path& movedAside);
  OpenResult TryOpen(Values& into, Failure& failure, std::chrono::milliseconds wait);
  Failure Load(Values& into);
  Failure FailureHere() const;
  Failure WriteSet(const ChangeSet& changes, std::chrono::milliseconds wait);
  void Close();
  std::filesystem::path MoveAside();

  static Problem ProblemOf(const Failure& failure);
  ChangeSet TakeDirty();
  void Apply(const ChangeSet& changes);
  void Enqueue(ChangeSet changes, const Failure& why);
  void StartWriter();
  void WriterLoop();
  bool WriterStep(std::chrono::milliseconds wait);
  void WarnOnce(Problem problem, const std::string& why);
  bool WriteNow();
  void EndBatch() noexcept;
  void Set(std::string_view key, Value value);

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  std::chrono::milliseconds busyTimeout_;
  Values values_;
  std::set<std::string, std::less<>> dirty_;
  std::vector<ChangeSet> heldWhileLoading_;
  int openBatches_ = 0;
  bool persistent_ = false;
  bool loading_ = false;
  bool queued_ = false;  // some change set waits for the writer
  Problem problem_ = Problem::None;
  Problem warned_ = Problem::None;

  std::mutex dbMutex_;  // the connection: the main thread's direct write or the writer
  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  Shared shared_;
  std::thread writer_;
};

}  // namespace pairpath::engine
