// A child program for the save trials: saves progress the way the game's garage will, in a loop,
// until it is killed. Each round adds 10 coins and buys the next vehicle ("Vehicle<N>" = 1, N from
// 1), saves, and once the save has returned prints "saved N" on stdout, so the parent knows which
// values must survive a kill. A save the disk refuses prints "refused N" and the loop goes on.
//   save_loop DATA_DIR [ROUNDS]   (0 or none: until killed)
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const long rounds = argc > 2 ? std::atol(argv[2]) : 0;
  auto store = KeyValueStore::Open(argv[1]);
  if (!store) return 3;
  // Carry on from what an earlier, killed run saved.
  int round = store->GetInt("coins") / 10;
  while (rounds == 0 || round < rounds) {
    ++round;
    store->SetInt("coins", round * 10);
    store->SetInt("Vehicle" + std::to_string(round), 1);
    const std::string line = (store->Save() ? "saved " : "refused ") + std::to_string(round) + "\n";
    // Unbuffered, so what the parent reads is exactly what had happened when the kill came.
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 4;
  }
  return 0;
}
