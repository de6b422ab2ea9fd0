#pragma once
/// Registers the effect and scene-drawing components (ParticleSystem, LineRenderer, Light,
/// MeshFilter, MeshRenderer, Camera), their records and enums, and the loaders of material,
/// mesh and render texture files. Safe to call more than once.
void RegisterEffectsTypes();
