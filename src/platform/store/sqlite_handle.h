#pragma once
// Owning wrappers over the SQLite C API: a connection, a prepared statement with bound
// parameters, and SQLite result codes turned into messages. No SQLite type shows through them,
// so the few other files that keep a database of their own (the leaderboard's score table) use
// these instead of SQLite itself.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace StoreSql {

/// The outcome of one SQLite call: the result code and, on failure, SQLite's own message.
struct Status {
  int code = 0;
  std::string message;

  bool ok() const;
  /// True for the codes that mean the file is not a readable database (not a database, malformed).
  bool damaged() const;
};

class Statement {
 public:
  Statement() = default;
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  /// Clears the previous run and its bindings so the statement can run again.
  void Reset();
  /// Parameters are numbered from 1; text is copied by SQLite.
  void Bind(int index, std::string_view text);
  void Bind(int index, std::int64_t value);
  /// True while a row is available; false when done or on error (then `status` says why).
  bool Step(Status& status);
  /// Runs the statement to its end; returns the failure of the first step that failed.
  Status Run();

  /// Column values of the current row; columns are numbered from 0.
  bool IsInteger(int column) const;
  bool IsText(int column) const;
  std::int64_t Integer(int column) const;
  std::string Text(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
};

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  /// Opens or creates the file for reading and writing. On failure the connection stays closed.
  Status Open(const std::filesystem::path& file);
  /// Opens an existing file only to read it, for a file or folder that cannot be written: through
  /// its write-ahead log when that can be read, else as a file nothing else changes.
  Status OpenReadOnly(const std::filesystem::path& file);
  explicit operator bool() const { return db_ != nullptr; }

  /// Turns on defensive mode and stops the schema from running untrusted functions.
  Status Harden();
  /// Keeps the write-ahead log as it is when this connection closes (used on a damaged file).
  void KeepLogOnClose();
  /// Runs SQL that takes no parameters (pragmas, transaction control).
  Status Execute(const char* sql);
  Statement Prepare(std::string_view sql, Status& status);
  /// True while a transaction is open on this connection.
  bool InTransaction() const;
  void Close();

 private:
  Status Result(int code) const;
  Status OpenWith(const std::string& name, int flags);

  sqlite3* db_ = nullptr;
};

}  // namespace StoreSql
