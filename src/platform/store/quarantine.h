#pragma once
// Moving a damaged progress file out of the way, so the game can start a fresh one while the
// old bytes stay on disk for whoever wants to look at or recover them.

#include <filesystem>
#include <optional>
#include <string>

namespace Quarantine {

/// Renames `file` to `file.damaged-<UTC time>` (a number added if that exists), with its -wal,
/// -shm and -journal companions renamed alongside. Returns the new path, or nullopt with `error` set.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);

}  // namespace Quarantine
