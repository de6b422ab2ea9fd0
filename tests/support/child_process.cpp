#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Ours, less every variable that is changed, plus those that are set.
std::vector<std::string> ChildEnvironment(const EnvironmentChanges& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!changes.contains(entry.substr(0, entry.find('=')))) env.push_back(entry);
  }
  for (const auto& [name, value] : changes)
    if (value) env.push_back(name + "=" + *value);
  return env;
}

std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Our own notes go on a line of their own after whatever the child wrote.
void Note(ProcessResult& result, const std::string& line) {
  if (!result.err.empty() && result.err.back() != '\n') result.err += '\n';
  result.err += "[child process] " + line + "\n";
}

class Pipes {
 public:
  ~Pipes() {
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  // Close-on-exec, so no other child inherits them; the spawn's dup2 clears it on the child's copies.
  bool Open() { return pipe2(&fds_[0], O_CLOEXEC) == 0 && pipe2(&fds_[2], O_CLOEXEC) == 0; }
  int outWrite() const { return fds_[1]; }
  int errWrite() const { return fds_[3]; }
  // After the spawn only the child writes; our ends must go for its exit to end the reads.
  void CloseWriteEnds() {
    Close(fds_[1]);
    Close(fds_[3]);
  }
  // The read ends are handed to the wait loop, which closes them at end of output.
  std::array<int, 2> ReleaseReadEnds() {
    const std::array<int, 2> ends{fds_[0], fds_[2]};
    fds_[0] = fds_[2] = -1;
    return ends;
  }

 private:
  static void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  std::array<int, 4> fds_{-1, -1, -1, -1};
};

int Spawn(const std::vector<std::string>& argv, const EnvironmentChanges& changes, const Pipes& pipes, pid_t& pid) {
  std::vector<std::string> args = argv;
  std::vector<std::string> env = ChildEnvironment(changes);
  std::vector<char*> argp = NullTerminated(args);
  std::vector<char*> envp = NullTerminated(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A child that reads its input sees the end of it at once instead of waiting on the terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipes.outWrite(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipes.errWrite(), STDERR_FILENO);
  const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned;
}

enum class Ending { Reaped, TimedOut, Failed };

// Reads both pipes as output arrives (a child blocked on a full stderr while we wait on its
// stdout would never end) until both close and the child is reaped, or the time is up.
// Unless it reports Reaped, the child is still to be killed.
Ending Collect(pid_t pid, std::array<int, 2> ends, Clock::time_point deadline, ProcessResult& result, int& status) {
  std::array<pollfd, 2> fds{pollfd{ends[0], POLLIN, 0}, pollfd{ends[1], POLLIN, 0}};
  std::array<std::string*, 2> sinks{&result.out, &result.err};
  int open = 2;
  const auto closeAll = [&] {
    for (pollfd& f : fds)
      if (f.fd >= 0) close(f.fd);
  };
  while (true) {
    // Once the output has ended the child may still run (it may have closed its pipes), so keep
    // the clock on it instead of blocking in waitpid.
    if (open == 0) {
      const pid_t reaped = waitpid(pid, &status, WNOHANG);
      if (reaped == pid) return Ending::Reaped;
      if (reaped < 0 && errno != EINTR) {
        Note(result, std::string("cannot wait for the child: ") + std::strerror(errno));
        return Ending::Failed;
      }
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      closeAll();
      return Ending::TimedOut;
    }
    // With no pipe left open, poll only sleeps a little between looks at the child.
    const int wait = static_cast<int>(open > 0 ? left : std::min<long long>(left, 10));
    if (poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) {
      Note(result, std::string("cannot read the child's output: ") + std::strerror(errno));
      closeAll();
      return Ending::Failed;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
        continue;
      }
      sinks[i]->append(buffer, static_cast<std::size_t>(n));
    }
  }
}

// Blocks until the (killed) child is gone; false when it cannot be waited for.
bool Reap(pid_t pid, int& status) {
  while (true) {
    if (waitpid(pid, &status, 0) == pid) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

std::string GameBinary() { return TRANSFORMER_BINARY; }

ProcessResult RunProcess(const std::vector<std::string>& argv, const EnvironmentChanges& environment,
                         std::chrono::milliseconds timeLimit) {
  ProcessResult result;
  if (argv.empty()) {
    Note(result, "no program to run");
    return result;
  }
  Pipes pipes;
  if (!pipes.Open()) {
    Note(result, std::string("cannot make pipes for ") + argv[0] + ": " + std::strerror(errno));
    return result;
  }
  const Clock::time_point deadline = Clock::now() + timeLimit;
  pid_t pid = 0;
  const int spawned = Spawn(argv, environment, pipes, pid);
  pipes.CloseWriteEnds();
  if (spawned != 0) {
    Note(result, "cannot start " + argv[0] + ": " + std::strerror(spawned));
    return result;
  }

  int status = 0;
  const Ending ending = Collect(pid, pipes.ReleaseReadEnds(), deadline, result, status);
  if (ending != Ending::Reaped) {
    result.timedOut = ending == Ending::TimedOut;
    kill(pid, SIGKILL);
    if (result.timedOut)
      Note(result, argv[0] + " did not end within " + std::to_string(timeLimit.count()) + " ms and was killed");
    if (!Reap(pid, status)) return result;
  }
  // One that ended by itself just after the limit still counts as timed out, with no exit code.
  if (WIFEXITED(status)) {
    if (!result.timedOut) result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
    if (!result.timedOut) Note(result, argv[0] + " was ended by signal " + std::to_string(result.signal) + " (" +
                                           strsignal(result.signal) + ")");
  }
  return result;
}
