/*
 * Collects load errors up to a fixed number, counts the rest and formats them, with additions
 * passing through the one Add that enforces the limit.
 */
#include "platform/content/load_error.h"

#include <set>
#include <string_view>
#include <tuple>

std::string LoadError::ToString() const {
  return pointer.empty() ? file + ": " + message : file + ":" + pointer + ": " + message;
}

void LoadErrors::Add(std::string file, std::string pointer, std::string message) {
  Add(LoadError{std::move(file), std::move(pointer), std::move(message)});
}

void LoadErrors::Add(LoadError error) {
  if (errors_.size() < kMaxListed) errors_.push_back(std::move(error));
  else ++unlisted_;
}

// Listed errors that no longer fit are counted by Add: appending 70 to 60 keeps 100 and counts 30,
// plus those the other list had already left out.
void LoadErrors::Append(const LoadErrors& other) {
  for (const LoadError& e : other.errors_) Add(e);
  unlisted_ += other.unlisted_;
}

LoadErrors LoadErrors::Distinct() const {
  // The views point into errors_, which does not change while this set lives.
  std::set<std::tuple<std::string_view, std::string_view, std::string_view>> seen;
  LoadErrors unique;
  for (const LoadError& e : errors_)
    if (seen.emplace(e.file, e.pointer, e.message).second) unique.Add(e);
  unique.unlisted_ = unlisted_;  // not listed, so not known to be repeats
  return unique;
}

std::string LoadErrors::ToString() const {
  std::string out;
  for (const LoadError& e : errors_) {
    if (!out.empty()) out += '\n';
    out += e.ToString();
  }
  if (unlisted_ > 0)
    out += "\n... and " + std::to_string(unlisted_) + " more error(s), not listed (only the first " +
           std::to_string(kMaxListed) + " are)";
  return out;
}

// Escapes in one pass, so the '~' of an inserted "~1" is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string JsonPointerJoin(const std::string& parent, const std::string& token) {
  std::string escaped;
  escaped.reserve(token.size());
  for (char c : token) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return parent + "/" + escaped;
}

std::string JsonPointerJoin(const std::string& parent, std::size_t index) {
  return parent + "/" + std::to_string(index);
}
