#pragma once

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
// A file that cannot be opened as a settings store is moved aside (renamed, never deleted) and a
// fresh one is started. When the folder cannot be written, the values live in memory for this run
// and a warning says so.
class Settings {
 public:
  // The default store: settings.sqlite3 in the data folder.
  static std::filesystem::path DefaultPath();
  explicit Settings(std::filesystem::path file);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // true when every change is on disk.
  bool Flush();
  // Called after each flush that stored changes (the browser build copies its data folder to
  // the browser's storage then).
  static void OnStored(void (*hook)());
  bool Persistent() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }
  // Set when an unreadable file was moved aside at open.
  const std::filesystem::path& MovedAside() const { return movedAside_; }

 private:
  using Value = std::variant<int, std::string>;
  bool Open();
  bool Load();
  void Close();
  void MoveAside();

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool warnedReadOnly_ = false;
};

}  // namespace pairpath::engine
