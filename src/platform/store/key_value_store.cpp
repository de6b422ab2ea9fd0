#include "platform/store/key_value_store.h"

#include <set>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/progress_table.h"
#include "platform/store/quarantine.h"
#include "platform/store/sqlite_handle.h"

// Every value lives in `values`; SQLite sees the changes only at Save, in one transaction, so a
// failed Save leaves the game's values untouched and the next Save simply tries again.
struct KeyValueStore::Database {
  StoreSql::Connection connection;  // closed for an in-memory store
  StoreSql::Statement upsert;
  StoreSql::Statement erase;
  ProgressTable::Values values;
  std::set<std::string, std::less<>> changed;  // keys set or deleted since the last successful Save
  bool clearedAll = false;                     // DeleteAll since the last successful Save
  bool readOnly = false;                       // the file could only be opened to read it
  bool saveFailing = false;                    // the last Save failed (logged once until one works)

  /// Switches a healthy file to the durable journal settings, creates the table and the statements.
  bool Prepare(const std::filesystem::path& file);
  /// Writes every change in one transaction; the commit is synced to disk (synchronous=FULL).
  StoreSql::Status WriteChanges();
};

namespace {

constexpr const char* kFileName = "progress.db";

std::string Describe(const std::filesystem::path& file, const std::string& problem) {
  return "store: " + file.string() + ": " + problem;
}

enum class Access { ReadWrite, ReadOnly };

// Opens one connection and reads the file; `reading` tells whether the result can be used.
StoreSql::Connection Connect(const std::filesystem::path& file, ProgressTable::Reading& reading,
                             Access access = Access::ReadWrite) {
  StoreSql::Connection connection;
  StoreSql::Status status = access == Access::ReadWrite ? connection.Open(file) : connection.OpenReadOnly(file);
  if (status.ok()) status = connection.Harden();
  if (!status.ok()) {
    reading.outcome = status.damaged() ? ProgressTable::Reading::Outcome::Damaged
                                       : ProgressTable::Reading::Outcome::Unusable;
    reading.problem = "open: " + status.message;
    return connection;
  }
  reading = ProgressTable::Read(connection);
  return connection;
}

}  // namespace

bool KeyValueStore::Database::Prepare(const std::filesystem::path& file) {
  StoreSql::Status status;
  StoreSql::Statement journal = connection.Prepare("PRAGMA journal_mode=WAL", status);
  std::string mode;
  if (status.ok() && journal.Step(status)) mode = journal.Text(0);
  journal = StoreSql::Statement();
  if (!status.ok()) {
    Debug::LogError(Describe(file, "could not set the journal mode: " + status.message));
    return false;
  }
  // Some file systems cannot share memory for the write-ahead log; a rollback journal is just as safe.
  if (mode != "wal") Debug::LogWarning(Describe(file, "write-ahead log unavailable, using journal mode " + mode));

  for (const char* sql : {"PRAGMA synchronous=FULL", ProgressTable::kCreate}) {
    status = connection.Execute(sql);
    if (!status.ok()) {
      Debug::LogError(Describe(file, std::string(sql) + ": " + status.message));
      return false;
    }
  }
  upsert = connection.Prepare(ProgressTable::kUpsert, status);
  if (status.ok()) erase = connection.Prepare(ProgressTable::kDelete, status);
  if (!status.ok()) {
    Debug::LogError(Describe(file, "could not prepare the statements: " + status.message));
    return false;
  }
  return true;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& directory) {
  std::error_code code;
  std::filesystem::create_directories(directory, code);
  if (code || !std::filesystem::is_directory(directory, code)) {
    Debug::LogError("store: cannot use the folder " + directory.string() + ": " +
                    (code ? code.message() : std::string("not a folder")));
    return nullptr;
  }
  const std::filesystem::path file = directory / kFileName;

  auto db = std::make_unique<Database>();
  ProgressTable::Reading reading;
  db->connection = Connect(file, reading);

  // A damaged file is kept, renamed, and the game starts from an empty store in its place.
  std::optional<std::filesystem::path> moved;
  if (reading.outcome == ProgressTable::Reading::Outcome::Damaged) {
    if (db->connection) db->connection.KeepLogOnClose();
    db->connection.Close();
    std::string error;
    moved = Quarantine::MoveAside(file, error);
    if (!moved) {
      Debug::LogError(Describe(file, reading.problem + "; the damaged file stays in place because " + error));
      return nullptr;
    }
    Debug::LogError(Describe(file, reading.problem) + "; moved the damaged file to " + moved->string() +
                    " and started an empty store at " + file.string());
    db->connection = Connect(file, reading);
  }
  // A file that is there but cannot be written (a read-only folder or disk) still holds the
  // player's progress: read it, and keep this run's changes in memory.
  std::error_code exists;
  if (reading.outcome == ProgressTable::Reading::Outcome::Unusable && std::filesystem::is_regular_file(file, exists)) {
    const std::string problem = reading.problem;
    db->connection = Connect(file, reading, Access::ReadOnly);
    if (reading.outcome == ProgressTable::Reading::Outcome::Healthy) {
      Debug::LogError(Describe(file, "cannot be written (" + problem +
                                         "); the saved progress is read, and this run's changes are kept in memory only"));
      db->connection.Close();
      db->readOnly = true;
      db->values = std::move(reading.values);
      return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(db), file, std::move(moved)));
    }
  }
  if (reading.outcome != ProgressTable::Reading::Outcome::Healthy) {
    Debug::LogError(Describe(file, "cannot be used: " + reading.problem));
    return nullptr;
  }
  if (!db->Prepare(file)) return nullptr;
  db->values = std::move(reading.values);
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(db), file, std::move(moved)));
}

std::string KeyValueStore::CheckIntegrity(const std::filesystem::path& directory) {
  StoreSql::Connection connection;
  StoreSql::Status status = connection.OpenReadOnly(directory / kFileName);
  if (!status.ok()) return "open: " + status.message;
  StoreSql::Statement check = connection.Prepare("PRAGMA integrity_check", status);
  std::string problems;
  while (status.ok() && check.Step(status)) {
    const std::string line = check.Text(0);
    if (line != "ok") problems += (problems.empty() ? "" : "; ") + line;
  }
  if (!status.ok()) problems += (problems.empty() ? "" : "; ") + status.message;
  return problems;
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::make_unique<Database>(), {}, std::nullopt));
}

KeyValueStore::KeyValueStore(std::unique_ptr<Database> db, std::filesystem::path file,
                             std::optional<std::filesystem::path> moved)
    : db_(std::move(db)), file_(std::move(file)), quarantined_(std::move(moved)) {}

KeyValueStore::~KeyValueStore() { Save(); }

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  const auto found = db_->values.find(key);
  return found == db_->values.end() ? defaultValue : found->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  db_->values.insert_or_assign(std::string(key), value);
  db_->changed.emplace(key);
}

bool KeyValueStore::HasKey(std::string_view key) const { return db_->values.find(key) != db_->values.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
  const auto found = db_->values.find(key);
  if (found == db_->values.end()) return;
  db_->values.erase(found);
  db_->changed.emplace(key);
}

void KeyValueStore::DeleteAll() {
  db_->values.clear();
  db_->changed.clear();
  db_->clearedAll = true;
}

StoreSql::Status KeyValueStore::Database::WriteChanges() {
  StoreSql::Status status = connection.Execute("BEGIN IMMEDIATE");
  if (status.ok() && clearedAll) status = connection.Execute(ProgressTable::kDeleteAll);
  for (auto key = changed.begin(); status.ok() && key != changed.end(); ++key) {
    const auto found = values.find(*key);
    StoreSql::Statement& statement = found == values.end() ? erase : upsert;
    statement.Reset();
    statement.Bind(1, *key);
    if (found != values.end()) statement.Bind(2, static_cast<std::int64_t>(found->second));
    status = statement.Run();
    statement.Reset();
  }
  if (status.ok()) status = connection.Execute("COMMIT");
  if (!status.ok() && connection.InTransaction()) connection.Execute("ROLLBACK");
  return status;
}

bool KeyValueStore::Save() {
  Database& db = *db_;
  const bool pending = db.clearedAll || !db.changed.empty();
  if (db.readOnly && pending) return false;  // said once, when the store was opened
  if (db.connection && pending) {
    const StoreSql::Status status = db.WriteChanges();
    if (!status.ok()) {
      // A full disk fails every save until space is freed: one line, not one per save.
      if (!db.saveFailing)
        Debug::LogError(Describe(file_, "could not save progress (" + status.message +
                                            "); the values stay in memory and every later save tries again"));
      db.saveFailing = true;
      return false;
    }
    if (db.saveFailing) Debug::Log(Describe(file_, "progress is saved again"));
    db.saveFailing = false;
  }
  db.changed.clear();
  db.clearedAll = false;
  return true;
}
