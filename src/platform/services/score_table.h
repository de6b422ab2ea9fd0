#pragma once
// The leaderboard's file: the best score of each player on each board, in a small SQLite file
// of its own. A damaged file (not a database, malformed, or a scores table of other columns) is
// moved aside (logged) and replaced by an empty one, so a broken leaderboard never stops the
// game. A file that is only locked or refused is left exactly as it is.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct LeaderboardEntry {
  std::string player;
  std::int64_t score = 0;
  friend bool operator==(const LeaderboardEntry&, const LeaderboardEntry&) = default;
};

class ScoreTable {
 public:
  /// Opens or creates `file` (an empty path keeps the table in memory). Never fails: a file that
  /// cannot be used (locked, refused, or damaged and unmovable) gives an in-memory table and an
  /// error line.
  static std::unique_ptr<ScoreTable> Open(const std::filesystem::path& file);
  ~ScoreTable();
  ScoreTable(const ScoreTable&) = delete;
  ScoreTable& operator=(const ScoreTable&) = delete;

  /// Keeps `score` when it beats the player's best on the board, durably. False (with an error
  /// line) when the disk refused; nothing is half written.
  bool Record(std::string_view board, std::string_view player, std::int64_t score);
  /// The board's best scores, best first (ties by player name), at most `count`.
  std::vector<LeaderboardEntry> Top(std::string_view board, int count) const;
  /// The file behind the table; empty when it lives in memory.
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Database;
  ScoreTable(std::unique_ptr<Database> db, std::filesystem::path file);

  std::unique_ptr<Database> db_;
  std::filesystem::path file_;
};
