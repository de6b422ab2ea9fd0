// Loads the thread-storage library, has a few threads use its storage and keeps them alive, then
// ends: the leak checker scans those threads at exit. Exit status 0 when it ended cleanly.

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

using TouchFunction = char* (*)();
TouchFunction touch = nullptr;
std::atomic<int> started{0};

void* UseStorageAndWait(void*) {
  touch();
  ++started;
  pause();
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: thread_storage_probe LIBRARY\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW);
  if (!library) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 2;
  }
  touch = reinterpret_cast<TouchFunction>(dlsym(library, "TouchThreadStorage"));
  if (!touch) {
    std::fprintf(stderr, "%s has no TouchThreadStorage\n", argv[1]);
    return 2;
  }
  touch();
  constexpr int kThreads = 4;
  for (int i = 0; i < kThreads; ++i) {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, UseStorageAndWait, nullptr) != 0) return 2;
    pthread_detach(thread);
  }
  while (started < kThreads) usleep(1000);
  return 0;
}
