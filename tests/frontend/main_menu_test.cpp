// The main menu: entering it undoes a paused game's pacing and hides the banner; its buttons open
// the build's addresses and the garage; the back key opens the exit dialog on a phone only; the
// icon ads swap to their full presentation after three seconds; the exit dialog draws a promotion.

#include <map>

#include "frontend/exit_dialog.h"
#include "frontend/icon_ads.h"
#include "frontend/main_menu.h"
#include "frontend/way_in_fixture.h"
#include "platform/math/random.h"
#include "platform/services/ads_service.h"
#include "platform/ui/image.h"

namespace {

// Screens are built in code on the fixture's engine, then driven by frames, direct method calls
// and a scripted back key. In each group a Make function builds the objects on an inactive holder
// and links the fields before the holder is switched on, so a component's first activation finds
// its links set. The exit dialog is handed over still inactive, because each activation counts as
// one showing. Results are read from object state, the active scene's name and `opened`, where the
// base fixture records addresses instead of launching them.
class MainMenuTest : public WayInTest {
 protected:
  MainMenu* MakeMenu() {
    exitDialog = Make("ExitDialog", nullptr, false);
    GameObject* holder = Make("Menu", nullptr, false);
    menu = holder->AddComponent<MainMenu>();
    menu->ExitDialog = exitDialog;
    holder->SetActive(true);
    return menu;
  }

  MainMenu* menu = nullptr;
  GameObject* exitDialog = nullptr;
};

TEST_F(MainMenuTest, EnteringTheMenuUndoesAPausedGameAndHidesTheBanner) {
  AdsService ads;
  ads.ShowBanner(BannerPosition::Bottom);
  // The three settings start at values that differ from the expected ones; left at scale 1, which
  // the base fixture sets, the first check would pass without the menu doing anything.
  Time::SetTimeScale(0);
  AudioListener::SetPause(true);
  Application::SetTargetFrameRate(30);
  MakeMenu();
  Tick();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_FALSE(ads.banner().visible);
}

TEST_F(MainMenuTest, TheBackKeyOpensTheExitDialogOnAPhoneOnly) {
  for (const auto& [platform, opens] : std::map<RuntimePlatform, bool>{{RuntimePlatform::LinuxPlayer, false},
                                                                         {RuntimePlatform::Android, true}}) {
    Application::SetPlatform(platform);
    // The menu is built in the first round only, so the second round changes the platform under a
    // living menu. A menu that kept the platform it was created on would fail there.
    if (!menu) MakeMenu();
    // Clears what the previous round left open, and the frame after it passes with no key down.
    exitDialog->SetActive(false);
    Tick();
    PressBack();
    EXPECT_EQ(exitDialog->activeSelf(), opens) << "platform " << static_cast<int>(platform);
    // A second frame without the key catches a dialog that opens on the press and closes again on
    // the next update.
    Tick();
    EXPECT_EQ(exitDialog->activeSelf(), opens) << "it stays as it was once the key is up";
  }
}

TEST_F(MainMenuTest, TheButtonsOpenTheBuildsAddressesAndPlayOpensTheGarage) {
  MakeMenu();
  Tick();
  menu->MoreGamesBtn();
  menu->RateUsBtm();
  menu->PrivacyPolicy();
  menu->PrivacyPolicy("promoTwo");
  menu->MoreFunBtn();
  menu->OnShowLeaderBoard();
  // Six calls leave four addresses: the last two calls add none. Order counts too, so the
  // developer page comes first and the store page second, and `promoTwo` is looked up as a link
  // name.
  EXPECT_EQ(opened, (std::vector<std::string>{"market://search?q=pub:Test", "market://details?id=test.game",
                                              "https://test.example/privacy", "https://test.example/two"}));
  menu->PlayBtn();
  // The scene change is seen only after a frame, since loads keep to frames here.
  Tick();
  EXPECT_EQ(activeScene(), "BusSelection");
}

TEST_F(MainMenuTest, ExitQuits) {
  MakeMenu();
  menu->Exit();
  EXPECT_TRUE(Application::quitRequested());
}

class IconAdsTest : public WayInTest {
 protected:
  void MakeIcons() {
    GameObject* holder = Make("IconAds", nullptr, false);
    full = Make("Full", holder, false);
    small = Make("Small", holder);
    icons = holder->AddComponent<IconAds>();
    // Only the small presentation is assigned. The full one is an inactive child of the holder,
    // and goes with it when the scene is left.
    icons->smalIconAds = small;
    holder->SetActive(true);
  }
  IconAds* icons = nullptr;
  GameObject* full = nullptr;
  GameObject* small = nullptr;
};

TEST_F(IconAdsTest, TheSmallPresentationShowsForThreeSecondsThenTheFullOne) {
  MakeIcons();
  // 2.9 s is 145 frames of 0.02 s and the later 0.2 s is 10 more, so the checks fall at 2.9 s and
  // 3.1 s, five frames either side of the swap.
  Seconds(2.9f);
  EXPECT_TRUE(small->activeSelf());
  EXPECT_FALSE(full->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(small->activeSelf());
  EXPECT_TRUE(full->activeSelf());
}

TEST_F(IconAdsTest, LeavingWithinThreeSecondsNeverShowsTheFullPresentation) {
  MakeIcons();
  Seconds(2.0f);
  // The link turns false once its object is destroyed, whereas the plain pointer `full` would
  // dangle after the load.
  Ref<GameObject> fullLink = full;
  SceneManager::LoadScene("MainMenu");
  Tick();
  EXPECT_FALSE(fullLink) << "the old menu is gone";
  // Runs on to about 5 s in total, well past the moment the swap was due, so a timer outliving its
  // menu would act here.
  Seconds(3.0f);
  EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(IconAdsTest, AnIconOpensItsAddressOrItsLinkName) {
  MakeIcons();
  icons->ClickOnAd("promoOne");
  // A string that is no link name is opened as it stands.
  icons->ClickOnAd("https://direct.example/app");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://test.example/one", "https://direct.example/app"}));
}

class ExitDialogTest : public WayInTest {
 protected:
  ExitDialog* MakeDialog(std::vector<std::string> urls) {
    GameObject* dialogObject = Make("ExitDialog", nullptr, false);
    picture = Make("Picture", dialogObject)->AddComponent<Image>();
    dialog = dialogObject->AddComponent<ExitDialog>();
    dialog->_adsImage = picture;
    for (const std::string& url : urls) {
      // Pictures and promotions are appended in step, so one index serves both lists.
      pictures.push_back(std::make_shared<const Sprite>());
      dialog->adsArray.push_back(Ads{pictures.back(), url, "test." + url});
    }
    return dialog;
  }
  ExitDialog* dialog = nullptr;
  Image* picture = nullptr;
  std::vector<std::shared_ptr<const Sprite>> pictures;
};

TEST_F(ExitDialogTest, EveryShowingDrawsAPromotionAndTheButtonOpensTheOneShown) {
  MakeDialog({"promoOne", "promoTwo", "promoThree"});
  const std::map<std::string, std::string> address = {
      {"promoOne", "https://test.example/one"}, {"promoTwo", "https://test.example/two"},
      {"promoThree", "https://test.example/three"}};
  std::vector<int> drawn;
  for (int showing = 0; showing < 30; ++showing) {
    dialog->gameObject()->SetActive(true);
    // A negative draw turns into a huge unsigned number, so the one upper bound catches both ends
    // before the lists are indexed.
    const auto shown = static_cast<std::size_t>(dialog->random);
    ASSERT_LT(shown, 3u);
    EXPECT_EQ(picture->sprite, pictures[shown]) << "the picture is the drawn promotion's";
    opened.clear();
    dialog->OnAdsButtonClick();
    EXPECT_EQ(opened, std::vector<std::string>{address.at(dialog->adsArray[shown]._url)});
    drawn.push_back(dialog->random);
    // Closing makes the next `SetActive(true)` a real activation, and so a new draw.
    dialog->Close();
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
  }
  // With even draws among three, 30 equal ones have a chance of (1/3)^29, about 1 in 7 × 10^13.
  EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn.front()), 30) << "30 showings all drew one promotion";

  // The one seeded generator: the same seed draws the same promotions.
  const auto drawsFromSeed = [this] {
    // Reseeding at the start of each run makes the earlier draws irrelevant.
    Random::InitState(0);
    std::vector<int> draws;
    for (int showing = 0; showing < 30; ++showing) {
      dialog->gameObject()->SetActive(true);
      draws.push_back(dialog->random);
      dialog->gameObject()->SetActive(false);
    }
    return draws;
  };
  const std::vector<int> again = drawsFromSeed();
  const std::vector<int> replay = drawsFromSeed();
  EXPECT_EQ(again, replay);
}

TEST_F(ExitDialogTest, OnePromotionIsShownEveryTime) {
  MakeDialog({"promoTwo"});
  for (int showing = 0; showing < 5; ++showing) {
    dialog->gameObject()->SetActive(true);
    EXPECT_EQ(dialog->random, 0);
    EXPECT_EQ(picture->sprite, pictures[0]);
    dialog->gameObject()->SetActive(false);
  }
}

TEST_F(ExitDialogTest, NoPromotionShowsNothingAndOpensNothing) {
  MakeDialog({});
  dialog->gameObject()->SetActive(true);
  // The click has no drawn promotion to index, so it must cope with an empty list.
  dialog->OnAdsButtonClick();
  EXPECT_EQ(picture->sprite, nullptr);
  EXPECT_TRUE(opened.empty());
}

}  // namespace
