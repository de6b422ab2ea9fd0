/*
 * Decides whether an open database is a usable progress store and, if so, loads it. Read works
 * inward from the file's pages to its schema, column layout and values, and returns at the first
 * check that fails. The outcome it returns separates a damaged file from one that could not be
 * read, and values are filled in only when the checks before them have passed.
 */
#include "platform/store/progress_table.h"

#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace ProgressTable {
namespace {

using Outcome = Reading::Outcome;

Reading Problem(Outcome outcome, std::string problem) {
  Reading reading;
  reading.outcome = outcome;
  reading.problem = std::move(problem);
  return reading;
}

// Corruption codes become Damaged and other errors, such as a lock, become Unusable, because
// callers treat the two differently. The step name leads the message.
Reading Failure(std::string_view step, const StoreSql::Status& status) {
  return Problem(status.damaged() ? Outcome::Damaged : Outcome::Unusable, std::string(step) + ": " + status.message);
}

// Runs a query whose rows are all text and collects them, one string per row (columns joined by ' ').
std::optional<Reading> Rows(StoreSql::Connection& connection, std::string_view step, const char* sql, int columns,
                            std::vector<std::string>& rows) {
  StoreSql::Status status;
  StoreSql::Statement statement = connection.Prepare(sql, status);
  if (!status.ok()) return Failure(step, status);
  while (statement.Step(status)) {
    std::string row;
    for (int column = 0; column < columns; ++column) {
      if (column > 0) row += ' ';
      row += statement.Text(column);
    }
    rows.push_back(std::move(row));
  }
  // Step returns false both at the end and on an error, so only the status tells a complete result
  // from one cut short.
  if (!status.ok()) return Failure(step, status);
  return std::nullopt;
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += (text.empty() ? "" : "; ") + row;
  return text;
}

}  // namespace

Reading Read(StoreSql::Connection& connection) {
  // The page-level check first: it also answers "not a database" for a file of other bytes.
  std::vector<std::string> rows;
  if (auto failure = Rows(connection, "quick_check", "PRAGMA quick_check", 1, rows)) return *failure;
  if (rows != std::vector<std::string>{"ok"}) return Problem(Outcome::Damaged, "quick_check: " + Joined(rows));

  // Only our table (and the index of its key) may be in the file.
  rows.clear();
  if (auto failure = Rows(connection, "schema", "SELECT type, name FROM sqlite_schema ORDER BY name", 2, rows)) {
    return *failure;
  }
  // A database with no schema entries is a new store: healthy, with no values.
  if (rows.empty()) return Reading{};
  // The query's ORDER BY fixes the row order for this exact comparison: "progress" sorts before
  // "sqlite_autoindex_progress_1".
  if (rows != std::vector<std::string>{"table progress", "index sqlite_autoindex_progress_1"}) {
    return Problem(Outcome::Damaged, "unexpected schema: " + Joined(rows));
  }
  rows.clear();
  if (auto failure = Rows(connection, "schema", "SELECT name, type, \"notnull\", pk FROM pragma_table_info('progress')",
                          4, rows)) {
    return *failure;
  }
  // Each row holds name, type, not-null flag and key position, so "value INTEGER 1 0" is a NOT
  // NULL column outside the primary key.
  if (rows != std::vector<std::string>{"key TEXT 1 1", "value INTEGER 1 0"}) {
    return Problem(Outcome::Damaged, "unexpected columns of table progress: " + Joined(rows));
  }

  // Every value must be an integer the game can hold.
  StoreSql::Status status;
  StoreSql::Statement select = connection.Prepare("SELECT key, value FROM progress", status);
  if (!status.ok()) return Failure("reading values", status);
  Reading reading;
  while (select.Step(status)) {
    const std::int64_t value = select.Integer(1);
    if (!select.IsText(0) || !select.IsInteger(1) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
      return Problem(Outcome::Damaged, "value of key \"" + select.Text(0) + "\" is not an integer of the game");
    }
    reading.values.insert_or_assign(select.Text(0), static_cast<int>(value));
  }
  // Values gathered before a failed step are dropped, since Failure builds a new Reading.
  if (!status.ok()) return Failure("reading values", status);
  return reading;
}

}  // namespace ProgressTable
