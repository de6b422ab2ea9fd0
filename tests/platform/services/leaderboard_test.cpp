// The local leaderboard: reports kept in leaderboard.db next to the saved progress, refused
// (with nothing stored) when signed out or offline, and a damaged file set aside.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/leaderboard_service.h"
#include "services_fixture.h"

namespace {

class LeaderboardTest : public ServicesTest {
 protected:
  /// Reports and returns what the callback said (nullopt if it never ran).
  std::optional<bool> Report(LeaderboardService& board, std::int64_t score, std::string_view id = "main") {
    // Stays empty unless the callback runs. The callback writes to this local by reference, so the
    // helper relies on the board answering before ReportScore returns; a later call would write to
    // a variable that is gone.
    std::optional<bool> answer;
    board.ReportScore(score, id, [&](bool success) { answer = success; });
    return answer;
  }

  ScratchFolder data;
};

TEST_F(LeaderboardTest, AReportKeepsEachPlayersBestScoreBestFirst) {
  LeaderboardService board(data.path());
  EXPECT_EQ(LeaderboardService::Current(), &board);
  EXPECT_EQ(board.file(), data.path() / "leaderboard.db");

  EXPECT_EQ(Report(board, 1200), true);
  EXPECT_EQ(Report(board, 900), true) << "a lower score is accepted but not kept";
  // Later reports go under the new name, while the 1200 stays with "You", the name used until one
  // is set.
  board.SetLocalUserName("Guest");
  EXPECT_EQ(Report(board, 1500), true);
  EXPECT_EQ(Report(board, 40, "other"), true);

  EXPECT_EQ(board.TopScores("main"), (std::vector<LeaderboardEntry>{{"Guest", 1500}, {"You", 1200}}));
  EXPECT_EQ(board.TopScores("main", 1), (std::vector<LeaderboardEntry>{{"Guest", 1500}}));
  EXPECT_EQ(board.TopScores("other"), (std::vector<LeaderboardEntry>{{"Guest", 40}}));
  EXPECT_TRUE(board.TopScores("nobody").empty());
}

// Each case breaks a single condition and leaves the others good, so the logged text shows which
// check refused the report.
struct RefusedCase {
  std::string name;
  bool signedIn;
  NetworkReachability network;
  std::string boardId;
  std::string logged;
};

TEST_F(LeaderboardTest, AReportThatCannotBeMadeFailsAndStoresNothing) {
  const std::vector<RefusedCase> cases = {
      {"signed out", false, NetworkReachability::ReachableViaLocalAreaNetwork, "main", "not signed in"},
      {"offline", true, NetworkReachability::NotReachable, "main", "no internet connection"},
      {"no board id set in the build", true, NetworkReachability::ReachableViaCarrierDataNetwork, "", "no leaderboard id"},
  };
  LeaderboardService board(data.path());
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    board.SetSignedIn(c.signedIn);
    Application::SetInternetReachability(c.network);
    LogCapture log;
    EXPECT_EQ(Report(board, 700, c.boardId), false);
    EXPECT_TRUE(log.Contains(c.logged));
    // Puts the network back before the next pass, so that one case's setting does not leak into
    // another.
    Application::ResetSettings();
    EXPECT_TRUE(board.TopScores(c.boardId).empty());
  }
  // An empty callback is allowed.
  board.SetSignedIn(true);
  board.ReportScore(5, "main", {});
  // Also shows that the refused reports left no trace: a stored 700 would have stayed as the best
  // score for "You" and hidden this 5.
  EXPECT_EQ(board.TopScores("main"), (std::vector<LeaderboardEntry>{{"You", 5}}));
}

TEST_F(LeaderboardTest, ScoresSurviveARestartAndNamesAreStoredAsWritten) {
  // The quote and the SQL text must be treated as plain data. If they were pasted into a
  // statement, the report or the later lookup would fail.
  const std::string awkward = "main'); DROP TABLE scores; --";
  {
    LeaderboardService board(data.path());
    board.SetLocalUserName("O'Brien");
    ASSERT_EQ(Report(board, 3000, awkward), true);
  }
  // The first board ended with its scope, which clears Current and lets the second one open the
  // same file as a new run would.
  EXPECT_EQ(LeaderboardService::Current(), nullptr);
  LeaderboardService again(data.path());
  EXPECT_EQ(again.TopScores(awkward), (std::vector<LeaderboardEntry>{{"O'Brien", 3000}}));
}

TEST_F(LeaderboardTest, ADamagedFileIsMovedAsideAndTheBoardStartsEmpty) {
  // These bytes are no SQLite database, as they lack its file header.
  data.Write("leaderboard.db", std::string(4096, 'x'));
  LogCapture log;
  LeaderboardService board(data.path());
  EXPECT_TRUE(log.ContainsError("leaderboard"));
  EXPECT_EQ(board.file(), data.path() / "leaderboard.db");
  EXPECT_TRUE(board.TopScores("main").empty());
  EXPECT_EQ(Report(board, 10), true);

  int setAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data.path()))
    setAside += entry.path().filename().string().starts_with("leaderboard.db.damaged");
  // Matching by prefix leaves the rest of the name free, and the fresh leaderboard.db is not
  // counted.
  EXPECT_EQ(setAside, 1) << "the old bytes are kept for whoever wants them";
}

TEST_F(LeaderboardTest, WithoutADataFolderScoresLiveForTheRunOnly) {
  // An empty path means no file, yet reporting and ranking work as usual.
  LeaderboardService board({});
  EXPECT_TRUE(board.file().empty());
  EXPECT_EQ(Report(board, 77), true);
  EXPECT_EQ(board.TopScores("main"), (std::vector<LeaderboardEntry>{{"You", 77}}));
}

}  // namespace
