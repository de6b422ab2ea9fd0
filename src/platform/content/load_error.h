#pragma once
// Errors found while reading content files. Each names the file, the JSON pointer of the
// offending value and what was expected, so a level designer can go straight to it:
//   content/scenes/GamePlay.json:/objects/3/components/0/Levels/1/time: expected a number, got "ten"

#include <string>
#include <vector>

struct LoadError {
  std::string file;     // path as given to the loader (relative to the content folder where possible)
  std::string pointer;  // JSON pointer, "" for the whole document
  std::string message;  // what was expected / what is wrong

  /// "file:pointer: message", or "file: message" for the whole document.
  std::string ToString() const;
};

/// The errors of one load. Empty means success. Only the first kMaxListed are kept and listed, so a
/// file of a million broken objects costs no more memory or output than a hundred; the rest are
/// counted.
class LoadErrors {
 public:
  static constexpr std::size_t kMaxListed = 100;

  void Add(std::string file, std::string pointer, std::string message);
  void Add(LoadError error);
  void Append(const LoadErrors& other);
  /// These errors with repeats (same file, pointer and message) left out, first of each kept in order.
  LoadErrors Distinct() const;

  bool empty() const { return errors_.empty(); }
  /// Every error found, listed or not.
  std::size_t size() const { return errors_.size() + unlisted_; }
  /// The listed errors (at most kMaxListed).
  const std::vector<LoadError>& all() const { return errors_; }
  const LoadError& front() const { return errors_.front(); }
  /// Every listed error, one per line, then how many more were found when some were not listed.
  std::string ToString() const;

 private:
  std::vector<LoadError> errors_;
  std::size_t unlisted_ = 0;
};

/// Builds a JSON pointer one token at a time, escaping '~' and '/' as JSON pointers require.
std::string JsonPointerJoin(const std::string& parent, const std::string& token);
std::string JsonPointerJoin(const std::string& parent, std::size_t index);
