// A shared library with thread storage of its own, as graphics drivers and OpenAL have: each
// thread's block is allocated on the thread's first use, through __tls_get_addr.

thread_local char storage[8];

extern "C" char* TouchThreadStorage() {
  storage[0] = 1;
  return storage;
}
