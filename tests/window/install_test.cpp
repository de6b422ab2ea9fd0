// `cmake --install` puts the game where a desktop finds it, and the installed game finds its
// content without being told where.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/child_process.h"

namespace fs = std::filesystem;

// Runs the install step into a temporary prefix as a child process, checks for four installed
// files, then starts the installed binary and compares the content path it prints.
TEST(Install, TheInstalledGameFindsItsContentAndTheDesktopFindsTheGame) {
  const fs::path prefix = fs::temp_directory_path() / ("transformer-install-" + std::to_string(getpid()));
  // Files left under a reused process id would let the existence checks pass on an old install.
  fs::remove_all(prefix);
  const ProcessResult install = RunProcess({TRANSFORMER_CMAKE, "--install", TRANSFORMER_BUILD_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

  EXPECT_TRUE(fs::exists(prefix / "bin" / "transformer"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "transformer" / "content" / "build.json"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "applications" / "transformer.desktop"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "transformer.svg"));

  // No --content is given, so the game must work out the folder itself.
  const ProcessResult validate = RunProcess({(prefix / "bin" / "transformer").string(), "--validate-content"},
                                      {{"HOME", prefix.string()}, {"XDG_DATA_HOME", (prefix / "data").string()}});
  EXPECT_EQ(validate.exitCode, 0) << validate.err;
  // Exit code 0 alone would also fit a different valid content folder.
  EXPECT_NE(validate.out.find("content is valid: " + (prefix / "share" / "transformer" / "content").string()),
            std::string::npos)
      << validate.out;
  // Failed EXPECTs still get here; the ASSERT returns early and leaves the prefix behind.
  fs::remove_all(prefix);
}
