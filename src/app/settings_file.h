#pragma once
// The player's settings, kept between runs in $XDG_CONFIG_HOME/transformer/settings.json:
//   {"windowWidth": 1280, "windowHeight": 720, "fullscreen": false,
//    "masterVolume": 1, "lookSensitivity": 1, "frameCap": 60}
// A missing file means the defaults. A file that cannot be read (no permission, a folder in its
// place, too large) or is not JSON gives the defaults and an error line, and is left as it is
// (never overwritten); a bad value gives that setting's default and
// an error line naming it. Writes go to a temporary file that is then renamed over the old one,
// so a crash mid-write never leaves half a file.

#include <filesystem>
#include <string>

struct GameSettings {
  static constexpr int kMinWidth = 320;
  static constexpr int kMinHeight = 200;
  static constexpr int kMaxSide = 16384;

  int windowWidth = 1280;  // window coordinates, kMinWidth..kMaxSide
  int windowHeight = 720;  // kMinHeight..kMaxSide
  bool fullscreen = false;
  float masterVolume = 1.0f;     // 0..1
  float lookSensitivity = 1.0f;  // 0.05..20, multiplies mouse, stick and look-pad look
  int frameCap = 60;             // frames per second, 10..1000; 0: as fast as the display refreshes

  friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

/// $XDG_CONFIG_HOME/transformer/settings.json (default ~/.config/transformer/settings.json).
std::filesystem::path SettingsFile();

struct SettingsRead {
  GameSettings settings;
  bool existed = false;
  /// False when the file could not be read as settings: it is kept for the player to mend.
  bool writable = true;
};

/// Reads the file; problems are logged with the file name (and the setting's name).
SettingsRead ReadSettings(const std::filesystem::path& file);
/// Writes atomically, making the folder if needed; false with a reason in `error`.
bool WriteSettings(const GameSettings& settings, const std::filesystem::path& file, std::string& error);
