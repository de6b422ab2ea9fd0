/*
 * Turns the settings file into a GameSettings and back. Reading starts from the defaults and
 * replaces one value at a time, so a bad entry costs only that entry, while a file that cannot be
 * used as a whole clears `writable` to tell the caller not to save over it. Writing goes through a
 * temporary file beside the target. Both directions share ToJson, which fixes the set of known
 * keys.
 */
#include "app/settings_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "app/paths.h"
#include "platform/content/json.h"
#include "platform/core/log.h"

namespace {

// Leaves `out` alone when the key is missing or its value is refused, so the caller must put the
// default there first; the error line prints that value as the one in use. `min`, `max` and `out`
// must have the same type for T to be deduced.
template <class T>
void ReadNumber(const Json& json, const char* key, T min, T max, T& out, const std::string& file) {
  const auto it = json.find(key);
  if (it == json.end()) return;
  const bool whole = std::is_integral_v<T>;
  // An int setting takes only JSON integers: 60.0 is refused where 60 is accepted.
  const bool fits = whole ? it->is_number_integer() : it->is_number();
  if (fits) {
    // The range is tested as a double before converting to T, so a windowWidth of 5000000000 is
    // refused rather than narrowed to some other int.
    const double value = it->get<double>();
    if (value >= static_cast<double>(min) && value <= static_cast<double>(max)) {
      out = it->get<T>();
      return;
    }
  }
  std::ostringstream range;
  range << min << ".." << max;
  Debug::LogError("settings file " + file + ": \"" + key + "\" should be " + (whole ? "a whole number " : "a number ") +
                  range.str() + ", not " + it->dump() + "; using " + Json(out).dump());
}

// The file's form of the settings; its keys are the settings a file may hold.
Json ToJson(const GameSettings& s) {
  // A new setting needs an entry here as well as a read in ReadSettings; without it the key is
  // reported as unknown and is not saved.
  return {{"windowWidth", s.windowWidth},         {"windowHeight", s.windowHeight},
          {"fullscreen", s.fullscreen},           {"masterVolume", s.masterVolume},
          {"lookSensitivity", s.lookSensitivity}, {"frameCap", s.frameCap}};
}

}  // namespace

std::filesystem::path SettingsFile() { return XdgFolder("XDG_CONFIG_HOME", ".config") / "transformer" / "settings.json"; }

SettingsRead ReadSettings(const std::filesystem::path& file) {
  SettingsRead read;
  const std::string name = file.string();
  // Only a file that is not there at all means the defaults: one that cannot be read (no
  // permission, a folder in its place) is the player's and is kept, as a broken one is.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return read;
  read.existed = true;
  // Reached before any setting is read, so the returned settings are still the defaults.
  const auto keep = [&](const LoadErrors& errors) {
    Debug::LogError("settings file " + errors.ToString() + "; using the default settings and leaving the file as it is");
    read.writable = false;
    return read;
  };
  LoadErrors errors;
  const std::optional<std::string> text = ReadFileText(file, name, errors);
  if (!text) return keep(errors);
  const std::optional<Json> parsed = ParseJson(*text, name, errors);
  if (!parsed) return keep(errors);
  const Json& json = *parsed;
  // Valid JSON such as [1] parses but has no keys to look up, so it is kept like a broken file.
  if (!json.is_object()) {
    Debug::LogError("settings file " + name + " holds " + json.type_name() +
                    ", not an object of settings; using the default settings and leaving the file as it is");
    read.writable = false;
    return read;
  }
  GameSettings& s = read.settings;
  ReadNumber(json, "windowWidth", GameSettings::kMinWidth, GameSettings::kMaxSide, s.windowWidth, name);
  ReadNumber(json, "windowHeight", GameSettings::kMinHeight, GameSettings::kMaxSide, s.windowHeight, name);
  ReadNumber(json, "masterVolume", 0.0f, 1.0f, s.masterVolume, name);
  ReadNumber(json, "lookSensitivity", 0.05f, 20.0f, s.lookSensitivity, name);
  ReadNumber(json, "frameCap", 0, 1000, s.frameCap, name);
  // ReadNumber checks one unbroken range, so the gap between 0 and 10 is closed here: 5 passes
  // 0..1000 and then becomes 60.
  if (s.frameCap > 0 && s.frameCap < 10) {
    Debug::LogError("settings file " + name + ": \"frameCap\" should be 0 or 10..1000, not " + std::to_string(s.frameCap) +
                    "; using 60");
    s.frameCap = 60;
  }
  if (const auto it = json.find("fullscreen"); it != json.end()) {
    if (it->is_boolean()) s.fullscreen = it->get<bool>();
    else Debug::LogError("settings file " + name + ": \"fullscreen\" should be true or false, not " + it->dump());
  }
  // Only the keys of this object matter; its values are not used.
  const Json known = ToJson(GameSettings{});
  for (const auto& [key, value] : json.items())
    if (!known.contains(key)) Debug::LogError("settings file " + name + ": unknown setting \"" + key + "\" is ignored");
  return read;
}

// Writes only the keys of ToJson, so unknown entries in an old file are gone after a save. The old
// file stays untouched until the rename, and a failure after that point of preparation removes the
// temporary file.
bool WriteSettings(const GameSettings& s, const std::filesystem::path& file, std::string& error) {
  const Json json = ToJson(s);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot make " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  // The temporary name carries the process id, so two games closing at once never share one.
  const std::filesystem::path temporary = file.string() + ".tmp-" + std::to_string(getpid());
  const std::string text = json.dump(2) + "\n";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  // On disk before the rename, so the new name never points at a file the system had not written yet.
  const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 &&
                       fsync(fileno(out)) == 0;
  // Closed on failure too, and before the file is renamed or removed.
  if (out) std::fclose(out);
  if (!written) {
    error = "cannot write " + temporary.string();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // The temporary file is in the same folder, so the rename stays within one file system and
  // replaces the old file in one step.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    // The message is built before the cleanup, because remove() overwrites `ec`.
    error = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}
