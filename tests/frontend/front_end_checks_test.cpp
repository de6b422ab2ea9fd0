// The content checks of the way in: level select offers exactly the gameplay scene's levels, each
// button starting its own, and every address a front-end scene opens is a link name or an address
// the game may open.

#include "frontend/front_end_checks.h"
#include "frontend/way_in_fixture.h"
#include "level/register_level_types.h"

namespace {

// A level button; level 0 makes one that only plays the click.
std::string LevelButtonJson(int index, int level, bool sound) {
  // The refs are paths from the scene's root, so they must match the object names Click and Select
  // that LevelSelectSceneJson writes.
  const std::string click = R"({"target": {"ref": "/Click", "component": "AudioSource"}, "method": "Play"})";
  const std::string play = R"({"target": {"ref": "/Select", "component": "LevelSelect"}, "method": "PlayLevel", "arg": )" +
                           std::to_string(level) + "}";
  // The index counts from 0 and the name from 1: index 0 becomes "Level 1", the name that the
  // LevelButtons links look up. The click brings its own comma, so the onClick array stays valid
  // JSON without it.
  return R"({"name": "Level )" + std::to_string(index + 1) + R"(", "components": [{"type": "Button", "onClick": [)" +
         (sound ? click + ", " : std::string()) + play + "]}]}";
}

// A level select scene whose buttons call PlayLevel with these levels, and a front-end canvas.
std::string LevelSelectSceneJson(const std::vector<int>& buttonLevels, const std::string& iconLink,
                             const std::string& promotions, bool sounds) {
  // Both lists grow in step: buttons holds the objects placed under Levels, links the references
  // to them by path. For the levels {1, 2} that gives two objects and the paths /Levels/Level 1
  // and /Levels/Level 2.
  std::string buttons, links;
  for (std::size_t i = 0; i < buttonLevels.size(); ++i) {
    // Only the first button can lose its click. Those after it keep theirs even when sounds is
    // false, so a silent row yields one error and not one per button.
    buttons += (i ? ", " : "") + LevelButtonJson(static_cast<int>(i), buttonLevels[i], sounds || i > 0);
    links += std::string(i ? ", " : "") + R"({"ref": "/Levels/Level )" + std::to_string(i + 1) +
             R"(", "component": "Button"})";
  }
  return R"({"objects": [
    {"name": "Click", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Select", "components": [{"type": "LevelSelect", "LevelButtons": [)" + links + R"(]}]},
    {"name": "Levels", "children": [)" + buttons + R"(]},
    {"name": "Icons", "components": [{"type": "IconAds"}], "children": [
      {"name": "Icon", "components": [{"type": "Button", "onClick": [
        {"target": {"ref": "/Click", "component": "AudioSource"}, "method": "Play"},
        {"target": {"ref": "/Icons", "component": "IconAds"},
        "method": "ClickOnAd", "arg": ")" + iconLink + R"("}]}]}]},
    {"name": "Exit", "active": false, "components": [{"type": "ExitDialog", "adsArray": [)" + promotions + R"(]}]}]})";
}

// One set of content and the errors it must give. buttonLevels holds the argument each button
// passes to PlayLevel, in button order, while gameplayLevels is just a count; they agree when the
// buttons hold 1 up to that count. An empty errors list means the content must pass.
struct FrontEndCheckCase {
  const char* name;
  std::vector<int> buttonLevels;
  int gameplayLevels;
  std::string iconLink;
  std::string promotions;
  std::vector<std::string> errors;  // pieces of the expected messages, in order
  bool sounds = true;               // false: the first level button plays no click
};

// Joins the front-end fixture with the table, so each row runs as a test of its own with a newly
// built fixture.
class FrontEndChecks : public WayInTest, public ::testing::WithParamInterface<FrontEndCheckCase> {};

// Writes the two scenes of the row into the content folder and runs the checks over it, so a row
// needs to state only what varies.
TEST_P(FrontEndChecks, FindWhatDoesNotAgree) {
  // The gameplay scene written below holds a LevelManager, so the level types are registered
  // before the checks read it.
  RegisterLevelTypes();
  const FrontEndCheckCase& c = GetParam();
  content.Write("scenes/LevelSelect.json", LevelSelectSceneJson(c.buttonLevels, c.iconLink, c.promotions, c.sounds));
  std::string levels;
  // The levels need no content here, only a number: 2 gives "{}, {}", and 0 gives an empty array.
  for (int i = 0; i < c.gameplayLevels; ++i) levels += i ? ", {}" : "{}";
  content.Write("scenes/GamePlay.json", R"({"objects": [{"name": "LevelManager", "components": [
    {"type": "LevelManager", "Levels": [)" + levels + "]}]}]}");
  const LoadErrors errors = CheckFrontEndContent();
  // The sizes must match exactly, so an unexpected extra error fails too. It is an ASSERT because
  // the loop below indexes the reported errors by the expected count and could otherwise read past
  // their end.
  ASSERT_EQ(errors.size(), c.errors.size()) << errors.ToString();
  for (std::size_t i = 0; i < c.errors.size(); ++i)
    EXPECT_NE(errors.all()[i].ToString().find(c.errors[i]), std::string::npos) << errors.all()[i].ToString();
}

// promoOne passes as a link name, as the Agree row shows, so rows that use this promotion cannot
// fail because of it.
const std::string kOnePromotionJson = R"({"_url": "promoOne"})";

// Each failing row expects a single error. In the second of them the buttons hold {1, 1}: the
// message counts buttons from 0, so "level button 1" is the second one, which should start level
// 2. The function at the end turns the row's name into the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrontEndChecks,
    ::testing::Values(
        FrontEndCheckCase{"Agree", {1, 2}, 2, "promoTwo", kOnePromotionJson, {}},
        FrontEndCheckCase{"AButtonTooMany", {1, 2, 3}, 2, "promoTwo", kOnePromotionJson,
                  {"scenes/LevelSelect.json: LevelSelect on /Select has 3 level buttons, but GamePlay has 2 levels"}},
        FrontEndCheckCase{"AButtonStartsAnotherLevel", {1, 1}, 2, "promoTwo", kOnePromotionJson,
                  {"level button 1 does not call PlayLevel(2)"}},
        FrontEndCheckCase{"AnIconWithNoAddress", {1}, 1, "promoNowhere", kOnePromotionJson,
                  {"the button /Icons/Icon: \"promoNowhere\" is neither a name of links.json nor an address"}},
        FrontEndCheckCase{"AnIconWithAnAddress", {1}, 1, "https://direct.example/app", kOnePromotionJson, {}},
        FrontEndCheckCase{"AnExitDialogWithoutPromotions", {1}, 1, "promoOne", "",
                  {"ExitDialog on /Exit: adsArray needs at least one promotion"}},
        FrontEndCheckCase{"APromotionThatRunsACommand", {1}, 1, "promoOne", R"({"_url": "sh -c reboot"})",
                  {"ExitDialog on /Exit: \"sh -c reboot\" is neither"}},
        FrontEndCheckCase{"ASilentButton", {1}, 1, "promoOne", kOnePromotionJson,
                  {"the button /Levels/Level 1 makes no sound"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The file has two faults at once, a store page with an address that is refused and absent
// required names. Both must be reported in one pass, so loading may not stop at the first.
TEST_F(WayInTest, ABrokenLinksFileIsReportedByTheChecks) {
  content.Write("links.json", R"({"links": {"storePage": "ftp://x"}})");
  const LoadErrors errors = CheckFrontEndContent();
  EXPECT_NE(errors.ToString().find("links.json:/links/storePage"), std::string::npos) << errors.ToString();
  EXPECT_NE(errors.ToString().find("missing the link \"privacyPolicyFallback\""), std::string::npos);
}

}  // namespace
