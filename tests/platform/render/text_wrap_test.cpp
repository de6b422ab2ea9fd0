// Text breaks into lines between words only: a word too wide for its line runs over whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/text_wrap.h"

namespace {

// Every character 10 wide, so widths are easy to read.
float TenPerCharacter(std::string_view line) { return 10.0f * static_cast<float>(line.size()); }

// A text, the width it may take and the lines expected. The width is in the units of the measuring
// function, 10 for each character, so 80 means eight characters.
struct WrapCase {
  std::string name;
  std::string text;
  float width;
  std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class TextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, BreaksBetweenWordsOnly) {
  // The result is made of string views, so they are copied into strings to compare with the
  // expected lines.
  const std::vector<std::string_view> got = WrapText(GetParam().text, GetParam().width, TenPerCharacter);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), GetParam().lines);
}

// "the flag" is 8 characters, exactly 80, and still fits, while "Reach the" needs 90 and breaks. A
// width of 0 means no limit, not that nothing fits, and an empty text still gives one empty line.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextWrap,
    ::testing::Values(
        WrapCase{"FitsOnOneLine", "AIM", 100, {"AIM"}},
        WrapCase{"AWordWiderThanTheLineStaysWhole", "TRANSFORM", 50, {"TRANSFORM"}},
        WrapCase{"AWideWordGetsALineOfItsOwn", "GO TRANSFORM NOW", 50, {"GO", "TRANSFORM", "NOW"}},
        WrapCase{"WordsFillALineExactly", "Reach the flag", 80, {"Reach", "the flag"}},
        WrapCase{"SpacesAtABreakAreDropped", "one   two", 40, {"one", "two"}},
        WrapCase{"OwnLineBreaksAreKept", "SCORE\n1200", 200, {"SCORE", "1200"}},
        WrapCase{"AnEmptyLineStays", "a\n\nb", 200, {"a", "", "b"}},
        WrapCase{"NoWidthBreaksOnlyAtLineBreaks", "Reach the flag\nnow", 0, {"Reach the flag", "now"}},
        WrapCase{"NothingIsOneEmptyLine", "", 100, {""}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
