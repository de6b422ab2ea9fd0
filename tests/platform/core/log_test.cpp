// The debug log's levels: whatever reaches the terminal, a capture sees every line at its level.

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace {

// Logs one line per level under the strictest and the most verbose console setting tried, and
// checks that the capture holds all four in order with their levels.
TEST(Log, ACaptureSeesEveryLevelWhateverTheTerminalShows) {
  for (const Debug::Level console : {Debug::Level::Error, Debug::Level::Debug}) {
    Debug::SetConsoleLevel(console);
    LogCapture capture;
    Debug::LogDebug("mesh built");
    Debug::Log("level started");
    Debug::LogWarning("click dropped");
    Debug::LogError("file broken");
    // An assertion rather than an expectation, since the loop below indexes four lines.
    ASSERT_EQ(capture.lines().size(), 4u) << Debug::LevelName(console);
    const Debug::Level expected[] = {Debug::Level::Debug, Debug::Level::Info, Debug::Level::Warning, Debug::Level::Error};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(capture.lines()[i].level, expected[i]) << capture.lines()[i].text;
    EXPECT_TRUE(capture.ContainsError("file broken"));
    EXPECT_FALSE(capture.ContainsError("click dropped"));
  }
  // The console level outlives the test, so it is set to Info for whatever runs next.
  Debug::SetConsoleLevel(Debug::Level::Info);
}

}  // namespace
