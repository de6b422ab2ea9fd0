#pragma once
// The one table of the progress file and the check that an opened file really is a healthy
// progress store, run before anything is written to it.

#include <functional>
#include <map>
#include <string>

#include "platform/store/sqlite_handle.h"

namespace ProgressTable {

using Values = std::map<std::string, int, std::less<>>;

inline constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
inline constexpr const char* kUpsert =
    "INSERT INTO progress (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
inline constexpr const char* kDelete = "DELETE FROM progress WHERE key = ?1";
inline constexpr const char* kDeleteAll = "DELETE FROM progress";

struct Reading {
  enum class Outcome {
    Healthy,   // values read (none when the file holds no table yet)
    Damaged,   // not a progress store: move it aside
    Unusable,  // could not be read for another reason (locked, I/O error): leave it alone
  };
  Outcome outcome = Outcome::Healthy;
  std::string problem;  // what is wrong, for the log line
  Values values;
};

/// Checks the file behind `connection` (quick_check, schema, value types) and reads every value.
/// Only reads, so a damaged file is left exactly as it was found.
Reading Read(StoreSql::Connection& connection);

}  // namespace ProgressTable
