#include "platform/content/load_error.h"

#include <set>
#include <string_view>
#include <tuple>

std::string LoadError::ToString() const { return file + ":" + pointer + ": " + message; }

void LoadErrors::Add(std::string file, std::string pointer, std::string message) {
  errors_.push_back({std::move(file), std::move(pointer), std::move(message)});
}

void LoadErrors::Append(const LoadErrors& other) {
  errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
}

LoadErrors LoadErrors::Distinct() const {
  std::set<std::tuple<std::string_view, std::string_view, std::string_view>> seen;
  LoadErrors unique;
  for (const LoadError& e : errors_)
    if (seen.emplace(e.file, e.pointer, e.message).second) unique.Add(e);
  return unique;
}

std::string LoadErrors::ToString() const {
  std::string out;
  for (const LoadError& e : errors_) {
    if (!out.empty()) out += '\n';
    out += e.ToString();
  }
  return out;
}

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
