#include "xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

XvfbDisplay& XvfbDisplay::Shared() {
  static XvfbDisplay display;
  return display;
}

XvfbDisplay::XvfbDisplay() {
  int ready[2];
  if (pipe(ready) != 0) {
    error_ = "cannot make a pipe for Xvfb";
    return;
  }
  // -displayfd: Xvfb picks a free display number and writes it to this descriptor once it accepts clients.
  const std::string fd = std::to_string(ready[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A child of our own (not posix_spawn) so it can be told to end with this process, even when a
  // crashing test never reaches the destructor. Only exec-safe calls between fork and exec.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    close(ready[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    execvp("Xvfb", argv.data());
    _exit(127);
  }
  close(ready[1]);
  if (pid < 0) {
    close(ready[0]);
    error_ = "Xvfb cannot be started (fork failed)";
    return;
  }
  pid_ = pid;

  std::string number;
  bool closed = false;  // Xvfb closed the pipe (it ended) instead of going quiet
  pollfd wait{ready[0], POLLIN, 0};
  while (poll(&wait, 1, 20000) > 0) {
    char c = 0;
    if (read(ready[0], &c, 1) != 1) {
      closed = true;
      break;
    }
    if (c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (number.empty()) {
    if (!closed) {
      error_ = "Xvfb did not name a display within 20 seconds";
      return;  // the destructor ends it
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    error_ = WIFEXITED(status) && WEXITSTATUS(status) == 127
                 ? "Xvfb cannot be started: it is not installed (scripts/bootstrap installs the xvfb package)"
                 : "Xvfb ended before naming a display (status " + std::to_string(status) + ")";
    return;
  }
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}
