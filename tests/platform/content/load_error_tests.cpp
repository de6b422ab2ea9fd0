#include <gtest/gtest.h>

#include <algorithm>

#include "platform/content/load_error.h"

namespace {

TEST(LoadErrorsTest, DistinctKeepsTheFirstOfEachInOrder) {
  LoadErrors errors;
  errors.Add("scenes/A.json", "/objects/0", "unknown key \"x\"");
  errors.Add("scenes/A.json", "/objects/1", "unknown key \"x\"");  // another place
  errors.Add("scenes/B.json", "/objects/0", "unknown key \"x\"");  // another file
  errors.Add("scenes/A.json", "/objects/0", "unknown key \"y\"");  // another message
  errors.Add("scenes/A.json", "/objects/0", "unknown key \"x\"");  // the first again
  errors.Add("scenes/B.json", "/objects/0", "unknown key \"x\"");  // the third again
  // Fields that only join into the same text stay apart.
  errors.Add("a:", "", "b");
  errors.Add("a", ":", "b");

  const LoadErrors unique = errors.Distinct();
  EXPECT_EQ(unique.ToString(),
            "scenes/A.json:/objects/0: unknown key \"x\"\n"
            "scenes/A.json:/objects/1: unknown key \"x\"\n"
            "scenes/B.json:/objects/0: unknown key \"x\"\n"
            "scenes/A.json:/objects/0: unknown key \"y\"\n"
            "a:: b\n"
            "a::: b");
  EXPECT_EQ(errors.size(), 8u);  // the original is left as it was
}

TEST(LoadErrorsTest, TheWholeDocumentIsNamedWithoutAPointer) {
  EXPECT_EQ((LoadError{"scenes/A.json", "", "no such file"}.ToString()), "scenes/A.json: no such file");
  EXPECT_EQ((LoadError{"scenes/A.json", "/objects", "expected an array"}.ToString()), "scenes/A.json:/objects: expected an array");
}

TEST(LoadErrorsTest, OnlyTheFirstHundredAreListedAndTheRestCounted) {
  const std::size_t found = 100'000;
  LoadErrors errors;
  for (std::size_t i = 0; i < found; ++i) errors.Add("scenes/A.json", JsonPointerJoin("/objects", i), "missing \"name\"");
  EXPECT_EQ(errors.size(), found);
  ASSERT_EQ(errors.all().size(), LoadErrors::kMaxListed);
  EXPECT_EQ(errors.all().back().pointer, "/objects/99");

  // Appending and keeping the distinct ones carry the count along.
  LoadErrors all;
  all.Add("scenes/B.json", "", "no such file");
  all.Append(errors);
  const LoadErrors distinct = all.Distinct();
  EXPECT_EQ(distinct.size(), found + 1);
  const std::string text = distinct.ToString();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 100);  // the hundred listed, then the count
  EXPECT_NE(text.find("... and 99901 more error(s), not listed (only the first 100 are)"), std::string::npos) << text;
}

}  // namespace
