#include "platform/store/quarantine.h"

#include <chrono>
#include <ctime>
#include <system_error>

namespace Quarantine {
namespace {

// Companion files SQLite keeps beside a database; each belongs with the file it was written for.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string UtcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

// A name not yet taken, so an earlier damaged file is never overwritten.
std::filesystem::path FreeName(const std::filesystem::path& file) {
  const std::string base = file.string() + ".damaged-" + UtcTimestamp();
  std::filesystem::path candidate = base;
  for (int number = 2; Exists(candidate) || Exists(candidate.string() + "-wal"); ++number) {
    candidate = base + "-" + std::to_string(number);
  }
  return candidate;
}

}  // namespace

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
  const std::filesystem::path target = FreeName(file);
  std::error_code code;
  std::filesystem::rename(file, target, code);
  if (code) {
    error = "could not rename " + file.string() + " to " + target.string() + ": " + code.message();
    return std::nullopt;
  }
  for (const char* suffix : kCompanions) {
    const std::filesystem::path companion = file.string() + suffix;
    if (!Exists(companion)) continue;
    std::filesystem::rename(companion, target.string() + suffix, code);
    // A companion left behind would be read as part of the fresh store, so this is a failure too.
    if (code) {
      error = "moved " + file.string() + " to " + target.string() + " but could not move " + companion.string() +
              ": " + code.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace Quarantine
