#pragma once
// Writes a sound as a 16-bit PCM WAV file.

#include <filesystem>
#include <string>

#include "synth/signal.h"

namespace Synth {

/// Writes mono samples at kRate; returns "" or what went wrong.
std::string WriteWav(const std::filesystem::path& file, const Signal& signal);

}  // namespace Synth
