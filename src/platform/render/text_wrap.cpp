#include "platform/render/text_wrap.h"

namespace {

constexpr std::string_view kSpaces = " \t";

void WrapParagraph(std::string_view paragraph, float width, const std::function<float(std::string_view)>& measure,
                   std::vector<std::string_view>& lines) {
  std::size_t lineStart = 0;
  std::size_t lineEnd = 0;  // after the last word placed on the line; lineStart while it has none
  for (std::size_t at = 0;;) {
    const std::size_t wordStart = paragraph.find_first_not_of(kSpaces, at);
    if (wordStart == std::string_view::npos) break;
    const std::size_t wordEnd = std::min(paragraph.find_first_of(kSpaces, wordStart), paragraph.size());
    // A line's first word stays on it whatever its width; a later one that does not fit starts the next.
    if (width > 0 && lineEnd > lineStart && measure(paragraph.substr(lineStart, wordEnd - lineStart)) > width) {
      lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
      lineStart = wordStart;
    }
    lineEnd = wordEnd;
    at = wordEnd;
  }
  lines.push_back(paragraph.substr(lineStart, lineEnd > lineStart ? lineEnd - lineStart : 0));
}

}  // namespace

std::vector<std::string_view> WrapText(std::string_view text, float width,
                                       const std::function<float(std::string_view)>& measure) {
  std::vector<std::string_view> lines;
  for (std::size_t begin = 0;;) {
    const std::size_t newline = text.find('\n', begin);
    WrapParagraph(text.substr(begin, newline == std::string_view::npos ? std::string_view::npos : newline - begin),
                  width, measure, lines);
    if (newline == std::string_view::npos) break;
    begin = newline + 1;
  }
  return lines;
}
