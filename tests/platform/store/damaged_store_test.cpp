// A progress file that is not a healthy store must never stop the game: it is moved aside
// untouched, an error names both paths, and the game starts from an empty store.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <random>
#include <string>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "temp_folder.h"

namespace {

// Runs one or more semicolon-separated statements against the file, which SQLite creates if it is
// missing. The handle is closed before returning, so nothing is still open when the test reads the
// bytes. A failed ASSERT leaves only this helper, not the calling test.
void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The fixed seed writes the same 8192 bytes on every run, so a failure can be repeated.
void RandomBytes(const std::filesystem::path& file) {
  std::mt19937 random(1234);
  std::string bytes(8192, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  WriteBytes(file, bytes);
}

// Ten bytes of text, far shorter than the 100-byte header every SQLite database starts with.
void ShortText(const std::filesystem::path& file) { WriteBytes(file, "coins=250\n"); }

// SQLite opens this file without complaint and the column names are the expected ones, but key is
// not a primary key. The row holds coins = 2, which must not show up in the replacement store.
void TableWithoutKey(const std::filesystem::path& file) {
  RunSql(file, "CREATE TABLE progress (key TEXT, value INTEGER); INSERT INTO progress VALUES ('coins', 2);");
}

// Here the key is right, but the second column has another name and type.
void WrongColumns(const std::filesystem::path& file) {
  RunSql(file, "CREATE TABLE progress (key TEXT PRIMARY KEY, amount REAL); INSERT INTO progress VALUES ('coins', 2.5);");
}

// A valid database with no progress table at all, so being readable by SQLite is not enough to be
// accepted.
void SomeoneElsesDatabase(const std::filesystem::path& file) {
  RunSql(file, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('coins', 1);");
}

// An INTEGER column in SQLite keeps text it cannot convert, so inserting 'lots' succeeds and
// satisfies NOT NULL. The table definition gives nothing away; only the type of the stored value
// does.
void TextValue(const std::filesystem::path& file) {
  RunSql(file,
         "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
         "INSERT INTO progress VALUES ('coins', 'lots');");
}

// A real store with enough values to fill several pages, cut to half its length.
void TruncatedStore(const std::filesystem::path& file) {
  {
    // Open takes the folder and picks the file name itself, so this works only because the caller
    // passes a path ending in progress.db.
    auto store = KeyValueStore::Open(file.parent_path());
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 3000; ++i) store->SetInt("mission_" + std::to_string(i) + "_best_time", i);
    ASSERT_TRUE(store->Save());
  }
  // Values still sitting in a separate log would be missing from the file, and cutting it would
  // then not damage a complete store.
  ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal")) << "closing should fold the log into the file";
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

// One way to spoil a progress file: make writes the damaged content to the path it is given, and
// name labels the failures of that case.
struct DamageCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

// Each case goes through damage, open, check and reopen in its own folder, so no quarantined file
// from one case can be seen by the next.
TEST(DamagedStore, IsKeptAsideUntouchedLoggedAndReplacedByAnEmptyStore) {
  const DamageCase cases[] = {
      {.name = "random bytes", .make = RandomBytes},
      {.name = "short text file", .make = ShortText},
      {.name = "table without a key", .make = TableWithoutKey},
      {.name = "table with wrong columns", .make = WrongColumns},
      {.name = "another program's database", .make = SomeoneElsesDatabase},
      {.name = "value that is not an integer", .make = TextValue},
      {.name = "truncated store", .make = TruncatedStore},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "progress.db";
    c.make(file);
    // Taken before Open touches the file, as the reference for the byte comparison below.
    const std::string original = ReadBytes(file);
    // ReadBytes returns an empty string for a file it cannot read, so a helper that wrote nothing
    // would otherwise compare equal to a missing quarantined file.
    ASSERT_FALSE(original.empty());

    LogCapture log;
    {
      auto store = KeyValueStore::Open(folder.path());
      ASSERT_NE(store, nullptr);
      ASSERT_TRUE(store->quarantined().has_value());
      const std::filesystem::path moved = *store->quarantined();
      EXPECT_EQ(moved.parent_path(), folder.path());
      // Searching backwards from position 0 can match only at the start, so this is a prefix test;
      // the rest of the name is left open.
      EXPECT_EQ(moved.filename().string().rfind("progress.db.damaged-", 0), 0u) << moved;
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing kilobytes of binary data.
      EXPECT_TRUE(ReadBytes(moved) == original) << "the damaged file was changed before it was moved aside";
      EXPECT_TRUE(log.ContainsError(file.string()));
      EXPECT_TRUE(log.ContainsError(moved.string()));

      // Several of the damaged files hold a coins row and the truncated one was filled with
      // mission keys. Getting the default 5 back, not 2 or 1, shows nothing was salvaged.
      EXPECT_FALSE(store->HasKey("coins"));
      EXPECT_FALSE(store->HasKey("mission_0_best_time"));
      EXPECT_EQ(store->GetInt("coins", 5), 5);
      store->SetInt("coins", 40);
      EXPECT_TRUE(store->Save());
    }
    // Drops the quarantine errors, so the empty log checked at the end speaks for the second open
    // alone.
    log.Clear();
    auto reopened = KeyValueStore::Open(folder.path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->quarantined().has_value());
    EXPECT_EQ(reopened->GetInt("coins"), 40);
    EXPECT_TRUE(log.lines().empty());
  }
}

// SQLite finds a write-ahead log by adding -wal to the database name, so the log has to be renamed
// along with its database and must not stay beside the new one.
TEST(DamagedStore, ItsLogFileMovesWithIt) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "progress.db";
  RandomBytes(file);
  WriteBytes(file.string() + "-wal", "log written for the damaged file");

  auto store = KeyValueStore::Open(folder.path());
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->quarantined().has_value());
  EXPECT_EQ(ReadBytes(store->quarantined()->string() + "-wal"), "log written for the damaged file");
  // Compares content instead of checking that the file is gone, since the new store may have a log
  // of its own under this name.
  EXPECT_NE(ReadBytes(file.string() + "-wal"), "log written for the damaged file");
}

// Each Open returns a temporary that is closed at the end of its statement, while auto copies the
// quarantined path out of it. The second WriteBytes therefore overwrites the fresh store left by
// the first open, and both moved files must survive side by side.
TEST(DamagedStore, ASecondDamagedFileNeverReplacesTheFirst) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "progress.db";
  WriteBytes(file, "first damaged file, not a database at all");
  const auto first = KeyValueStore::Open(folder.path())->quarantined();
  WriteBytes(file, "second damaged file, not a database either");
  const auto second = KeyValueStore::Open(folder.path())->quarantined();

  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(*first, *second);
  EXPECT_EQ(ReadBytes(*first), "first damaged file, not a database at all");
  EXPECT_EQ(ReadBytes(*second), "second damaged file, not a database either");
}

}  // namespace
