// The links file: names to addresses, each address one the game may open, the four the front
// end asks for present; a broken file is named and leaves every text as it is.

#include "frontend/game_links.h"
#include "frontend/way_in_fixture.h"

namespace {

// Checks how a links file is loaded and how a text is turned into an address. Each row writes one
// links.json and passes it to GameLinks::Load, which gives links for a good file, or nothing and a
// list of errors for a bad one. The last test asks for addresses from the fixture's own links and
// tries to open one.
struct LinksFileCase {
  const char* name;
  std::string file;
  std::string error;  // "" when the file is good
};

class LinksFile : public WayInTest, public ::testing::WithParamInterface<LinksFileCase> {};

// The expected error picks the branch: without one the load must give links and report nothing,
// otherwise it must give none and name the fault.
TEST_P(LinksFile, IsCheckedEntryByEntry) {
  content.Write("links.json", GetParam().file);
  LoadErrors errors;
  const auto links = GameLinks::Load(errors);
  if (GetParam().error.empty()) {
    EXPECT_TRUE(links) << errors.ToString();
    EXPECT_TRUE(errors.empty()) << errors.ToString();
  } else {
    EXPECT_FALSE(links);
    EXPECT_NE(errors.ToString().find(GetParam().error), std::string::npos) << errors.ToString();
  }
}

// Kept without the outer braces, so a row can add one more entry behind these. The four are good,
// which leaves the added entry as the only cause of an error.
const std::string kFourRequiredLinks = R"("storePage": "market://details?id=a", "developerPage": "market://search?q=b",
  "privacyPolicy": "https://c.example/p", "privacyPolicyFallback": "https://c.example/f")";

// The shell command row starts like a good https address, so looking at the scheme alone would let
// it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinksFile,
    ::testing::Values(LinksFileCase{"Good", "{\"links\": {" + kFourRequiredLinks + "}}", ""},
                      LinksFileCase{"NotAnObject", "[1, 2]", "links.json: expected {\"links\""},
                      LinksFileCase{"MissingOne", R"({"links": {"storePage": "market://details?id=a"}})",
                                "links.json:/links: missing the link \"developerPage\""},
                      LinksFileCase{"AShellCommand", "{\"links\": {" + kFourRequiredLinks + R"(, "promo": "https://a.example/x; rm -rf ~"}})",
                                "links.json:/links/promo: \"https://a.example/x; rm -rf ~\" is not an address"},
                      LinksFileCase{"AFile", "{\"links\": {" + kFourRequiredLinks + R"(, "promo": "file:///etc/passwd"}})",
                                "links.json:/links/promo"},
                      LinksFileCase{"ANumber", "{\"links\": {" + kFourRequiredLinks + R"(, "promo": 7}})",
                                "links.json:/links/promo: expected an address, got 7"},
                      LinksFileCase{"BrokenJson", R"({"links": )", "links.json"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WayInTest, NamesTurnIntoAddressesAndOtherTextStaysAsItIs) {
  EXPECT_EQ(GameLinks::Address("storePage"), "market://details?id=test.game");
  EXPECT_EQ(GameLinks::Address("https://x.example/"), "https://x.example/");
  // An unknown name comes back unchanged, so Address cannot be used to tell whether a link exists.
  // Open is what refuses it.
  EXPECT_EQ(GameLinks::Address("noSuchName"), "noSuchName");
  EXPECT_FALSE(GameLinks::Open("noSuchName")) << "an unknown name is no address";
  EXPECT_TRUE(opened.empty());
}

}  // namespace
