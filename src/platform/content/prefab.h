#pragma once
// A prefab: an object tree described by a file in content/prefabs/, instantiated as many times as
// the game wants (Instantiate) or placed in scenes ("prefab": "prefabs/x.json" with overrides).

#include <memory>
#include <string>

#include "platform/content/asset.h"
#include "platform/content/json.h"

class Prefab {
 public:
  Prefab(std::string path, Json document) : path_(std::move(path)), document_(std::move(document)) {}
  /// Content path ("prefabs/patrol_robot.json").
  const std::string& path() const { return path_; }
  /// The parsed file: {"objects": [one root object]} or a single root object.
  const Json& document() const { return document_; }

 private:
  std::string path_;
  Json document_;
};

/// Registers the prefab asset loader (done by RegisterEngineTypes).
void RegisterPrefabLoader();
