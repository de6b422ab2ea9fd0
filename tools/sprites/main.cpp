// sprites OUTPUT_DIR: paints every picture the build makes into OUTPUT_DIR (content paths below
// sprites/), and an index (index.txt: one "path width height" line per picture). The build runs
// it; the pictures are the same on every run.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sprites/pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sprites OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  std::ofstream index(folder / "index.txt");
  for (const Sprites::Picture& picture : Sprites::AllPictures()) {
    const std::filesystem::path file = folder / picture.path;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      std::fprintf(stderr, "sprites: cannot make %s: %s\n", file.parent_path().c_str(), ec.message().c_str());
      return 1;
    }
    const Sprites::Canvas canvas = picture.paint();
    if (const std::string error = canvas.WritePng(file.string()); !error.empty()) {
      std::fprintf(stderr, "sprites: cannot write %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
    index << picture.path << ' ' << canvas.width() << ' ' << canvas.height() << '\n';
  }
  if (!index) {
    std::fprintf(stderr, "sprites: cannot write %s\n", (folder / "index.txt").c_str());
    return 1;
  }
  return 0;
}
