/*
 * Wraps SQLite handles so that each has one owner and is released by its destructor. A Connection
 * opens the file and prepares Statements; a Statement is bound, stepped and read row by row, and
 * can be reset for another run. Errors travel as Status values that hold a code and a message
 * instead of being thrown.
 */
#include "platform/store/sqlite_handle.h"

#include <sqlite3.h>

#include <utility>

namespace StoreSql {

bool Status::ok() const { return code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE; }

// Extended codes keep the primary code in the low byte, so the mask is needed:
// SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff gives 11, SQLITE_CORRUPT.
bool Status::damaged() const {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement::Statement(Statement&& other) noexcept : statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

// sqlite3_reset alone keeps the bound values, so they are cleared separately; a parameter not
// bound again is then NULL.
void Statement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

void Statement::Bind(int index, std::string_view text) {
  sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::Bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }

// While rows arrive the status is left untouched, so the caller should pass one that starts out
// ok. At the end it holds SQLITE_DONE, which ok() accepts, with an empty message.
bool Statement::Step(Status& status) {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  status.code = code;
  status.message = code == SQLITE_DONE ? std::string() : sqlite3_errmsg(sqlite3_db_handle(statement_));
  return false;
}

Status Statement::Run() {
  Status status;
  while (Step(status)) {
  }
  return status;
}

bool Statement::IsInteger(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_INTEGER; }

bool Statement::IsText(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_TEXT; }

std::int64_t Statement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

// The text is fetched before its length because fetching may convert the value, and the byte count
// must describe the converted form. Using that count keeps embedded zero bytes; SQL NULL becomes
// an empty string.
std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  const int bytes = sqlite3_column_bytes(statement_, column);
  return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

Connection::~Connection() { Close(); }

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    Close();
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

Status Connection::Open(const std::filesystem::path& file) {
  return OpenWith(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Status Connection::OpenReadOnly(const std::filesystem::path& file) {
  // A URI names the file, so the characters a URI gives meaning to are escaped.
  std::string uri = "file:";
  for (const char c : std::filesystem::absolute(file).string()) {
    // For example, '#' is 0x23: the high four bits give '2' and the low four give '3', so it is
    // written as "%23".
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  // "mode=ro" needs the log's shared memory file, which a read-only folder may lack.
  Status status = OpenWith(uri + "?mode=ro", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  if (status.ok()) {
    // Opening does not yet read the database, so a small query is needed to show whether this mode
    // works.
    Statement probe = Prepare("SELECT count(*) FROM sqlite_master", status);
    if (status.ok()) probe.Step(status);
  }
  if (status.ok()) return status;
  return OpenWith(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

Status Connection::OpenWith(const std::string& name, int flags) {
  Close();
  const int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  Status status = Result(code);
  // SQLite usually hands back a handle even when opening fails. Result has to read the message
  // from it before Close releases it.
  if (code != SQLITE_OK) {
    if (!db_) status.message = sqlite3_errstr(code);
    Close();
    return status;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Another copy of the game holding the file briefly should not read as an error.
  sqlite3_busy_timeout(db_, 2000);
  return status;
}

Status Connection::Harden() {
  int code = sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  if (code == SQLITE_OK) code = sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return Result(code);
}

// Applies to the current handle only, so it must be called after opening and before Close.
// Otherwise the last connection to close normally checkpoints the log and deletes it.
void Connection::KeepLogOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

Status Connection::Execute(const char* sql) { return Result(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }

// On failure the returned Statement is empty, so check the status before stepping it. Only the
// first statement in the text is compiled.
Statement Connection::Prepare(std::string_view sql, Status& status) {
  sqlite3_stmt* statement = nullptr;
  status = Result(sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr));
  return Statement(statement);
}

// SQLite leaves autocommit mode at BEGIN and returns to it on commit or rollback, including a
// rollback it performs itself after certain errors.
bool Connection::InTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

// With sqlite3_close_v2, a Statement that outlives this call stays valid, and SQLite frees the
// connection once the last one is finalized. Closing twice is harmless because a null handle is
// ignored.
void Connection::Close() {
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Call this right after the SQLite call it reports on, as a later call on the same connection can
// replace the message.
Status Connection::Result(int code) const {
  if (code == SQLITE_OK) return {};
  return {code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
}

}  // namespace StoreSql
