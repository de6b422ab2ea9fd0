#pragma once
// The --validate-content step that measures every text of every scene of the content folder
// (scenes/ and below, the build list's and the test scenes alike) against its box at the
// reference resolution, with the game's font, and the lines the front end shows later.

#include "platform/content/load_error.h"

/// One error per text that runs out of its box, named by scene file and object path.
LoadErrors CheckSceneTextsFit();
