/*
 * Checks whether a score may be reported and hands storage and ranking to the ScoreTable it owns.
 * The latest service made registers itself as current, which is how game code such as the panel
 * finds it.
 */
#include "platform/services/leaderboard_service.h"

#include "platform/app/application.h"
#include "platform/core/log.h"

namespace {
LeaderboardService*& CurrentLeaderboard() {
  static LeaderboardService* current = nullptr;
  return current;
}
}  // namespace

// An empty folder is passed on as an empty path, because joining it with the file name would give
// a file in the working directory.
LeaderboardService::LeaderboardService(const std::filesystem::path& dataDir)
    : table_(ScoreTable::Open(dataDir.empty() ? std::filesystem::path() : dataDir / kFileName)) {
  CurrentLeaderboard() = this;
}

LeaderboardService::~LeaderboardService() {
  if (CurrentLeaderboard() == this) CurrentLeaderboard() = nullptr;
}

LeaderboardService* LeaderboardService::Current() { return CurrentLeaderboard(); }

void LeaderboardService::SetLocalUserName(std::string name) {
  // An empty name is ignored and the previous one stays.
  if (!name.empty()) userName_ = std::move(name);
}

void LeaderboardService::ReportScore(std::int64_t score, std::string_view boardId,
                                     const std::function<void(bool success)>& done) {
  const auto finish = [&](bool success, std::string_view why) {
    if (!success) Debug::Log("leaderboard: score " + std::to_string(score) + " not reported: " + std::string(why));
    if (done) done(success);
  };
  // The first failed check gives the logged reason, and Record comes after them all, so a refused
  // report never reaches the table.
  if (!signedIn_) return finish(false, "the player is not signed in");
  if (Application::internetReachability() == NetworkReachability::NotReachable)
    return finish(false, "no internet connection");
  if (boardId.empty()) return finish(false, "no leaderboard id");
  if (!table_->Record(boardId, userName_, score)) return finish(false, "the score could not be stored");
  finish(true, {});
}

std::vector<LeaderboardEntry> LeaderboardService::TopScores(std::string_view boardId, int count) const {
  return table_->Top(boardId, count);
}
