#include "platform/content/load_error.h"

std::string LoadError::ToString() const { return file + ":" + pointer + ": " + message; }

void LoadErrors::Add(std::string file, std::string pointer, std::string message) {
  errors_.push_back({std::move(file), std::move(pointer), std::move(message)});
}

void LoadErrors::Append(const LoadErrors& other) {
  errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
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
