// Screenshot files: the PNG holds the frame as it was, opaque; F12's folder follows the desktop's
// pictures folder; names never overwrite an earlier shot.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/render/screenshot.h"

namespace {

// Tries out writing a PNG, choosing the pictures folder and naming the next shot, all inside a
// temporary folder of the test's own. The constructor makes the folder and remembers three
// environment variables that decide where pictures go; the destructor puts them back and deletes
// the folder. GoogleTest builds a new fixture for each test, so a test may change those variables
// freely. One that changes another variable has to Save it first.
class ScreenshotFiles : public ::testing::Test {
 protected:
  ScreenshotFiles() {
    // The process id keeps test programs that run at the same time out of each other's folders.
    folder = std::filesystem::temp_directory_path() / ("transformer-png-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Save("HOME");
    Save("XDG_CONFIG_HOME");
    Save("XDG_PICTURES_DIR");
  }
  ~ScreenshotFiles() override {
    // A variable that was not set is removed again, since an empty value is not the same as none.
    // This runs even when an ASSERT ends the test early.
    for (const auto& [name, value] : saved)
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    std::filesystem::remove_all(folder);
  }
  void Save(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // The text is copied at once, because a later setenv may invalidate the pointer that getenv
    // returned.
    saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

  std::filesystem::path folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(ScreenshotFiles, APngHoldsThePixelsTopRowFirstAndOpaque) {
  FramePixels frame;
  frame.width = 3;
  frame.height = 2;
  // Six pixels of four bytes, with alphas from 0 to 255. They must all read back as 255 with the
  // colours untouched: (200, 100, 50) at alpha 128 is not darkened.
  frame.rgba = {255, 0, 0, 10, 0, 255, 0, 255, 0, 0, 255, 0, 9, 9, 9, 255, 200, 100, 50, 128, 1, 2, 3, 4};
  // The folder "sub" does not exist yet, so WritePng has to create it.
  const std::filesystem::path file = folder / "sub" / "shot.png";
  std::string error;
  ASSERT_TRUE(WritePng(frame, file, error)) << error;
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels gives RGBA bytes whatever the file stores, so they line up with
  // frame.rgba.
  unsigned char* read = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_TRUE(read);
  ASSERT_EQ(w, 3);
  ASSERT_EQ(h, 2);
  for (std::size_t i = 0; i < frame.rgba.size(); ++i)
    EXPECT_EQ(read[i], i % 4 == 3 ? 255 : frame.rgba[i]) << "byte " << i;
  stbi_image_free(read);
}

TEST_F(ScreenshotFiles, NothingToWriteOrNowhereToWriteIsAnError) {
  std::string error;
  EXPECT_FALSE(WritePng(FramePixels{}, folder / "empty.png", error));
  EXPECT_EQ(error, "there is no frame to save");
  FramePixels frame{1, 1, {1, 2, 3, 4}};
  // A plain file where the path needs a folder makes the write fail whatever the user's rights.
  std::ofstream(folder / "file") << "x";
  EXPECT_FALSE(WritePng(frame, folder / "file" / "shot.png", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST_F(ScreenshotFiles, PicturesGoWhereTheDesktopKeepsThem) {
  const std::filesystem::path fallback = folder / "data";
  // HOME and the config folder point into the test's folder, so the settings of whoever runs the
  // test play no part.
  setenv("HOME", folder.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(PicturesFolder(fallback), fallback) << "nothing named: the data folder";

  std::filesystem::create_directories(folder / "config");
  std::ofstream(folder / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                      << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // $HOME in the list is replaced by its value, and the folder named need not exist.
  EXPECT_EQ(PicturesFolder(fallback), folder / "Bilder");

  setenv("XDG_PICTURES_DIR", "/srv/shots", 1);
  EXPECT_EQ(PicturesFolder(fallback), "/srv/shots");
  setenv("XDG_PICTURES_DIR", "relative/shots", 1);
  // The relative value is passed over in favour of the desktop's list, not of the fallback.
  EXPECT_EQ(PicturesFolder(fallback), folder / "Bilder") << "a relative folder is not used";

  // A relative XDG_CONFIG_HOME counts as unset: the desktop's list is looked for in $HOME/.config.
  unsetenv("XDG_PICTURES_DIR");
  setenv("XDG_CONFIG_HOME", "config", 1);
  // The list still lies in $HOME/config, so finding it here would mean that the relative value had
  // been joined to HOME.
  EXPECT_EQ(PicturesFolder(fallback), fallback);
  std::filesystem::create_directories(folder / ".config");
  std::filesystem::rename(folder / "config" / "user-dirs.dirs", folder / ".config" / "user-dirs.dirs");
  EXPECT_EQ(PicturesFolder(fallback), folder / "Bilder");
}

TEST_F(ScreenshotFiles, ANewShotNeverTakesAnEarlierOnesName) {
  const std::filesystem::path first = NextScreenshotName(folder);
  EXPECT_EQ(first.parent_path(), folder);
  EXPECT_EQ(first.filename().string().rfind("transformer-", 0), 0u);
  // Asking for a name creates no file, so the test writes each one before it asks for the next.
  std::ofstream(first) << "x";
  const std::filesystem::path second = NextScreenshotName(folder);
  EXPECT_NE(second, first);
  EXPECT_FALSE(std::filesystem::exists(second));
  std::ofstream(second) << "x";
  const std::filesystem::path third = NextScreenshotName(folder);
  // The first two files exist by now, so a name that does not exist differs from both.
  EXPECT_FALSE(std::filesystem::exists(third));
}

}  // namespace
