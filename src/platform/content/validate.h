#pragma once
// Loads every content file of a known kind without running anything, and reports every error
// found: the layers, every scene of the build list (in build order), then every other file of the
// content folder and of the generated content folder (see content_kinds.h for how a file's kind
// is known). A file of no known kind in a folder reserved for some kinds is an error, and any
// other JSON file must at least parse.

#include "platform/content/load_error.h"

/// Every error of the current content folder, each once, "file:pointer: message" style.
LoadErrors ValidateContent();
