#pragma once
// The player's saved progress: integer values by string key, kept in one SQLite file.
// Values set since the last Save() are visible at once but only durable after Save().
// A file that is not a healthy store is moved aside (logged) and replaced by an empty one,
// so a damaged save never stops the game from starting. A healthy file that cannot be written
// (a read-only folder) is read, and the changes of the run stay in memory; a save the disk
// refuses (full) is logged once, and every later save tries again.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KeyValueStore {
 public:
  /// Opens (or creates) the store file `directory/progress.db`, creating the directory.
  /// Never fails on a damaged file; returns nullptr only when the directory cannot be used
  /// at all (with an error line logged).
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& directory);
  /// A store that lives in memory only (tests, or when no folder can be written).
  static std::unique_ptr<KeyValueStore> InMemory();
  /// SQLite's full integrity check of the store file in `directory`, opened only to read it:
  /// "" when the file passes, else what is wrong. For checks after a crash; the game itself
  /// checks a file quickly when it opens it.
  static std::string CheckIntegrity(const std::filesystem::path& directory);

  ~KeyValueStore();  // saves what is pending
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  /// Commits every change durably (fsync'd). Returns false, with an error line, when the disk refused.
  bool Save();

  /// The file behind the store; empty for an in-memory store.
  const std::filesystem::path& file() const { return file_; }
  /// Where a damaged file was moved at open, if that happened.
  const std::optional<std::filesystem::path>& quarantined() const { return quarantined_; }

 private:
  struct Database;
  KeyValueStore(std::unique_ptr<Database> db, std::filesystem::path file, std::optional<std::filesystem::path> moved);

  std::unique_ptr<Database> db_;
  std::filesystem::path file_;
  std::optional<std::filesystem::path> quarantined_;
};
