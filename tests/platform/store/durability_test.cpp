// What a save promises when things go wrong: a saved value survives the game being killed at
// any moment, and a save the disk refuses is reported while the values stay in memory.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "temp_folder.h"

namespace {

// The child: save a rising counter forever, telling the parent each value once it is saved.
[[noreturn]] void SaveCounterForever(const std::filesystem::path& folder, int reportFd) {
  Debug::SetConsoleOutput(false);
  auto store = KeyValueStore::Open(folder);
  if (!store) _exit(2);
  for (int i = 1;; ++i) {
    store->SetInt("coins", i);
    if (!store->Save()) _exit(3);
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  }
}

// Reads one report, waiting at most `timeoutMs` (-1: no limit); nullopt on timeout or once the pipe is closed.
std::optional<int> ReadReport(int fd, int timeoutMs) {
  pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return std::nullopt;
  // Each report is written whole and is smaller than the pipe's atomic size, so a read never splits one.
  int value = 0;
  if (read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return std::nullopt;
  return value;
}

// Kills and reaps the child however the round ends, so a failed check never leaves it running.
class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  ~ChildProcess() {
    if (pid_ > 0) Kill();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// Returns the wait status of the killed child.
  int Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

TEST(StoreDurability, ASavedValueSurvivesTheGameBeingKilledAtAnyMoment) {
  std::random_device seedSource;
  const unsigned seed = seedSource();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);

  TempFolder folder;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipeFds[0]);
      SaveCounterForever(folder.path(), pipeFds[1]);
    }
    close(pipeFds[1]);
    ChildProcess child(pid);

    // Wait for the first save, then kill the child somewhere in the saves that follow.
    std::optional<int> report = ReadReport(pipeFds[0], 20000);
    ASSERT_TRUE(report.has_value()) << "the child never reported a save";
    int lastSaved = *report;
    const auto killAt = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random));
    while (std::chrono::steady_clock::now() < killAt) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
      if ((report = ReadReport(pipeFds[0], static_cast<int>(left.count())))) lastSaved = *report;
    }
    const int status = child.Kill();
    while ((report = ReadReport(pipeFds[0], -1))) lastSaved = *report;
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    auto store = KeyValueStore::Open(folder.path());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->quarantined().has_value());
    // The child may have saved one more value than it managed to report, never fewer.
    const int stored = store->GetInt("coins", -1);
    EXPECT_GE(stored, lastSaved);
    EXPECT_LE(stored, lastSaved + 1);
  }
}

// Lowers the largest file size this process may write, as a full disk would; restores it on exit.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

TEST(StoreDurability, ASaveTheDiskRefusesIsReportedAndTheValuesStayInMemory) {
  TempFolder folder;
  auto store = KeyValueStore::Open(folder.path());
  ASSERT_NE(store, nullptr);
  store->SetInt("coins", 1);
  ASSERT_TRUE(store->Save());

  store->SetInt("coins", 2);
  store->SetInt("gems", 3);
  LogCapture log;
  {
    FileSizeLimit full(1);
    EXPECT_FALSE(store->Save());
  }
  EXPECT_TRUE(log.ContainsError(store->file().string()));
  EXPECT_EQ(store->GetInt("coins"), 2);
  EXPECT_EQ(store->GetInt("gems"), 3);

  // Once there is room again, the next save writes what the refused one could not.
  ASSERT_TRUE(store->Save());
  store.reset();
  auto reopened = KeyValueStore::Open(folder.path());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("coins"), 2);
  EXPECT_EQ(reopened->GetInt("gems"), 3);
}

}  // namespace
