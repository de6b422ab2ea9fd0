#pragma once
// What every fuzz target shares: a private copy of the game's content folder (so prefabs, clips
// and layers that an input names are there, and nothing is written into the source tree), the
// game's types registered, and the debug log kept off the terminal.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

/// Sets everything up on the first call; later calls return the same folder. The copy is removed
/// when the process ends.
const std::filesystem::path& FuzzContentRoot();

/// Replaces a file under the content copy (or anywhere, for an absolute path) with the input's bytes.
void WriteFuzzFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);
