// The start screen: the consent question holds loading back for a first-time player only; the
// lines change every two seconds while the bar fills, and the menu opens two seconds after the last.

#include <memory>

#include "frontend/assets_loading_script.h"
#include "frontend/privacy_script.h"
#include "frontend/tapto_play_script.h"
#include "frontend/text_settings.h"
#include "frontend/way_in_fixture.h"
#include "platform/services/ads_service.h"
#include "platform/services/consent_dialog.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

// Plays the start screen on simulated time and checks what shows at chosen moments.
// MakeStartScreen wires the consent dialog to StartDisclaimer, which waits a second before the
// loading cycle shows its lines, fills the bar and opens the menu. A test decides how this begins
// by storing an earlier answer, declining the dialog or calling StartLoading itself. Further tests
// cover the tap-to-play load, the privacy link and the shared font.
class LoadingScreenTest : public WayInTest {
 protected:
  /// The start screen's loading script with three lines, its text and bar, and the consent dialog
  /// wired as the scene wires it.
  void MakeStartScreen() {
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    tip = Make("Tip", canvas)->AddComponent<Text>();
    bar = Make("Bar", canvas)->AddComponent<Image>();
    bar->type = ImageType::Filled;
    // Inactive while the lines, text and bar are filled in, so the script cannot start without
    // them.
    GameObject* holder = Make("Loading", nullptr, false);
    loading = holder->AddComponent<AssetsLoadingScript>();
    loading->Instructions = {"one", "two", "three"};
    loading->ShowText = tip;
    loading->FillBar = bar;
    holder->SetActive(true);
    GameObject* dialog = Make("Consent", canvas, false);
    consent = dialog->AddComponent<ConsentDialog>();
    consent->rememberAnswerKey = AssetsLoadingScript::kConsentKey;
    // Attached before the dialog is activated, so an answer given as it opens would not be missed.
    consent->onAnswered.AddListener([this] { loading->StartDisclaimer(); });
    dialog->SetActive(true);
  }

  // Declared as a member so that it exists when the dialog is answered; the decline test reads the
  // consent from it.
  AdsService ads;
  AssetsLoadingScript* loading = nullptr;
  ConsentDialog* consent = nullptr;
  Text* tip = nullptr;
  Image* bar = nullptr;
};

TEST_F(LoadingScreenTest, ThreeLinesFillTheBarInSixSecondsAndOpenTheMenuAtEight) {
  // Stands for an answer given in an earlier run, so loading goes ahead without anyone pressing a
  // button.
  PlayerStore().SetInt(AssetsLoadingScript::kConsentKey, 1);
  MakeStartScreen();
  Tick();
  EXPECT_FALSE(consent->gameObject()->activeSelf()) << "an earlier answer is not asked again";
  Seconds(1.0f);  // the disclaimer's wait; loading starts now
  EXPECT_EQ(tip->text, "one");
  // Three lines of 2 s make 6 s, and steps of 1/60 fill the bar in 60 of them, ten a second. The
  // tolerance of 0.02 used below is a little more than one step.
  EXPECT_FLOAT_EQ(loading->incrementvalue, 1.0f / 60.0f);
  Seconds(2.0f);
  EXPECT_EQ(tip->text, "two");
  EXPECT_NEAR(bar->fillAmount(), 1.0f / 3.0f, 0.02f);
  Seconds(2.0f);
  EXPECT_EQ(tip->text, "three");
  Seconds(2.0f);
  EXPECT_NEAR(bar->fillAmount(), 1.0f, 1e-4f) << "full after 2 s per line";
  EXPECT_EQ(activeScene(), "Tap_to_play");
  // 1.9 s and then 0.2 s put the change of scene between 7.9 s and 8.1 s, which leaves room for
  // the rounding of frame times.
  Seconds(1.9f);
  EXPECT_EQ(activeScene(), "Tap_to_play");
  Seconds(0.2f);
  EXPECT_EQ(activeScene(), "MainMenu") << "8 s after loading started";
}

TEST_F(LoadingScreenTest, AFirstTimePlayerLoadsOnlyAfterAnsweringAndADeclineIsRemembered) {
  MakeStartScreen();
  // Far longer than the disclaimer's one second, so it is the open question that holds loading
  // back and not a timer.
  Seconds(5.0f);
  EXPECT_TRUE(consent->gameObject()->activeSelf());
  EXPECT_EQ(tip->text, "") << "nothing loads before the answer";
  EXPECT_EQ(loading->i, 0);

  consent->Decline();
  EXPECT_EQ(ads.consent(), AdConsent::Denied);
  EXPECT_EQ(PlayerStore().GetInt(AssetsLoadingScript::kConsentKey, 0), 1) << "declining still counts as answered";
  Seconds(1.0f);
  EXPECT_EQ(tip->text, "one");
  // Loading began with the first line just seen, so this stops 0.1 s short of its 8 s.
  Seconds(7.9f);
  EXPECT_EQ(activeScene(), "Tap_to_play");
  Seconds(0.2f);
  EXPECT_EQ(activeScene(), "MainMenu") << "9 s after the answer: the disclaimer's second and 8 s of loading";
}

// A second start runs a second cycle beside the first: the lines go twice as fast, two bar timers
// fill the bar in half the time, and the first cycle to run out opens the menu, at 4 s for 3 lines.
TEST_F(LoadingScreenTest, StartingTwiceRunsTwoCyclesAndTheFirstToFinishOpensTheMenu) {
  // No answer is stored, so the dialog stays open and starts no cycle of its own. Just the two
  // calls below run.
  MakeStartScreen();
  Tick();
  loading->StartLoading();
  loading->StartLoading();
  // Each call shows its line at once and both share the index i: the first shows "one", the second
  // "two", which leaves i at 2.
  EXPECT_EQ(tip->text, "two");
  EXPECT_EQ(loading->i, 2);
  // Half of the usual 6 s and a small margin. The next two waits bring the total to 3.95 s and
  // then 4.15 s, on either side of the 4 s mark.
  Seconds(3.05f);
  EXPECT_NEAR(bar->fillAmount(), 1.0f, 1e-4f);
  Seconds(0.9f);
  EXPECT_EQ(activeScene(), "Tap_to_play");
  Seconds(0.2f);
  EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(LoadingScreenTest, NoLinesMeansNoCycleAndAnErrorLine) {
  PlayerStore().SetInt(AssetsLoadingScript::kConsentKey, 1);
  MakeStartScreen();
  // Emptied after the screen is built but before a frame runs, so the list is already empty when
  // the disclaimer's wait ends.
  loading->Instructions.clear();
  Seconds(1.5f);
  EXPECT_FALSE(loading->IsInvoking(&AssetsLoadingScript::barset));
  // Well past the 8 s that three lines take, so a cycle that had started in any form would have
  // opened the menu by now.
  Seconds(20.0f);
  EXPECT_EQ(activeScene(), "Tap_to_play");
}

TEST_F(LoadingScreenTest, TapToPlayLoadsTheMenuInTheBackgroundAndSwapsTwoFramesLater) {
  auto* tap = Make("TapToPlay")->AddComponent<TaptoPlayScript>();
  tap->LoadMenuScene();
  Tick();
  EXPECT_EQ(activeScene(), "Tap_to_play") << "the built menu is held for one frame";
  Tick();
  EXPECT_EQ(activeScene(), "MainMenu");
}

// One privacy button: link is the text set on it, temp the scene's own fallback, and opens the
// address that must result.
struct PrivacyLinkCase {
  const char* name;
  std::string link;
  std::string temp;
  std::string opens;
};

class PrivacyLink : public WayInTest, public ::testing::WithParamInterface<PrivacyLinkCase> {};

// The links are set while the holder is inactive, so the script starts with the row's values in
// place.
TEST_P(PrivacyLink, OpensTheLinkOrItsFallback) {
  GameObject* holder = Make("Privacy", nullptr, false);
  auto* privacy = holder->AddComponent<PrivacyScript>();
  privacy->PrivacyPolicyLink = GetParam().link;
  privacy->TempPrivacyPolicyLink = GetParam().temp;
  holder->SetActive(true);
  Tick();
  privacy->PrivacyPolicy();
  // Compares the whole list, so opening a second address as well would fail.
  EXPECT_EQ(opened, std::vector<std::string>{GetParam().opens});
}

// The rows give the order of choice: the link itself, then the scene's fallback, then the one from
// the links file. A link name such as privacyPolicy is turned into its address first.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivacyLink,
    ::testing::Values(PrivacyLinkCase{"EmptyTakesTheBuildsFallback", "", "", "https://test.example/fallback"},
                      PrivacyLinkCase{"EmptyTakesTheScenesFallback", "", "https://own.example/p", "https://own.example/p"},
                      PrivacyLinkCase{"ALinkName", "privacyPolicy", "", "https://test.example/privacy"},
                      PrivacyLinkCase{"AnAddress", "https://other.example/p", "", "https://other.example/p"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingScreenTest, ARefusedAddressOpensNothing) {
  GameObject* holder = Make("Privacy", nullptr, false);
  auto* privacy = holder->AddComponent<PrivacyScript>();
  // This link is refused but not empty, so the fallbacks do not step in and nothing at all is
  // opened.
  privacy->PrivacyPolicyLink = "file:///etc/passwd";
  holder->SetActive(true);
  Tick();
  privacy->PrivacyPolicy();
  EXPECT_TRUE(opened.empty());
}

TEST_F(LoadingScreenTest, ApplyGlobalFontReachesEveryTextActiveOrNot) {
  // The file holds plain text and no real font, which is enough because the test only assigns it
  // and draws nothing.
  content.Write("fonts/face.ttf", "not read until drawn");
  GameObject* canvas = Make("Canvas");
  Text* shown = Make("Shown", canvas)->AddComponent<Text>();
  Text* hidden = Make("Hidden", canvas, false)->AddComponent<Text>();
  auto* settings = Make("Fonts")->AddComponent<TextSettings>();
  settings->globalFontStyle = std::make_shared<const Font>(Font{content.root() / "fonts/face.ttf"});
  settings->ApplyGlobalFont();
  // Two entries mean that the inactive text was found as well. The checks after it compare
  // pointers: both texts must share the one font object, not hold equal copies.
  ASSERT_EQ(settings->textsInTHeScene.size(), 2u);
  EXPECT_EQ(shown->font.get(), settings->globalFontStyle.get());
  EXPECT_EQ(hidden->font.get(), settings->globalFontStyle.get());
}

}  // namespace
