#pragma once
// An engine set up to load the game's own content folder (the source tree's, so tests see the
// files as they are in the checkout). TRANSFORMER_SOURCE_CONTENT comes from the test targets.

#include "platform/app/engine.h"

inline EngineConfig GameContentConfig() {
  EngineConfig config;
  config.contentDir = TRANSFORMER_SOURCE_CONTENT;
  return config;
}
