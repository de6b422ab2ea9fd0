// Runs a program with a folder on a nearly full disk: the folder's files are moved onto a small
// tmpfs mounted over it (in a mount namespace of this process only, so nothing else sees it),
// the rest of the tmpfs is filled, and after the program ends the files are copied back to the
// real folder for the caller to inspect. Where this machine lets us make no mount namespace (no
// user namespaces and not root), the disk is stood in for by a file-size limit: no file in the
// folder may grow past the largest one there plus FREE_BYTES, and writes past it fail as they
// would on a full disk (SMALL_DISK_FILE_LIMIT=1 asks for this way everywhere). Exits with the
// program's status.
//   small_disk FOLDER BYTES FREE_BYTES -- PROGRAM ARGS...
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {


bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out);
}

// A namespace of our own where mounts are private: as root directly, else as a user namespace.
bool EnterMountNamespace() {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (uid != 0 || unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteFile("/proc/self/setgroups", "deny");
    if (!WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return false;
  }
  return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

std::map<std::string, std::string> ReadFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

int RunAndWait(char** argv) {
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The fallback: a limit on the size of every file the program writes. A write past it fails
// with EFBIG (the signal it would raise is ignored, and stays ignored across exec).
int RunWithFileLimit(const std::map<std::string, std::string>& files, long freeBytes, char** argv) {
  std::size_t largest = 0;
  for (const auto& [name, text] : files) largest = std::max(largest, text.size());
  const rlim_t limit = static_cast<rlim_t>(largest) + static_cast<rlim_t>(freeBytes);
  std::fprintf(stderr, "small_disk: no mount namespace here; every file is limited to %lu bytes instead\n",
               static_cast<unsigned long>(limit));
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit cap{limit, limit};
  if (setrlimit(RLIMIT_FSIZE, &cap) != 0) {
    std::perror("small_disk: setrlimit");
    return 2;
  }
  return RunAndWait(argv);
}

void WriteFiles(const fs::path& folder, const std::map<std::string, std::string>& files) {
  for (const auto& [name, text] : files) std::ofstream(folder / name, std::ios::binary) << text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
    std::fprintf(stderr, "usage: small_disk FOLDER BYTES FREE_BYTES -- PROGRAM ARGS...\n");
    return 2;
  }
  const fs::path folder = fs::absolute(argv[1]);
  const long bytes = std::atol(argv[2]);
  const long freeBytes = std::atol(argv[3]);
  const std::map<std::string, std::string> before = ReadFiles(folder);
  const bool fileLimitAsked = std::getenv("SMALL_DISK_FILE_LIMIT") != nullptr;
  const std::string options = "size=" + std::to_string(bytes);
  if (fileLimitAsked || !EnterMountNamespace() || mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
    return RunWithFileLimit(before, freeBytes, argv + 5);
  WriteFiles(folder, before);
  // Fill all but FREE_BYTES, a page at a time.
  {
    std::FILE* filler = std::fopen((folder / ".filler").c_str(), "wb");
    const std::string page(4096, 'x');
    while (filler && std::fwrite(page.data(), 1, page.size(), filler) == page.size() && std::fflush(filler) == 0) {
    }
    if (filler) std::fclose(filler);
    fs::resize_file(folder / ".filler", std::max<std::uintmax_t>(0, fs::file_size(folder / ".filler") - freeBytes));
  }
  const int status = RunAndWait(argv + 5);
  fs::remove(folder / ".filler");
  const std::map<std::string, std::string> after = ReadFiles(folder);
  umount(folder.c_str());
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
  WriteFiles(folder, after);
  return status;
}
