#include "platform/render/sanitizer_support.h"

#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace {

// Every library loaded so far stays: a library unloaded at exit leaves the leak checker's thread
// scan reading its freed thread-local storage, and its frames without names.
int Pin(dl_phdr_info* info, std::size_t, void*) {
  const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
  if (!name.empty()) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

}  // namespace

void KeepGraphicsDriverLoaded() { dl_iterate_phdr(Pin, nullptr); }

#else

void KeepGraphicsDriverLoaded() {}

#endif
