/*
 * Picks the content and data folders, with a folder given on the command line winning unchecked.
 */
#include "app/paths.h"

#include <system_error>

std::filesystem::path FindContentDir(const std::string& option, const std::filesystem::path& executable) {
  if (!option.empty()) return option;
  std::error_code ec;
  // Goes up two levels from the resolved binary: /usr/bin/transformer gives
  // /usr/share/transformer/content. A resolving error is kept in `ec` and leads to the fallback.
  const std::filesystem::path installed =
      std::filesystem::weakly_canonical(executable, ec).parent_path().parent_path() / "share/transformer/content";
  if (!ec && std::filesystem::exists(installed / "build.json", ec)) return installed;
  return TRANSFORMER_SOURCE_CONTENT;
}

std::filesystem::path FindDataDir(const std::string& option) {
  if (!option.empty()) return option;
  return XdgFolder("XDG_DATA_HOME", ".local/share") / "transformer";
}
