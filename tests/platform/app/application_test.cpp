/*
 * Checks the process-wide services of Application: opening addresses, the quit flag, platform and
 * network settings, and the version text. The settings are static, so tests reset them before they
 * start, or a change in one would reach the next. Most tests swap in a launcher that only records
 * its argument list; the DefaultUrlLauncher tests keep the default one and steer it through PATH
 * to a temporary folder. An address goes through IsOpenableURL's rules first, and a refused one
 * must reach no launcher and leave an error line.
 */
#include "platform/app/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace {

// The recording launcher captures this fixture by pointer, so TearDown has to reset Application
// before the fixture object goes away. In SetUp the reset comes first, because ResetSettings also
// drops an installed launcher.
class ApplicationServices : public testing::Test {
 protected:
  void SetUp() override {
    Application::ResetSettings();
    Application::SetUrlLauncher([this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return launcherSucceeds;
    });
  }
  void TearDown() override { Application::ResetSettings(); }

  std::vector<std::vector<std::string>> launched;
  bool launcherSucceeds = true;
};

struct UrlCase {
  std::string url;
  bool accepted;
  std::string logged = {};  // how a refused address appears in the error line, when not as given
};

TEST_F(ApplicationServices, OpensOnlyWebAndStoreAddresses) {
  const UrlCase cases[] = {
      {.url = "http://example.com", .accepted = true},
      {.url = "https://example.com/levels?id=3&lang=en", .accepted = true},
      {.url = "market://details?id=com.studio.transformer", .accepted = true},
      {.url = "HTTPS://EXAMPLE.COM", .accepted = true},
      {.url = "Market://details", .accepted = true},
      {.url = "https://example.com/caf\xC3\xA9", .accepted = true},
      {.url = "javascript:alert(1)", .accepted = false},
      {.url = "file:///etc/passwd", .accepted = false},
      {.url = "ftp://example.com", .accepted = false},
      {.url = "httpx://example.com", .accepted = false},
      {.url = "http:example.com", .accepted = false},
      {.url = "-flag", .accepted = false},
      {.url = "--help http://example.com", .accepted = false},
      {.url = "http://x y", .accepted = false},
      {.url = " http://x", .accepted = false},
      {.url = "http://x\n", .accepted = false, .logged = "http://x\\n"},
      {.url = "http://x\tz", .accepted = false, .logged = "http://x\\tz"},
      {.url = "http://x\x7f", .accepted = false, .logged = "http://x\\x7f"},
      {.url = std::string("http://x\0y", 10), .accepted = false, .logged = "http://x\\x00y"},
      {.url = "http://", .accepted = false},
      {.url = "market://", .accepted = false},
      {.url = "", .accepted = false},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.url << '"');
    // Without this the calls of earlier accepted cases would still be listed, and the exact match
    // on one call below would fail.
    launched.clear();
    LogCapture log;
    EXPECT_EQ(Application::IsOpenableURL(c.url), c.accepted);
    EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
    if (c.accepted) {
      EXPECT_THAT(launched, testing::ElementsAre(testing::ElementsAre("xdg-open", c.url)));
      EXPECT_FALSE(log.ContainsError("")) << "an accepted address logs no error";
    } else {
      EXPECT_TRUE(launched.empty());
      EXPECT_TRUE(log.ContainsError("\"" + (c.logged.empty() ? c.url : c.logged) + "\""));
    }
  }
}

TEST_F(ApplicationServices, ALauncherThatFailsMakesOpenURLFailWithAnError) {
  launcherSucceeds = false;
  LogCapture log;
  EXPECT_FALSE(Application::OpenURL("https://example.com/store"));
  // One recorded call shows that the address passed the check and that the failure comes from the
  // launcher's own result.
  EXPECT_EQ(launched.size(), 1u);
  EXPECT_TRUE(log.ContainsError("https://example.com/store"));
}

// A folder put first on PATH for one test, holding a stand-in for the system opener.
class FakeOpenerFolder {
 public:
  // mkdtemp replaces the X's inside the buffer it is given, so the name is read back from the same
  // string afterwards. A constructor cannot use the fatal ASSERT macros, hence ADD_FAILURE.
  FakeOpenerFolder() {
    std::string name = "/tmp/app_test_XXXXXX";
    if (mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = name;
    const char* path = getenv("PATH");
    savedPath_ = path ? path : "";
  }
  // PATH is put back before the folder goes, so it never names a deleted folder. The error_code
  // overload keeps remove_all from throwing out of a destructor.
  ~FakeOpenerFolder() {
    setenv("PATH", savedPath_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the folder and reset PATH a second time, while the first object still
  // needs them.
  FakeOpenerFolder(const FakeOpenerFolder&) = delete;
  FakeOpenerFolder& operator=(const FakeOpenerFolder&) = delete;

  /// Writes an `xdg-open` that records its argument count and arguments, one a line, in args.txt.
  void InstallRecordingOpener() const {
    const std::filesystem::path script = path_ / "xdg-open";
    // The script writes to args.tmp and then renames it, so args.txt appears only when complete
    // and a waiting reader cannot see half of it. printf repeats its format for each argument,
    // giving the count first and then one argument a line. The temporary stream closes at the end
    // of this statement, before the file is made executable.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << (path_ / "args.tmp").string()
                          << "' && mv '" << (path_ / "args.tmp").string() << "' '" << (path_ / "args.txt").string()
                          << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  // The old PATH stays behind the folder because the script itself still has to find mv.
  void PutFirstOnPath() const { setenv("PATH", (path_.string() + ":" + savedPath_).c_str(), 1); }
  // Nothing else can be found this way, so with no opener installed the launcher has no program to
  // start.
  void UseAsWholePath() const { setenv("PATH", path_.c_str(), 1); }

  /// The recorded arguments, waiting up to a few seconds for the opener to run.
  std::string RecordedArguments() const {
    const std::filesystem::path file = path_ / "args.txt";
    // The opener may still be running when OpenURL returns, so this polls up to 500 times at 10
    // ms, about 5 seconds. If the file never comes, the read below gives an empty string and the
    // caller's comparison fails instead of hanging.
    for (int tries = 0; tries < 500 && !std::filesystem::exists(file); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string savedPath_;
};

TEST(DefaultUrlLauncher, PassesTheAddressAsOneArgumentWithoutAShell) {
  Application::ResetSettings();
  FakeOpenerFolder folder;
  folder.InstallRecordingOpener();
  folder.PutFirstOnPath();
  const std::string marker = (folder.path() / "shell_ran").string();
  // A shell would act on the semicolons, $( ) and backquotes here and create the marker file.
  // ${IFS} takes the place of spaces, since an address with a real space is refused before any
  // launcher runs.
  const std::string url = "https://example.com/a;touch${IFS}" + marker + ";b=$(touch${IFS}" + marker + ")&c='`id`'";

  ASSERT_TRUE(Application::OpenURL(url));
  EXPECT_EQ(folder.RecordedArguments(), "1\n" + url + "\n");
  // This check is only meaningful after RecordedArguments has waited for the opener; earlier, a
  // missing marker could just mean that nothing had run yet.
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(DefaultUrlLauncher, AMissingOpenerIsAnErrorNotACrash) {
  Application::ResetSettings();
  FakeOpenerFolder folder;
  folder.UseAsWholePath();
  LogCapture log;
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_TRUE(log.ContainsError("xdg-open"));
  EXPECT_TRUE(log.ContainsError("https://example.com"));
}

TEST_F(ApplicationServices, QuitIsAFlagTheMainLoopReadsAndClears) {
  EXPECT_FALSE(Application::quitRequested());
  // Quit only raises the flag and returns; the flag stays up until ClearQuitRequest, so the loop
  // decides when to leave.
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  Application::ClearQuitRequest();
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(ApplicationServices, OnlyPhonesAreMobile) {
  const std::pair<RuntimePlatform, bool> cases[] = {
      {RuntimePlatform::LinuxPlayer, false}, {RuntimePlatform::WindowsPlayer, false},
      {RuntimePlatform::OSXPlayer, false},   {RuntimePlatform::Android, true},
      {RuntimePlatform::IPhonePlayer, true},
  };
  for (const auto& [platform, mobile] : cases) {
    SCOPED_TRACE(static_cast<int>(platform));
    Application::SetPlatform(platform);
    EXPECT_EQ(Application::platform(), platform);
    EXPECT_EQ(Application::isMobilePlatform(), mobile);
  }
}

TEST_F(ApplicationServices, ResetSettingsRestoresEveryDefault) {
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

  // Each value differs from its default, so a setting that the reset forgets would show up below.
  Application::SetTargetFrameRate(30);
  Application::SetPlatform(RuntimePlatform::Android);
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  Application::Quit();
  EXPECT_EQ(Application::targetFrameRate(), 30);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);

  Application::ResetSettings();
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_FALSE(Application::quitRequested());
  // The recording launcher is gone too: opening now goes to the system opener, not to the test.
  FakeOpenerFolder folder;
  // An empty folder as the whole PATH keeps the real opener from starting a browser during the
  // test. The result of OpenURL is ignored, as only the untouched list matters here.
  folder.UseAsWholePath();
  Application::OpenURL("https://example.com");
  EXPECT_TRUE(launched.empty());
}

TEST(ApplicationVersion, IsAThreePartVersionNumber) {
  // regex_match must cover the whole text, so "1.2" and "1.2.3-beta" both fail.
  EXPECT_TRUE(std::regex_match(std::string(Application::version()), std::regex(R"(\d+\.\d+\.\d+)")))
      << Application::version();
}

}  // namespace
