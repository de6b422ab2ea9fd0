/*
 * Picks folders from environment variables, treating an empty one as unset; relative XDG values
 * are skipped, so results depend on the working directory only without HOME.
 */
#include "platform/app/xdg_folder.h"

#include <cstdlib>

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::path(".");
}

std::filesystem::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
  if (const char* value = std::getenv(variable); value && *value && std::filesystem::path(value).is_absolute())
    return value;
  return HomeFolder() / fallbackUnderHome;
}
