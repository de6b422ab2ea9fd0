#pragma once
// Registers the world props and scene utilities: VolumtericLightMesh, Rotate, CombineChildren,
// RandomPosition and the SeparatorAttribute record. Safe to call more than once.

void RegisterPropsTypes();
