// The advertising stand-in: the consent dialog's answers, the banner, and rewarded videos that
// count down in real time while the game is paused.

#include <optional>
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/content/scene_builder.h"
#include "platform/content/content_folder.h"
#include "platform/core/script.h"
#include "platform/scene/scene.h"
#include "platform/services/ads_service.h"
#include "platform/services/consent_dialog.h"
#include "platform/time/time.h"
#include "platform/ui/ui_system.h"
#include "services_fixture.h"

namespace {

// What the loading screen does once the question is answered.
class LoadingProbe : public Script {
 public:
  // A count rather than a flag, so a panel that reported its answer twice would show up as 2.
  int starts = 0;
  void StartDisclaimer() { ++starts; }
  static void Describe(Fields<LoadingProbe>& f) { f.Method("StartDisclaimer", &LoadingProbe::StartDisclaimer); }
};

// The start screen: the consent panel with its two answer buttons side by side, and the loading screen.
std::string ConsentScene(const std::string& rememberKey) {
  // The raw string is broken once to splice in the key, which goes in unescaped and so must hold
  // no quotes or backslashes. The refs are paths made of the object names, so renaming an object
  // here means changing the refs and the paths the tests find and click. The buttons are 200 wide
  // and placed 300 apart, which leaves a gap of 100 between them.
  return R"({"objects": [
    {"name": "Loading", "components": [{"type": "ServicesLoadingProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Consent", "components": [{"type": "ConsentDialog", "rememberAnswerKey": ")" +
         rememberKey + R"(",
         "onAnswered": [{"target": {"ref": "/Loading"}, "method": "StartDisclaimer"}]}],
       "children": [
        {"name": "Yes", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                         "anchoredPosition": [-150, 0], "sizeDelta": [200, 64]},
                                        {"type": "Button", "onClick": [
          {"target": {"ref": "/Canvas/Consent", "component": "ConsentDialog"}, "method": "Accept"}]}]},
        {"name": "No", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                        "anchoredPosition": [150, 0], "sizeDelta": [200, 64]},
                                       {"type": "Button", "onClick": [
          {"target": {"ref": "/Canvas/Consent", "component": "ConsentDialog"}, "method": "Decline"}]}]}]}]}]})";
}

class ConsentTest : public ::testing::Test {
 protected:
  // The probe is registered under the type name the scene text uses. The two scenes differ in
  // their key alone: one remembers the answer under "ConsentAccepted", the other has no key.
  ConsentTest() {
    RegisterServicesTypes();
    Registry::Global().Component<LoadingProbe>("ServicesLoadingProbe");
    content.Write("scenes/Start.json", ConsentScene("ConsentAccepted"));
    content.Write("scenes/Forgetful.json", ConsentScene(""));
  }

  /// Starts a run of the game on the data folder, with the start screen loaded.
  Engine& Launch(const char* scene) {
    // Ends the previous run first. The data folder and the ui and ads members stay, so a second
    // launch finds the progress the first one stored, and ads is the same object throughout.
    engine.reset();
    EngineConfig config;
    config.dataDir = data.path();
    engine.emplace(config);
    engine->AddSystem(ui);
    engine->AddSystem(ads);
    Content::SetRoot(content.path());
    LoadErrors errors;
    // "Start" becomes "scenes/Start.json", looked up under the content root, so SetRoot has to
    // come before this.
    std::unique_ptr<Scene> built = BuildScene(std::string("scenes/") + scene + ".json", scene, 0, errors);
    EXPECT_TRUE(errors.empty()) << errors.ToString();
    engine->world().ReplaceActiveScene(std::move(built));
    engine->Tick(0.02f);
    return *engine;
  }
  ~ConsentTest() override {
    // Both systems are taken out while the engine still exists. The comma puts the two calls under
    // the one condition, which matters if a test ends without an engine.
    if (engine) engine->RemoveSystem(ads), engine->RemoveSystem(ui);
    engine.reset();
    Content::SetRoot({});
  }

  // Needs a launched scene, as neither lookup is checked for null. Each launch builds a new probe,
  // so the count starts again from 0.
  int Starts() { return GameObject::Find("/Loading")->GetComponent<LoadingProbe>()->starts; }

  ScratchFolder data;
  ScratchFolder content;
  UiSystem ui;
  AdsService ads;
  std::optional<Engine> engine;
};

struct ConsentCase {
  const char* button;
  AdConsent expected;
};

TEST_F(ConsentTest, EitherAnswerReachesTheServiceHidesTheQuestionAndIsRemembered) {
  for (const ConsentCase c : {ConsentCase{"Yes", AdConsent::Granted}, ConsentCase{"No", AdConsent::Denied}}) {
    SCOPED_TRACE(c.button);
    engine.reset();  // a fresh install: no saved progress
    // Without this the "Yes" pass would leave its key in the folder, and the "No" pass would start
    // with no panel to click.
    for (const auto& file : std::filesystem::directory_iterator(data.path())) std::filesystem::remove(file.path());
    Engine& run = Launch("Start");
    ASSERT_NE(GameObject::Find("/Canvas/Consent"), nullptr) << "a first-time player is asked";
    EXPECT_EQ(Starts(), 0);

    run.Click(std::string("/Canvas/Consent/") + c.button);
    run.Tick(0.02f);
    EXPECT_EQ(ads.consent(), c.expected);
    EXPECT_EQ(GameObject::Find("/Canvas/Consent"), nullptr);
    EXPECT_EQ(Starts(), 1);
    EXPECT_EQ(PlayerStore().GetInt("ConsentAccepted"), 1) << "declining is an answer too";

    // The next launch finds the answer and goes straight on without asking.
    Launch("Start");
    EXPECT_EQ(GameObject::Find("/Canvas/Consent"), nullptr);
    EXPECT_EQ(Starts(), 0) << "the loading screen starts itself when the key is set";
  }
}

TEST_F(ConsentTest, WithoutAKeyTheAnswerIsNotStoredAndASecondTapChangesNothing) {
  Engine& run = Launch("Forgetful");
  run.Click("/Canvas/Consent/No");
  run.Click("/Canvas/Consent/Yes");  // the same frame, before the panel went
  run.Tick(0.02f);
  // The first tap wins: No and Yes arrive with no tick between them, and the outcome must be
  // Denied with one start, not Granted or two starts.
  EXPECT_EQ(ads.consent(), AdConsent::Denied);
  EXPECT_EQ(Starts(), 1);
  EXPECT_FALSE(PlayerStore().HasKey("ConsentAccepted"));
  Launch("Forgetful");
  EXPECT_NE(GameObject::Find("/Canvas/Consent"), nullptr) << "nothing remembered, so asked again";
}

class AdsTest : public ServicesTest {
 protected:
  AdsTest() { engine.AddSystem(ads); }
  // The service is a member of this class, so it is destroyed before the engine in the base
  // fixture. Taking it out here keeps the engine from holding a dead system.
  ~AdsTest() override { engine.RemoveSystem(ads); }

  void Listen() {
    // Results pile up in the order they arrive, so a test can check both the sequence and that
    // nothing was reported twice.
    ads.rewardedVideoFinished.Add(this, [this](RewardedVideoResult r) { results.push_back(r); });
  }

  AdsService ads;
  std::vector<RewardedVideoResult> results;
};

TEST_F(AdsTest, TheBannerShowsWhereAskedAndHidesAndNeedsAConnection) {
  EXPECT_EQ(AdsService::Current(), &ads);
  EXPECT_FALSE(ads.banner().visible);
  ads.ShowBanner(BannerPosition::Top);
  EXPECT_TRUE(ads.banner().visible);
  EXPECT_EQ(ads.banner().rect.min, (Vector2{480, 620}));
  ads.ShowBanner(BannerPosition::BottomRight);
  // The two positions agree with each other: against the right edge the banner has 960 free units
  // to its left, and centred it has half of that, 480. The y values show that the origin is at the
  // bottom, with 0 for a bottom banner and 620 for a top one.
  EXPECT_EQ(ads.banner().rect.min, (Vector2{960, 0}));
  EXPECT_EQ(ads.banner().rect.size, AdsService::kBannerSize);

  Application::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_FALSE(ads.banner().visible) << "no ad to show offline";
  // The banner comes back with the connection and without another ShowBanner, so going offline
  // hides it but does not cancel the request.
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(ads.banner().visible);
  ads.HideBanner();
  EXPECT_FALSE(ads.banner().visible);
}

TEST_F(AdsTest, ARewardedVideoCountsDownInRealTimeWhileTheGameIsPausedThenReportsWatched) {
  Listen();
  ads.SetRewardedVideoSeconds(3);
  Time::SetTimeScale(0);  // the game pauses for the video
  ASSERT_TRUE(ads.IsRewardedVideoAvailable());
  ads.ShowRewardedVideo();
  EXPECT_TRUE(ads.rewardedVideo().visible);
  EXPECT_FLOAT_EQ(ads.rewardedVideo().secondsLeft, 3);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "one at a time";

  // 25 ticks of 0.1 are 2.5 seconds, which leaves 0.5 of the 3. The check below allows a small
  // error because the steps add up in floating point.
  Tick(25, 0.1f);
  EXPECT_TRUE(ads.rewardedVideo().visible);
  EXPECT_NEAR(ads.rewardedVideo().secondsLeft, 0.5f, 1e-4f);
  EXPECT_TRUE(results.empty());
  EXPECT_FLOAT_EQ(Time::time(), 0) << "game time stood still all along";

  ads.ShowRewardedVideo();  // a second request while it plays
  // These 0.5 seconds complete the 3 seconds of the first video. Had the second request restarted
  // the countdown, the video would still be showing here.
  Tick(5, 0.1f);
  EXPECT_EQ(results, (std::vector<RewardedVideoResult>{RewardedVideoResult::Watched}));
  EXPECT_FALSE(ads.rewardedVideo().visible);
  Tick(10, 0.1f);
  EXPECT_EQ(results.size(), 1u) << "the ignored request brings no second video";
}

TEST_F(AdsTest, AVideoFailsWithoutAConnectionAndIsSkippedWhenClosed) {
  Listen();
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  ads.ShowRewardedVideo();
  EXPECT_FALSE(ads.rewardedVideo().visible);
  Tick();
  EXPECT_EQ(results, (std::vector<RewardedVideoResult>{RewardedVideoResult::Failed}));

  Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  ads.ShowRewardedVideo();
  // No length is set in this test, so the video runs for the service's default, which must be
  // longer than this one second or closing would come too late to count as a skip.
  Tick(10, 0.1f);
  ads.CloseRewardedVideo();
  EXPECT_FALSE(ads.rewardedVideo().visible);
  Tick();
  // The list is not cleared between the two halves, so the earlier failure is still at its head.
  EXPECT_EQ(results, (std::vector<RewardedVideoResult>{RewardedVideoResult::Failed, RewardedVideoResult::Skipped}));
}

// A returning player skips the question (only "answered" is remembered), so the service sits at
// Unknown; the revive video must play for every answer, or returning players could never revive.
TEST_F(AdsTest, TheConsentAnswerIsRecordedButEveryAnswerStillGetsTheBannerAndTheVideo) {
  Listen();
  // The empty answer has to come first: the service starts at Unknown, and once SetConsent has run
  // the later passes no longer see that state.
  for (const std::optional<bool> answer : {std::optional<bool>{}, std::optional<bool>{true}, std::optional<bool>{false}}) {
    SCOPED_TRACE(answer ? (*answer ? "granted" : "denied") : "never asked this run");
    if (answer) ads.SetConsent(*answer);
    EXPECT_EQ(ads.consent(), answer ? (*answer ? AdConsent::Granted : AdConsent::Denied) : AdConsent::Unknown);
    ads.ShowBanner(BannerPosition::Bottom);
    EXPECT_TRUE(ads.banner().visible);
    ads.HideBanner();

    results.clear();
    ads.SetRewardedVideoSeconds(0.1f);
    ads.ShowRewardedVideo();
    // Ten default ticks are 0.2 seconds, enough to finish a video of 0.1.
    Tick(10);
    EXPECT_EQ(results, (std::vector<RewardedVideoResult>{RewardedVideoResult::Watched}));
  }
}

// A game component that listens for the reward the way the level manager does.
class ReviveProbe : public Script {
 public:
  int revives = 0;
  // The comparison adds 1 for Watched and 0 for Skipped or Failed.
  void OnRewardedVideo(RewardedVideoResult result) { revives += result == RewardedVideoResult::Watched; }
};

TEST_F(AdsTest, AListenerWhoseObjectIsGoneHearsNothing) {
  auto* probe = Make("LevelManager")->AddComponent<ReviveProbe>();
  ads.rewardedVideoFinished.Add(probe, &ReviveProbe::OnRewardedVideo);
  ads.SetRewardedVideoSeconds(0.1f);
  ads.ShowRewardedVideo();
  Tick(10);
  EXPECT_EQ(probe->revives, 1);

  engine.world().DestroyImmediate(probe->gameObject());
  ads.ShowRewardedVideo();
  Tick(10);
  // The probe went with its object, so its count can no longer be read. The test looks at the
  // event instead, where the handler must have been dropped.
  EXPECT_EQ(ads.rewardedVideoFinished.handlerCount(), 0u);
}

}  // namespace
