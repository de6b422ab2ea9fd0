/*
 * Checks the store's contract from the outside: values are written through one store object and
 * read back through another opened on the same folder. Most file tests put the first store in an
 * inner scope, because leaving it closes the store before the next open. Reads must reflect sets
 * and deletes at once, while the file changes on Save or on closing. The last test puts the same
 * calls to a store that has no file.
 */
#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "temp_folder.h"

namespace {

// Every OpenStore call within a test reaches the same file, because the folder belongs to the
// fixture. GoogleTest builds a new fixture for each test, so tests share no values.
class StoreFile : public testing::Test {
 protected:
  std::unique_ptr<KeyValueStore> OpenStore() {
    auto store = KeyValueStore::Open(folder.path());
    // ASSERT_NE cannot be used in a function that returns a value, so a failed open is recorded
    // here and the null pointer still goes back to the caller.
    EXPECT_NE(store, nullptr);
    return store;
  }

  TempFolder folder;
};

TEST_F(StoreFile, SavedValuesSurviveCloseAndReopen) {
  {
    auto store = OpenStore();
    EXPECT_EQ(store->file(), folder.path() / "progress.db");
    store->SetInt("coins", 250);
    store->SetInt("level", 7);
    // The two ends of the int range must come back unchanged, and setting level twice must keep
    // the later value, 8.
    store->SetInt("lowest", INT_MIN);
    store->SetInt("highest", INT_MAX);
    store->SetInt("level", 8);
    EXPECT_TRUE(store->Save());
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("coins"), 250);
  EXPECT_EQ(store->GetInt("level"), 8);
  EXPECT_EQ(store->GetInt("lowest"), INT_MIN);
  EXPECT_EQ(store->GetInt("highest"), INT_MAX);
  EXPECT_EQ(store->GetInt("missing", -3), -3);
  EXPECT_FALSE(store->quarantined().has_value());
}

// Two stores are open on one file here. The first answers from its unsaved changes (coins 2),
// while the second reads the last saved state (coins 1, no fresh).
TEST_F(StoreFile, ReadsSeeUnsavedWritesAndOnlySaveMakesThemDurable) {
  auto store = OpenStore();
  store->SetInt("coins", 1);
  ASSERT_TRUE(store->Save());
  store->SetInt("coins", 2);
  store->SetInt("fresh", 5);
  EXPECT_EQ(store->GetInt("coins"), 2);
  EXPECT_TRUE(store->HasKey("fresh"));

  // A second look at the file, while the first store is open, sees only what was saved.
  {
    auto onDisk = OpenStore();
    EXPECT_EQ(onDisk->GetInt("coins"), 1);
    EXPECT_FALSE(onDisk->HasKey("fresh"));
  }
  ASSERT_TRUE(store->Save());
  auto onDisk = OpenStore();
  EXPECT_EQ(onDisk->GetInt("coins"), 2);
  EXPECT_EQ(onDisk->GetInt("fresh"), 5);
}

TEST_F(StoreFile, ClosingSavesWhatIsPending) {
  // The temporary store is destroyed at the end of this statement, without a call to Save, so the
  // next line can find the value only if closing wrote it.
  OpenStore()->SetInt("unicorn_unlocked", 1);
  EXPECT_EQ(OpenStore()->GetInt("unicorn_unlocked"), 1);
}

TEST_F(StoreFile, DeletedKeysAreGoneNowAndAfterReopen) {
  {
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("coins"));
    store->SetInt("coins", 10);
    store->SetInt("gems", 3);
    store->SetInt("pending", 4);
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(store->HasKey("coins"));

    // Both coins and pending are already saved at this point, so these deletes must reach the file
    // as well as memory. Deleting never_set, which does not exist, must do no harm.
    store->DeleteKey("coins");
    store->DeleteKey("pending");
    store->DeleteKey("never_set");
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("coins", -1), -1);
    EXPECT_FALSE(store->HasKey("pending"));
    EXPECT_TRUE(store->HasKey("gems"));
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore();
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_FALSE(store->HasKey("pending"));
  EXPECT_EQ(store->GetInt("gems"), 3);
}

TEST_F(StoreFile, DeleteAllClearsSavedValuesButKeepsLaterOnes) {
  {
    auto store = OpenStore();
    store->SetInt("coins", 10);
    store->SetInt("gems", 3);
    ASSERT_TRUE(store->Save());
    // The order of changes matters: the clear must take effect before the later set of gems. If
    // Save applied them the other way round, gems = 9 would be lost too.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("coins"));
    store->SetInt("gems", 9);
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore();
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_EQ(store->GetInt("gems"), 9);
}

TEST_F(StoreFile, KeysThatLookLikeSqlAreStoredAsPlainKeys) {
  const std::vector<std::string> keys = {
      "it's",
      "\"quoted\"",
      "'; DROP TABLE progress; --",
      "x'); DELETE FROM progress; --",
      "key = key OR 1=1",
      "%",
      "_",
      "?1",
      "spaced key",
      "\xC3\xBCnic\xC3\xB8rn",
      "",
  };
  {
    auto store = OpenStore();
    // Each key gets its index plus 100, so "%" at index 5 holds 105. A mix-up between keys shows
    // as a wrong number, and the default of -1 can never pass for a stored value.
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 100);
    ASSERT_TRUE(store->Save());
    // As a LIKE pattern "%" would match every key, so the others surviving shows that the delete
    // compares keys exactly.
    store->DeleteKey("%");
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    if (keys[i] == "%") {
      EXPECT_FALSE(store->HasKey(keys[i]));
    } else {
      EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100);
    }
  }
  // Neither a key cut off at its quote nor one in different case may match "it's".
  EXPECT_FALSE(store->HasKey("it"));
  EXPECT_FALSE(store->HasKey("IT'S"));
}

TEST_F(StoreFile, CreatesMissingFolders) {
  // Two levels are missing, so creating only the last folder would not be enough.
  const std::filesystem::path nested = folder.path() / "data" / "transformer";
  auto store = KeyValueStore::Open(nested);
  ASSERT_NE(store, nullptr);
  store->SetInt("coins", 1);
  ASSERT_TRUE(store->Save());
  EXPECT_TRUE(std::filesystem::is_regular_file(nested / "progress.db"));
}

TEST_F(StoreFile, AFolderThatCannotExistGivesNoStoreAndAnError) {
  // A regular file stands where a parent folder is needed, so the folder cannot be created. Open
  // must then return null and log the requested path.
  WriteBytes(folder.path() / "plain_file", "not a folder");
  LogCapture log;
  EXPECT_EQ(KeyValueStore::Open(folder.path() / "plain_file" / "progress"), nullptr);
  EXPECT_TRUE(log.ContainsError((folder.path() / "plain_file" / "progress").string()));
}

// Without a file, the path is empty and Save still reports success, so callers need no special
// case.
TEST(InMemoryStore, BehavesLikeAFileStoreWithoutAFile) {
  auto store = KeyValueStore::InMemory();
  EXPECT_TRUE(store->file().empty());
  EXPECT_EQ(store->GetInt("coins", 4), 4);
  store->SetInt("coins", 12);
  EXPECT_TRUE(store->HasKey("coins"));
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(store->GetInt("coins"), 12);
  store->DeleteKey("coins");
  EXPECT_FALSE(store->HasKey("coins"));
  store->SetInt("gems", 1);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("gems"));
}

}  // namespace
