// Linked into every program of ours in sanitizer builds: the settings the sanitizer runtime reads
// before main. A setting in ASAN_OPTIONS or LSAN_OPTIONS still overrides these.

extern "C" {

// The runtime's tracking of thread storage that shared libraries allocate on first use (OpenGL
// drivers, OpenAL) takes, with this glibc, some of those blocks for an older glibc's layout by
// the chance of where malloc put them, and the leak checker then reads a bogus range and dies at
// exit ("Tracer caught signal 11"), failing a test that passed. Off: such blocks are not scanned
// for pointers, which the suppressions below and our own code (no thread storage in a shared
// library) do not need.
const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// The system's graphics libraries keep a few allocations for the life of the process (one per
// OpenGL context in Mesa's GLX driver, one in D-Bus under SDL).
const char* __lsan_default_suppressions() {
  return "leak:_dri.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libdbus-1.so\n";
}

}
