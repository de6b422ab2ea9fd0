#include "platform/services/score_table.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/core/log.h"
#include "platform/store/quarantine.h"

namespace {

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, "
    "PRIMARY KEY (board, player))";
constexpr const char* kRecord =
    "INSERT INTO scores (board, player, score) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (board, player) DO UPDATE SET score = max(score, excluded.score)";
constexpr const char* kTop = "SELECT player, score FROM scores WHERE board = ?1 ORDER BY score DESC, player LIMIT ?2";
// Prepared only to prove an existing table has the columns this code reads.
constexpr const char* kShape = "SELECT board, player, score FROM scores LIMIT 0";

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinishStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinishStatement>;

std::string Message(sqlite3* db, int code) {
  return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(code));
}

StatementHandle Prepare(sqlite3* db, const char* sql, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (code != SQLITE_OK) error = Message(db, code);
  return StatementHandle(statement);
}

bool Execute(sqlite3* db, const char* sql, std::string& error) {
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) error = std::string(sql) + ": " + Message(db, code);
  return code == SQLITE_OK;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Opens the file (or memory), hardened, checked and set up; null with `error` when it cannot be used.
DatabaseHandle Connect(const std::filesystem::path& file, std::string& error) {
  sqlite3* raw = nullptr;
  const std::string name = file.empty() ? std::string(":memory:") : file.string();
  const int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DatabaseHandle db(raw);
  if (code != SQLITE_OK) {
    error = "open: " + Message(raw, code);
    return nullptr;
  }
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  // The file must read back healthy before anything is written to it.
  StatementHandle check = Prepare(db.get(), "PRAGMA quick_check", error);
  if (!check) return nullptr;
  const int step = sqlite3_step(check.get());
  if (step != SQLITE_ROW) {
    error = Message(db.get(), step);
    return nullptr;
  }
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (!verdict || std::string_view(verdict) != "ok") {
    error = std::string("quick_check: ") + (verdict ? verdict : "no answer");
    return nullptr;
  }
  check.reset();
  if (!file.empty() && !Execute(db.get(), "PRAGMA journal_mode=WAL", error)) return nullptr;
  if (!Execute(db.get(), "PRAGMA synchronous=FULL", error) || !Execute(db.get(), kCreate, error)) return nullptr;
  if (!Prepare(db.get(), kShape, error)) return nullptr;
  return db;
}

}  // namespace

struct ScoreTable::Database {
  DatabaseHandle db;
  StatementHandle record;
  StatementHandle top;
};

std::unique_ptr<ScoreTable> ScoreTable::Open(const std::filesystem::path& file) {
  std::string error;
  if (!file.empty()) {
    std::error_code ignored;  // a folder that cannot be made shows up as an open error below
    std::filesystem::create_directories(file.parent_path(), ignored);
  }
  DatabaseHandle db = Connect(file, error);
  std::filesystem::path used = file;
  if (!db && !file.empty()) {
    // The old bytes stay on disk under another name; the board starts again empty.
    std::string moveError;
    std::error_code exists;
    if (std::filesystem::exists(file, exists)) {
      if (auto moved = Quarantine::MoveAside(file, moveError))
        Debug::LogError("leaderboard: " + file.string() + ": " + error + "; moved it to " + moved->string());
      else
        Debug::LogError("leaderboard: " + file.string() + ": " + error + "; cannot move it aside: " + moveError);
    }
    error.clear();
    db = Connect(file, error);
  }
  if (!db) {
    Debug::LogError("leaderboard: " + file.string() + " cannot be used (" + error + "); scores are kept for this run only");
    used.clear();
    db = Connect({}, error);
  }
  auto database = std::make_unique<Database>();
  database->record = Prepare(db.get(), kRecord, error);
  database->top = Prepare(db.get(), kTop, error);
  database->db = std::move(db);
  return std::unique_ptr<ScoreTable>(new ScoreTable(std::move(database), std::move(used)));
}

ScoreTable::ScoreTable(std::unique_ptr<Database> db, std::filesystem::path file)
    : db_(std::move(db)), file_(std::move(file)) {}

ScoreTable::~ScoreTable() {
  // Statements go before their connection.
  db_->record.reset();
  db_->top.reset();
}

bool ScoreTable::Record(std::string_view board, std::string_view player, std::int64_t score) {
  sqlite3_stmt* statement = db_->record.get();
  if (!statement) return false;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  BindText(statement, 1, board);
  BindText(statement, 2, player);
  sqlite3_bind_int64(statement, 3, score);
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (code != SQLITE_DONE) {
    Debug::LogError("leaderboard: cannot store the score: " + Message(db_->db.get(), code));
    return false;
  }
  return true;
}

std::vector<LeaderboardEntry> ScoreTable::Top(std::string_view board, int count) const {
  std::vector<LeaderboardEntry> out;
  sqlite3_stmt* statement = db_->top.get();
  if (!statement || count <= 0) return out;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  BindText(statement, 1, board);
  sqlite3_bind_int(statement, 2, count);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* player = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    out.push_back({player ? player : "", sqlite3_column_int64(statement, 1)});
  }
  sqlite3_reset(statement);
  return out;
}
