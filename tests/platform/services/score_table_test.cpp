// The leaderboard's file: only a damaged file is moved aside; a locked one, or one that cannot be
// opened, is someone's healthy board and is left exactly where it is.

#include "platform/services/score_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/sqlite_handle.h"
#include "services_fixture.h"

namespace {

class ScoreTableTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return data.path() / "leaderboard.db"; }

  /// Names in the folder that start with "leaderboard.db.damaged".
  int SetAside() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
      count += entry.path().filename().string().starts_with("leaderboard.db.damaged");
    return count;
  }

  /// A board holding one score, written and closed.
  void WriteHealthyBoard() const {
    auto table = ScoreTable::Open(File());
    ASSERT_EQ(table->file(), File());
    ASSERT_TRUE(table->Record("main", "Ann", 4200));
  }

  ScratchFolder data;
};

TEST_F(ScoreTableTest, KeepsEachPlayersBestAndListsBestFirstWithTiesByName) {
  auto table = ScoreTable::Open(File());
  ASSERT_TRUE(table->Record("main", "Zed", 500));
  ASSERT_TRUE(table->Record("main", "Zed", 300));
  ASSERT_TRUE(table->Record("main", "Bea", 500));
  ASSERT_TRUE(table->Record("main", "Cy", 900));
  ASSERT_TRUE(table->Record("side", "Cy", 1));

  EXPECT_EQ(table->Top("main", 10), (std::vector<LeaderboardEntry>{{"Cy", 900}, {"Bea", 500}, {"Zed", 500}}));
  EXPECT_EQ(table->Top("main", 2), (std::vector<LeaderboardEntry>{{"Cy", 900}, {"Bea", 500}}));
  EXPECT_TRUE(table->Top("main", 0).empty());
  EXPECT_EQ(table->Top("side", 10), (std::vector<LeaderboardEntry>{{"Cy", 1}}));
}

TEST_F(ScoreTableTest, ALockedFileIsLeftInPlaceWithAnErrorAndItsScoresSurvive) {
  WriteHealthyBoard();
  {
    // Another copy of the game in the middle of writing, holding the file for longer than we wait.
    StoreSql::Connection other;
    ASSERT_TRUE(other.Open(File()).ok());
    ASSERT_TRUE(other.Execute("PRAGMA journal_mode=DELETE").ok());
    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE").ok());

    LogCapture log;
    auto table = ScoreTable::Open(File());
    EXPECT_TRUE(log.ContainsError("left as it is")) << "the player is told why scores will not last";
    EXPECT_TRUE(table->file().empty()) << "this run's scores are kept in memory";
    EXPECT_TRUE(table->Record("main", "Bo", 10));
    EXPECT_EQ(table->Top("main", 10), (std::vector<LeaderboardEntry>{{"Bo", 10}}));
    EXPECT_EQ(SetAside(), 0);
    ASSERT_TRUE(other.Execute("COMMIT").ok());
  }
  auto again = ScoreTable::Open(File());
  EXPECT_EQ(again->file(), File());
  EXPECT_EQ(again->Top("main", 10), (std::vector<LeaderboardEntry>{{"Ann", 4200}}));
}

TEST_F(ScoreTableTest, APathThatCannotBeOpenedIsLeftAlone) {
  // A folder where the file should be refuses to open the way a file without permission does
  // (and unlike permissions, it also refuses a test run as root).
  std::filesystem::create_directories(File() / "keep");
  LogCapture log;
  auto table = ScoreTable::Open(File());
  EXPECT_TRUE(log.ContainsError("left as it is"));
  EXPECT_TRUE(table->file().empty());
  EXPECT_TRUE(table->Record("main", "Bo", 10));
  EXPECT_EQ(SetAside(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(File() / "keep"));
}

struct DamagedCase {
  std::string name;
  std::string sql;    // run on a fresh file; empty: the file is `bytes`
  std::string bytes;
  std::string logged;
};

TEST_F(ScoreTableTest, ADamagedFileIsMovedAsideWholeAndTheBoardStartsEmpty) {
  const std::vector<DamagedCase> cases = {
      {"not a database", "", std::string(4096, 'x'), "not a database"},
      {"a scores table of other columns", "CREATE TABLE scores (name TEXT, points REAL)", "",
       "unexpected columns of table scores"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data.path());
    if (c.sql.empty()) {
      data.Write("leaderboard.db", c.bytes);
    } else {
      StoreSql::Connection writer;
      ASSERT_TRUE(writer.Open(File()).ok());
      ASSERT_TRUE(writer.Execute(c.sql.c_str()).ok());
    }
    std::ifstream before(File(), std::ios::binary);
    const std::string oldBytes{std::istreambuf_iterator<char>(before), {}};

    LogCapture log;
    auto table = ScoreTable::Open(File());
    EXPECT_TRUE(log.ContainsError(c.logged));
    EXPECT_TRUE(log.ContainsError("moved it to"));
    EXPECT_EQ(table->file(), File());
    EXPECT_TRUE(table->Top("main", 10).empty());
    EXPECT_TRUE(table->Record("main", "Bo", 10));
    ASSERT_EQ(SetAside(), 1);

    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
      if (!entry.path().filename().string().starts_with("leaderboard.db.damaged")) continue;
      std::ifstream moved(entry.path(), std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), oldBytes) << "the old bytes are kept whole";
    }
  }
}

}  // namespace
