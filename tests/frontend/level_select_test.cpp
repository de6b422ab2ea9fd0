// Level select: locks from the saved level, the five-second wait behind the loading screen, the
// bar following the background load, the chosen level in the game state, and the ways out.

#include "frontend/level_select.h"
#include "frontend/way_in_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace {

// Builds a level select screen in code and follows a choice from the button to the gameplay scene.
// MakeScreen loads the scene, wires the loading screen, bar and buttons while the holder is
// inactive, then activates it and runs a frame, so a saved level must be set before that call.
// PlayLevel records the choice in GameManager and shows the loading screen; the wait and the
// background load then advance only as the tests run frames. The other tests cover refused choices
// and the ways out of the screen.
class LevelSelectTest : public WayInTest {
 protected:
  LevelSelect* MakeScreen(int buttons, bool locked) {
    LoadErrors errors;
    // Loaded before anything is made, so that the objects land in this scene. Its place in the
    // build order also gives BackBtn a scene to return to.
    EXPECT_TRUE(engine.scenes().LoadNow(3, errors)) << errors.ToString();
    loadScreen = Make("LoadingScreen", nullptr, false);
    bar = Make("Bar")->AddComponent<Slider>();
    // Starts half full, so a later reading of 0 proves that the screen itself emptied the bar.
    bar->SetValue(0.5f);
    // Kept inactive until all fields are set, so the screen does not start with missing links.
    GameObject* holder = Make("LevelSelect", nullptr, false);
    select = holder->AddComponent<LevelSelect>();
    select->Locked = locked;
    select->Load_Screen = loadScreen;
    select->FillBar = bar;
    for (int i = 0; i < buttons; ++i) {
      levelButtons.push_back(Make("Level " + std::to_string(i + 1))->AddComponent<Button>());
      select->LevelButtons.emplace_back(levelButtons.back());
    }
    holder->SetActive(true);
    Tick();
    return select;
  }
  std::vector<bool> Usable() const {
    std::vector<bool> out;
    for (const Button* b : levelButtons) out.push_back(b->interactable);
    return out;
  }

  LevelSelect* select = nullptr;
  GameObject* loadScreen = nullptr;
  Slider* bar = nullptr;
  std::vector<Button*> levelButtons;
};

// One row of the lock table. A saved level of 3 leaves the first three of four buttons usable, 9
// leaves all four, and without locking the saved level has no effect.
struct LevelLockCase {
  const char* name;
  bool locked;
  int savedLevel;
  std::vector<bool> usable;
};

class LevelLocks : public LevelSelectTest, public ::testing::WithParamInterface<LevelLockCase> {};

TEST_P(LevelLocks, LevelsBeyondTheSavedOneAreLocked) {
  // Saved before the screen exists, because the buttons are already locked or not when MakeScreen
  // returns.
  Preferences::Instance().SetLevel(GetParam().savedLevel);
  MakeScreen(4, GetParam().locked);
  EXPECT_EQ(Usable(), GetParam().usable);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f) << "the bar starts empty";
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelLocks,
                         ::testing::Values(LevelLockCase{"FreshInstall", true, 1, {true, false, false, false}},
                                           LevelLockCase{"SavedThree", true, 3, {true, true, true, false}},
                                           LevelLockCase{"BeyondTheLast", true, 9, {true, true, true, true}},
                                           LevelLockCase{"Unlocked", false, 1, {true, true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSelectTest, ChoosingALevelShowsTheLoadingScreenAtOnceAndLoadsFiveSecondsLater) {
  MakeScreen(2, true);
  select->PlayLevel(2);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
  EXPECT_TRUE(loadScreen->activeSelf());
  Seconds(4.9f);
  EXPECT_FALSE(select->async) << "no load before the wait is over";
  // Frame by frame from here: the load starts, its built scene is held one frame with the bar
  // full, and the gameplay scene takes over on the next.
  int frames = 0;
  // Looks for the exact frame on which the load starts, since the checks below count frames from
  // it. The limit of 20 ends the loop if no load comes, and the ASSERT then stops the test.
  while (!select->async && frames < 20) {
    Tick();
    ++frames;
  }
  ASSERT_TRUE(select->async);
  // Three frames in a row are told apart: the load starts with the bar at 0, the bar is full while
  // the old scene stays, then the new scene is active.
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  Tick();
  EXPECT_EQ(activeScene(), "LevelSelect");
  EXPECT_FLOAT_EQ(bar->value(), 1.0f) << "the bar jumps to full at 0.9";
  Tick();
  EXPECT_EQ(activeScene(), "GamePlay");
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
}

// With two buttons, 3 lies past the end and 0 before the start. Locking is off, so a lock cannot
// be the reason for the refusal, and SessionStatus stays at 0 where an accepted choice sets it to
// 1.
TEST_F(LevelSelectTest, ALevelWithNoButtonOrASecondChoiceIsNotPassedOn) {
  MakeScreen(2, false);
  select->PlayLevel(3);
  select->PlayLevel(0);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 0);
  EXPECT_FALSE(loadScreen->activeSelf());
  select->PlayLevel(1);
  select->PlayLevel(2);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1) << "the first choice stands while it loads";
}

TEST_F(LevelSelectTest, BackGoesToTheSceneBefore) {
  MakeScreen(2, true);
  select->BackBtn();
  Tick();
  EXPECT_EQ(activeScene(), "BusSelection");
}

// The same key press is tried on both platforms in one screen. On Android it leads to the main
// menu, unlike BackBtn, which goes to the garage.
TEST_F(LevelSelectTest, ThePhoneBackKeyGoesToTheMenuAndTheDesktopsDoesNot) {
  MakeScreen(2, true);
  PressBack();
  Tick();
  EXPECT_EQ(activeScene(), "LevelSelect");
  Application::SetPlatform(RuntimePlatform::Android);
  PressBack();
  Tick();
  EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(LevelSelectTest, GameQuitQuits) {
  MakeScreen(1, true);
  select->GameQuit();
  EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
