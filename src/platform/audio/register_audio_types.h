#pragma once
/// Registers the audio components (AudioSource, AudioListener) and the sound clip loader.
/// Safe to call more than once.
void RegisterAudioTypes();
