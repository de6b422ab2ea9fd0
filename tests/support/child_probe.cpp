// A child for the tests of RunProcess: does the steps on its command line in order.
//   --out N / --err N   write N bytes of the alphabet, repeated, to stdout / stderr
//   --env NAME          print "NAME=value" or "NAME unset" on stdout
//   --close             close stdout and stderr
//   --sleep S           sleep S seconds
//   --exit CODE         end with CODE (0 when no step ends it)

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Alphabet(std::size_t bytes) {
  std::string text(bytes, ' ');
  for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string step = argv[i];
    if (step == "--close") {
      close(STDOUT_FILENO);
      close(STDERR_FILENO);
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "child_probe: %s needs a value\n", step.c_str());
      return 2;
    }
    const char* value = argv[++i];
    if (step == "--out" || step == "--err") {
      if (!WriteAll(step == "--out" ? STDOUT_FILENO : STDERR_FILENO, Alphabet(std::strtoull(value, nullptr, 10))))
        return 3;
    } else if (step == "--env") {
      const char* set = std::getenv(value);
      if (!WriteAll(STDOUT_FILENO, std::string(value) + (set ? std::string("=") + set : " unset") + "\n")) return 3;
    } else if (step == "--sleep") {
      sleep(static_cast<unsigned>(std::atoi(value)));
    } else if (step == "--exit") {
      return std::atoi(value);
    } else {
      std::fprintf(stderr, "child_probe: unknown step %s\n", step.c_str());
      return 2;
    }
  }
  return 0;
}
