// Reading a file's text and parsing it as JSON, for every reader of the game's files. The limits
// are checked here once: the size before a byte is read, the nesting depth and the range of numbers
// after parsing, each reported with the JSON pointer of the value that broke it.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/content/json.h"

namespace {

// Line and column (both from 1) of a byte offset, for syntax errors.
std::string LineAndColumn(std::string_view text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The part of a parse error after nlohmann's "[json.exception...] parse error at ...: " prefix.
std::string ParseReason(const std::string& what) {
  const std::size_t start = what.find("parse error");
  const std::size_t colon = what.find(": ", start == std::string::npos ? 0 : start);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// One open array or object while the text is walked, and where in it the walk is.
struct OpenValue {
  bool isArray = false;
  std::size_t index = 0;  // arrays: of the element being read
  std::string key;        // objects: of the member being read
  bool expectKey = true;  // objects: the next string is a key
};

std::string PointerOf(const std::vector<OpenValue>& open) {
  std::string pointer;
  for (const OpenValue& value : open)
    pointer = value.isArray ? JsonPointerJoin(pointer, value.index) : JsonPointerJoin(pointer, value.key);
  return pointer;
}

struct Breach {
  std::string pointer;
  std::string message;
};

// The first value of well-formed JSON text nested deeper than kMaxJsonDepth or written as a number
// no double holds, walking the text rather than the parsed document so that neither the walk nor
// the report can go deep. Escapes in keys other than \" \\ \/ are kept as written.
std::optional<Breach> FindBreach(std::string_view text) {
  std::vector<OpenValue> open;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      std::string value;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
          ++i;
          if (text[i] != '"' && text[i] != '\\' && text[i] != '/') value += '\\';
        }
        value += text[i];
      }
      ++i;
      if (!open.empty() && !open.back().isArray && open.back().expectKey) {
        open.back().key = std::move(value);
        open.back().expectKey = false;
      }
    } else if (c == '[' || c == '{') {
      if (open.size() == kMaxJsonDepth)
        return Breach{PointerOf(open), "nested deeper than " + std::to_string(kMaxJsonDepth) +
                                           " arrays and objects (the most a file may hold)"};
      open.emplace_back().isArray = c == '[';
      ++i;
    } else if (c == ']' || c == '}') {
      if (!open.empty()) open.pop_back();
      ++i;
    } else if (c == ',') {
      if (!open.empty() && open.back().isArray) ++open.back().index;
      else if (!open.empty()) open.back().expectKey = true;
      ++i;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      while (end < text.size() && text[end] != '\0' && std::strchr("0123456789+-.eE", text[end])) ++end;
      const std::string number(text.substr(i, end - i));
      if (!std::isfinite(std::strtod(number.c_str(), nullptr)))
        return Breach{PointerOf(open), "the number " + number + " is beyond the range of a double (about 1.8e308)"};
      i = end;
    } else {
      ++i;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadFileText(const std::filesystem::path& file, const std::string& name, LoadErrors& errors) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) {
    const bool absent = !ec || ec == std::errc::no_such_file_or_directory;
    errors.Add(name, "", absent ? "no such file" : "cannot read the file: " + ec.message());
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    errors.Add(name, "", "not a file");
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxFileBytes) {
    errors.Add(name, "", "the file has " + std::to_string(size) + " bytes, more than the " +
                             std::to_string(kMaxFileBytes) + " a file may have; it was not read");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.Add(name, "", std::string("cannot read the file: ") + std::strerror(errno));
    return std::nullopt;
  }
  // Read in pieces up to the limit, so a file that grows after the size check is still refused.
  std::string text;
  char piece[1 << 16];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    text.append(piece, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
      errors.Add(name, "", "the file has more than the " + std::to_string(kMaxFileBytes) + " bytes a file may have");
      return std::nullopt;
    }
  }
  if (in.bad()) {
    errors.Add(name, "", "cannot read the file");
    return std::nullopt;
  }
  return text;
}

std::optional<Json> ParseJson(std::string_view text, const std::string& name, LoadErrors& errors) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    errors.Add(name, "", "the file is empty (expected a JSON document)");
    return std::nullopt;
  }
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // nlohmann reports the byte after the offending one; point at the offending one.
    const std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
    errors.Add(name, "", "malformed JSON at " + LineAndColumn(text, byte) + ": " + ParseReason(e.what()));
    return std::nullopt;
  } catch (const Json::exception& e) {
    // A number too large for a double: the walk below names where it is.
    if (std::optional<Breach> breach = FindBreach(text)) errors.Add(name, breach->pointer, breach->message);
    else errors.Add(name, "", std::string("cannot read the JSON: ") + e.what());
    return std::nullopt;
  }
  if (std::optional<Breach> breach = FindBreach(text)) {
    errors.Add(name, breach->pointer, breach->message);
    return std::nullopt;
  }
  return document;
}
