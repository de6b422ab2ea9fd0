#pragma once
// A text file from the content folder (dialogue, credits, any data read as plain text).

#include <string>

class TextAsset {
 public:
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

/// Registers the loader that reads any content file as text (done by RegisterEngineTypes).
void RegisterTextAssetLoader();
