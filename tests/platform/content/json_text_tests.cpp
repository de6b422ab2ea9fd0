#include <gtest/gtest.h>

#include "platform/content/json.h"

namespace {

TEST(QuoteJsonTest, QuotesAndEscapesForMessages) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"Player", "\"Player\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"line\nbreak", "\"line\\nbreak\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteJson(c.text), c.quoted) << c.text;
}

TEST(QuoteJsonTest, BrokenUtf8IsReplacedNotThrown) {
  const std::string broken = "bad\xff";
  std::string quoted;
  ASSERT_NO_THROW(quoted = QuoteJson(broken));
  EXPECT_EQ(quoted, "\"bad\xEF\xBF\xBD\"");  // U+FFFD in place of the stray byte
}

}  // namespace
