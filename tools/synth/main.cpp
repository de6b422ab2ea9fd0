// synth OUTPUT_DIR: writes every sound of the game as a WAV file into OUTPUT_DIR, and an index
// (index.txt: one "name seconds" line per sound). The build runs it; the files are the same
// on every run.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/math/random.h"
#include "synth/clips.h"
#include "synth/wav_file.h"

namespace {

// FNV-1a: a seed per sound name that every compiler computes alike.
std::uint64_t SeedOf(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: synth OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "synth: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }

  std::ofstream index(folder / "index.txt");
  for (const Synth::Recipe& recipe : Synth::AllRecipes()) {
    // Each sound has its own noise, whatever order they are made in.
    Random::InitState(SeedOf(recipe.name));
    const Synth::Signal signal = recipe.make();
    const std::filesystem::path file = folder / (std::string(recipe.name) + ".wav");
    if (const std::string error = Synth::WriteWav(file, signal); !error.empty()) {
      std::fprintf(stderr, "synth: cannot write %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
    index << recipe.name << ' ' << static_cast<double>(signal.size()) / Synth::kRate << '\n';
  }
  if (!index) {
    std::fprintf(stderr, "synth: cannot write the index in %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
