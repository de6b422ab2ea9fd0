/*
 * Saves a frame as a PNG and works out the folder and file name for it. The three public functions
 * share no state: a caller picks the folder, asks for a free name in it, then writes the pixels
 * there.
 */
#include "platform/render/screenshot.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>

#include "platform/app/xdg_folder.h"

namespace {

// The XDG_PICTURES_DIR line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures".
std::filesystem::path FromUserDirs() {
  std::ifstream in(XdgFolder("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    // The prefix test runs first, so back() is not called on an empty line.
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // Drops the slash after $HOME, because appending a path that starts with one would replace the
    // home folder instead of extending it. "$HOME/Pictures" leaves "Pictures" to append.
    if (value.rfind("$HOME", 0) == 0) value = (HomeFolder() / value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5)).string();
    std::filesystem::path path(value);
    if (path.is_absolute()) return path;
  }
  return {};
}

}  // namespace

bool WritePng(const FramePixels& pixels, const std::filesystem::path& file, std::string& error) {
  if (pixels.width <= 0 || pixels.height <= 0) {
    error = "there is no frame to save";
    return false;
  }
  // Works on a copy, so the caller's pixels keep their alpha.
  std::vector<std::uint8_t> opaque = pixels.rgba;
  for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  std::error_code ec;
  // The error code is not checked here: if the folder could not be made, the write below fails and
  // reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.c_str(), pixels.width, pixels.height, 4, opaque.data(), pixels.width * 4)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

std::filesystem::path PicturesFolder(const std::filesystem::path& fallback) {
  if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && std::filesystem::path(pictures).is_absolute())
    return pictures;
  if (std::filesystem::path fromFile = FromUserDirs(); !fromFile.empty()) return fromFile;
  return fallback;
}

std::filesystem::path NextScreenshotName(const std::filesystem::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = std::string("transformer-") + stamp;
  std::filesystem::path name = folder / (base + ".png");
  std::error_code ec;
  // exists() returns false on an error, so an unreadable folder ends the search instead of
  // throwing.
  for (int n = 2; std::filesystem::exists(name, ec); ++n) name = folder / (base + "-" + std::to_string(n) + ".png");
  return name;
}
