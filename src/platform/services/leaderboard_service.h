#pragma once
// The leaderboard service, as a local stand-in: a signed-in flag (a setting), the device's
// internet reachability (the Application setting), and scores kept in leaderboard.db in the
// engine's data folder, next to the saved progress. A report made while signed out or offline
// fails and stores nothing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/score_table.h"

class LeaderboardService {
 public:
  static constexpr const char* kFileName = "leaderboard.db";

  /// Opens the scores in `dataDir` (empty: kept in memory, as for an engine without a data
  /// folder) and becomes the current service until destroyed.
  explicit LeaderboardService(const std::filesystem::path& dataDir);
  ~LeaderboardService();
  LeaderboardService(const LeaderboardService&) = delete;
  LeaderboardService& operator=(const LeaderboardService&) = delete;

  /// The service the game talks to, or nullptr when none was made.
  static LeaderboardService* Current();

  /// Whether the local player is signed in to the service. Default true.
  bool signedIn() const { return signedIn_; }
  void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
  /// The name the local player's scores are kept under. Default "You".
  const std::string& localUserName() const { return userName_; }
  void SetLocalUserName(std::string name);

  /// Records `score` on `boardId` (kept when it beats the player's best) and calls `done` with
  /// true, or with false when signed out, offline, the board id is empty or the disk refused.
  /// `done` runs before this returns; it may be empty.
  void ReportScore(std::int64_t score, std::string_view boardId, const std::function<void(bool success)>& done);
  /// The best scores of a board, best first, at most `count`.
  std::vector<LeaderboardEntry> TopScores(std::string_view boardId, int count = 10) const;
  /// The file the scores live in; empty when they are kept in memory.
  const std::filesystem::path& file() const { return table_->file(); }

 private:
  std::unique_ptr<ScoreTable> table_;
  bool signedIn_ = true;
  std::string userName_ = "You";
};
