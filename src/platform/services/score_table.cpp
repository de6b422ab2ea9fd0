#include "platform/services/score_table.h"

#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/quarantine.h"
#include "platform/store/sqlite_handle.h"

namespace {

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, "
    "PRIMARY KEY (board, player))";
constexpr const char* kRecord =
    "INSERT INTO scores (board, player, score) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (board, player) DO UPDATE SET score = max(score, excluded.score)";
constexpr const char* kTop = "SELECT player, score FROM scores WHERE board = ?1 ORDER BY score DESC, player LIMIT ?2";
// The columns of the table as this code writes them: name, type, not null, place in the key;
// in column order (group_concat keeps the order of the rows it is given).
constexpr const char* kShape =
    "SELECT group_concat(name || ' ' || type || ' ' || \"notnull\" || ' ' || pk, '; ') "
    "FROM (SELECT * FROM pragma_table_info('scores') ORDER BY cid)";
constexpr const char* kExpectedShape = "board TEXT 1 1; player TEXT 1 2; score INTEGER 1 0";

// What an attempt to open the file found. Only a damaged file may be moved aside: a locked or
// refused one is someone's healthy leaderboard.
enum class Outcome { Healthy, Damaged, Unusable };

struct Problem {
  Outcome outcome = Outcome::Healthy;
  std::string message;
};

Problem Failed(std::string_view step, const StoreSql::Status& status) {
  return {status.damaged() ? Outcome::Damaged : Outcome::Unusable, std::string(step) + ": " + status.message};
}

// The first column of the first row of `sql`, or the failure of running it.
std::optional<Problem> FirstText(StoreSql::Connection& connection, const char* step, const char* sql,
                                 std::string& text) {
  StoreSql::Status status;
  StoreSql::Statement statement = connection.Prepare(sql, status);
  if (status.ok() && statement.Step(status)) {
    text = statement.Text(0);
    return std::nullopt;
  }
  if (status.ok()) return Problem{Outcome::Damaged, std::string(step) + ": no answer"};
  return Failed(step, status);
}

}  // namespace

struct ScoreTable::Database {
  StoreSql::Connection connection;
  StoreSql::Statement record;
  StoreSql::Statement top;
  bool ready = false;  // the statements exist; false only when even memory could not be set up

  /// Opens `name` (a file or ":memory:"), checks it and prepares the statements.
  Problem Connect(const std::filesystem::path& name, bool inMemory);
};

Problem ScoreTable::Database::Connect(const std::filesystem::path& name, bool inMemory) {
  ready = false;
  record = StoreSql::Statement();
  top = StoreSql::Statement();
  StoreSql::Status status = connection.Open(name);
  if (status.ok()) status = connection.Harden();
  if (!status.ok()) return Failed("open", status);

  // The file must read back healthy, and as ours, before anything is written to it.
  std::string answer;
  if (auto problem = FirstText(connection, "quick_check", "PRAGMA quick_check", answer)) return *problem;
  if (answer != "ok") return {Outcome::Damaged, "quick_check: " + answer};
  // A table of this name laid out otherwise is not a leaderboard this game wrote (no table yet: empty).
  if (auto problem = FirstText(connection, "table shape", kShape, answer)) return *problem;
  if (!answer.empty() && answer != kExpectedShape)
    return {Outcome::Damaged, "unexpected columns of table scores: " + answer};

  for (const char* sql : {inMemory ? "PRAGMA journal_mode=MEMORY" : "PRAGMA journal_mode=WAL",
                          "PRAGMA synchronous=FULL", kCreate}) {
    status = connection.Execute(sql);
    if (!status.ok()) return Failed(sql, status);
  }
  record = connection.Prepare(kRecord, status);
  if (!status.ok()) return Failed("preparing the score update", status);
  top = connection.Prepare(kTop, status);
  if (!status.ok()) return Failed("preparing the score query", status);
  ready = true;
  return {};
}

std::unique_ptr<ScoreTable> ScoreTable::Open(const std::filesystem::path& file) {
  auto db = std::make_unique<Database>();
  std::filesystem::path used = file;
  Problem problem{Outcome::Unusable, "no file"};
  if (!file.empty()) {
    std::error_code ignored;  // a folder that cannot be made shows up as an open error below
    std::filesystem::create_directories(file.parent_path(), ignored);
    problem = db->Connect(file, false);
  }
  if (problem.outcome == Outcome::Damaged) {
    // The old bytes stay on disk under another name; the board starts again empty.
    if (db->connection) db->connection.KeepLogOnClose();
    db->connection.Close();
    std::string moveError;
    if (auto moved = Quarantine::MoveAside(file, moveError)) {
      Debug::LogError("leaderboard: " + file.string() + ": " + problem.message + "; moved it to " + moved->string());
      problem = db->Connect(file, false);
    } else {
      Debug::LogError("leaderboard: " + file.string() + ": " + problem.message + "; cannot move it aside: " + moveError);
    }
  }
  if (problem.outcome != Outcome::Healthy) {
    if (!file.empty()) {
      Debug::LogError("leaderboard: " + file.string() + " cannot be used (" + problem.message +
                      "); it is left as it is and scores are kept for this run only");
    }
    used.clear();
    problem = db->Connect(":memory:", true);
    if (problem.outcome != Outcome::Healthy)
      Debug::LogError("leaderboard: no table even in memory (" + problem.message + "); scores are not kept");
  }
  return std::unique_ptr<ScoreTable>(new ScoreTable(std::move(db), std::move(used)));
}

ScoreTable::ScoreTable(std::unique_ptr<Database> db, std::filesystem::path file)
    : db_(std::move(db)), file_(std::move(file)) {}

// The statements are members after the connection, so they are finalised before it closes.
ScoreTable::~ScoreTable() = default;

bool ScoreTable::Record(std::string_view board, std::string_view player, std::int64_t score) {
  if (!db_->ready) {
    Debug::LogError("leaderboard: cannot store the score: the table could not be set up");
    return false;
  }
  StoreSql::Statement& statement = db_->record;
  statement.Reset();
  statement.Bind(1, board);
  statement.Bind(2, player);
  statement.Bind(3, score);
  const StoreSql::Status status = statement.Run();
  statement.Reset();
  if (!status.ok()) {
    Debug::LogError("leaderboard: cannot store the score: " + status.message);
    return false;
  }
  return true;
}

std::vector<LeaderboardEntry> ScoreTable::Top(std::string_view board, int count) const {
  std::vector<LeaderboardEntry> out;
  if (!db_->ready || count <= 0) return out;
  StoreSql::Statement& statement = db_->top;
  statement.Reset();
  statement.Bind(1, board);
  statement.Bind(2, static_cast<std::int64_t>(count));
  StoreSql::Status status;
  while (statement.Step(status)) out.push_back({statement.Text(0), statement.Integer(1)});
  statement.Reset();
  if (!status.ok()) Debug::LogError("leaderboard: cannot read the board's scores: " + status.message);
  return out;
}
