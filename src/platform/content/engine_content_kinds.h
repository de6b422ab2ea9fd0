#pragma once
// The content kinds the engine itself reads: prefabs, scenes, input scripts and text files.

/// Adds them to ContentKinds and reserves prefabs/ and scenes/ for them (done once by RegisterEngineTypes).
void AddEngineContentKinds();
