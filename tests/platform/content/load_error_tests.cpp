#include <gtest/gtest.h>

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
            "a::: b\n"
            "a::: b");
  EXPECT_EQ(errors.size(), 8u);  // the original is left as it was
}

}  // namespace
