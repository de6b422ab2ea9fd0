#pragma once
// Registers every UI component type, the UI enums and the sprite and font loaders.

void RegisterUiTypes();
