/*
 * Holds the process-wide application settings and opens web and store addresses in an external
 * program. The settings live in one object behind State(), which the accessors read and write;
 * they are stored values, not detected from the system. OpenURL checks the address first, then
 * passes it to the current launcher, which is SpawnDetached unless another was set. Quit only
 * records a request that other code has to poll.
 */
#include "platform/app/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/log.h"

extern char** environ;

namespace {

constexpr int kDefaultFrameRate = 60;
constexpr std::string_view kOpenableSchemes[] = {"http://", "https://", "market://"};

#ifdef TRANSFORMER_VERSION
constexpr std::string_view kVersion = TRANSFORMER_VERSION;
#else
constexpr std::string_view kVersion = "0.1.0";
#endif

// Starts the opener without a shell and reaps it on a waiter thread, so the game never blocks
// on the browser and leaves no zombie behind.
bool SpawnDetached(const std::vector<std::string>& argv) {
  std::vector<char*> arguments;
  // The cast only satisfies the C signature. The pointers refer into argv, which must stay
  // unchanged until the spawn call returns.
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error number itself, so errno is not consulted.
  const int error = posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ);
  if (error != 0) {
    Debug::LogError("OpenURL: could not start " + argv[0] + ": " + std::generic_category().message(error));
    return false;
  }
  // The pid is captured by value because this function returns before the child ends. The exit
  // status is dropped, so a true result means the opener started, not that it succeeded.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; otherwise the child would stay
    // unreaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

// The mutex guards the launcher, since a std::function cannot be swapped atomically; the other
// settings are independent atomics.
struct Settings {
  std::mutex mutex;
  Application::UrlLauncher launcher = SpawnDetached;
  std::atomic<bool> quitRequested = false;
  std::atomic<int> targetFrameRate = kDefaultFrameRate;
  std::atomic<RuntimePlatform> platform = RuntimePlatform::LinuxPlayer;
  std::atomic<NetworkReachability> reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

Settings& State() {
  // Built on first use, which C++ makes thread-safe, so it also works during static initialisation
  // elsewhere.
  static Settings settings;
  return settings;
}

// Unlike std::tolower this does not depend on the locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
  }
  return true;
}

// Why an address is refused, or nullopt when it may be opened.
std::optional<std::string_view> RefusalReason(std::string_view url) {
  if (url.empty()) return "the address is empty";
  for (const char c : url) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return "the address contains a space or a control character";
  }
  for (std::string_view scheme : kOpenableSchemes) {
    if (StartsWithIgnoringCase(url, scheme)) {
      if (url.size() == scheme.size()) return "nothing follows the scheme";
      return std::nullopt;
    }
  }
  return "only http://, https:// and market:// addresses can be opened";
}

// The address as it can be shown on one log line: control characters written as \n, \t or \xNN.
std::string Printable(std::string_view url) {
  std::string text;
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\t') {
      text += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      // The escape takes four characters plus the terminator, which fits the eight bytes.
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      text += escaped;
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace

namespace Application {

bool IsOpenableURL(std::string_view url) { return !RefusalReason(url).has_value(); }

bool OpenURL(std::string_view url) {
  if (const auto reason = RefusalReason(url)) {
    Debug::LogError("OpenURL refused \"" + Printable(url) + "\": " + std::string(*reason));
    return false;
  }
  UrlLauncher launcher;
  {
    std::lock_guard lock(State().mutex);
    // The launcher is copied under the lock and called after it is released, so a slow launcher
    // holds nobody up and one that calls SetUrlLauncher does not deadlock.
    launcher = State().launcher;
  }
  // The address travels as one argument of its own, so no shell interprets characters such as & or
  // ; in it.
  if (!launcher({"xdg-open", std::string(url)})) {
    Debug::LogError("OpenURL could not open \"" + Printable(url) + "\"");
    return false;
  }
  return true;
}

// An empty launcher puts the default one back.
void SetUrlLauncher(UrlLauncher launcher) {
  std::lock_guard lock(State().mutex);
  State().launcher = launcher ? std::move(launcher) : UrlLauncher(SpawnDetached);
}

void Quit() { State().quitRequested = true; }
bool quitRequested() { return State().quitRequested; }
void ClearQuitRequest() { State().quitRequested = false; }

int targetFrameRate() { return State().targetFrameRate; }
void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

RuntimePlatform platform() { return State().platform; }
void SetPlatform(RuntimePlatform platform) { State().platform = platform; }
bool isMobilePlatform() {
  // Read once, so both comparisons see the same value even if another thread changes the platform.
  const RuntimePlatform current = platform();
  return current == RuntimePlatform::Android || current == RuntimePlatform::IPhonePlayer;
}

NetworkReachability internetReachability() { return State().reachability; }
void SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

std::string_view version() { return kVersion; }

// Repeats the initial values of Settings, so a default changed there must be changed here too. The
// settings are reset one by one, and another thread may see a mix of old and new.
void ResetSettings() {
  SetUrlLauncher(nullptr);
  ClearQuitRequest();
  SetTargetFrameRate(kDefaultFrameRate);
  SetPlatform(RuntimePlatform::LinuxPlayer);
  SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace Application
