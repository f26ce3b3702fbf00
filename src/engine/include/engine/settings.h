#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace pairpath::engine {

// Stored integers and strings by key. Reads and writes work on memory; Flush() writes every
// change since the last flush in one transaction that is on disk when Flush returns.
//
// Only a file SQLite reports as corrupt or not a database is moved aside (renamed, never
// deleted) and replaced by a fresh store. A store another program holds locked is waited for up
// to the busy timeout. On any other failure (no permission, a lock held too long, a folder that
// cannot be written) the file is left as it is and the values live in memory for this run, with
// a warning.
class Settings {
 public:
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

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
  explicit Settings(std::filesystem::path file,
                    std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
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

  // true when every change is on disk, or waits for an open batch.
  bool Flush();
  // Called after each flush that stored changes (the browser build copies its data folder to
  // the browser's storage then).
  static void OnStored(void (*hook)());
  bool Persistent() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }
  // Set when a corrupt file was moved aside at open.
  const std::filesystem::path& MovedAside() const { return movedAside_; }

 private:
  using Value = std::variant<int64_t, std::string>;
  struct Failure {
    int code = 0;  // SQLite's primary result code
    std::string message;
  };
  enum class OpenResult { Open, Corrupt, Unusable };

  OpenResult TryOpen(Failure& failure);
  Failure Load();
  Failure FailureHere() const;
  void Close();
  void MoveAside();
  bool Write();
  void EndBatch() noexcept;
  void Set(std::string_view key, Value value);

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  std::chrono::milliseconds busyTimeout_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  int openBatches_ = 0;
  bool warnedReadOnly_ = false;
};

}  // namespace pairpath::engine
