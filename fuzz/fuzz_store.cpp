// Random bytes as the saved-progress file: opened as the game opens it at start (checked, moved
// aside when damaged), then read, written and saved.
#include "fuzz_folder.h"
#include "platform/store/key_value_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = FuzzContentRoot().parent_path() / "save";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  WriteFuzzFile(folder / "progress.db", data, size);
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(folder);
  if (!store) return 0;
  const int level = store->GetInt("level", 1);
  store->SetInt("level", level + 1);
  store->SetInt("coins", store->GetInt("coins") + 100);
  store->Save();
  return 0;
}
