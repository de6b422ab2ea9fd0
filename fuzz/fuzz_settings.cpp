// Random bytes as the player's settings file, read as the game reads it at start.
#include "app/settings_file.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = FuzzContentRoot().parent_path() / "settings.json";
  WriteFuzzFile(file, data, size);
  ReadSettings(file);
  return 0;
}
