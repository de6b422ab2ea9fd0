// Broken controllers, clips, avatars and curves: each error names the file and the JSON pointer.

#include "anim_fixture.h"
#include "platform/anim/animation_curve.h"
#include "platform/content/content_folder.h"
#include "platform/content/resources.h"
#include "platform/content/scene_builder.h"
#include "platform/content/test_content_folder.h"
#include "platform/scene/scene.h"

namespace {

// Feeds broken JSON to the animation loaders and checks that each failure is reported with the
// right file, JSON pointer and message. The plain tests parse controller text in memory through
// ControllerErrors, often wrapped by OneLayer, and then search or count the errors. The
// AssetFilesTest cases first write files into a TestContentFolder and load them through Assets,
// Resources or BuildScene, which also shows which file an error is charged to when one asset
// refers to another. A failed load tests as false; its details arrive in LoadErrors, or in the log
// for Resources::Load, which is given no error list.
struct BadController {
  const char* name;
  // Held as a std::string because OneLayer returns a temporary; a const char* into it would dangle
  // once the table was built.
  std::string json;
  // Compared for exact equality, so it has to spell out the whole path from the root of the
  // document, with indices from 0.
  const char* pointer;
  // Looked up with find, so a part of the message is enough and the wording around it may change.
  const char* message;
};

// Wraps a JSON array of states in a controller with one layer, Base, and two parameters, go (bool)
// and speed (float), for the cases to use. The extra text lands between the layer's name and its
// states, so it must be whole members followed by a comma, as the defaultState case shows.
std::string OneLayer(const std::string& states, const std::string& extra = "") {
  return R"({"parameters": [{"name": "go", "type": "bool"}, {"name": "speed", "type": "float"}],
             "layers": [{"name": "Base", )" + extra + R"("states": )" + states + "}]}";
}

TEST(ControllerLoadErrors, NameTheFileAndThePointer) {
  // A plain TEST has no AnimTest fixture behind it, so the types are registered here, before any
  // JSON is read.
  RegisterAnimationTypes();
  // The parts of an entry that are not under test are kept in order. The transition to Nowhere,
  // for example, has a proper condition on go, so it can't be rejected for lacking both conditions
  // and an exit time. For values out of order the pointer names the later element: thresholds 1
  // then 0.5 are reported at children/1.
  const BadController cases[] = {
      {"transition to a missing state",
       OneLayer(R"([{"name": "Idle", "transitions": [{"to": "Nowhere", "conditions": [{"parameter": "go", "mode": "if"}]}]}])"),
       "/layers/0/states/0/transitions/0/to", "no state named \"Nowhere\" in layer \"Base\""},
      {"condition on a missing parameter",
       OneLayer(R"([{"name": "Idle", "transitions": [{"to": "Idle", "conditions": [{"parameter": "jump", "mode": "if"}]}]}])"),
       "/layers/0/states/0/transitions/0/conditions/0/parameter", "no parameter named \"jump\""},
      {"condition that does not fit the parameter",
       OneLayer(R"([{"name": "Idle", "transitions": [{"to": "Idle", "conditions": [{"parameter": "go", "mode": "greater", "threshold": 1}]}]}])"),
       "/layers/0/states/0/transitions/0/conditions/0/parameter", "must be a float or an int"},
      {"transition that would always fire", OneLayer(R"([{"name": "Idle", "transitions": [{"to": "Idle"}]}])"),
       "/layers/0/states/0/transitions/0", "needs conditions, an exit time, or both"},
      {"missing default state", OneLayer(R"([{"name": "Idle"}])", R"("defaultState": "Run", )"), "/layers/0/defaultState",
       "no state named \"Run\""},
      {"blend tree on a missing parameter",
       OneLayer(R"([{"name": "Move", "blendTree": {"parameter": "forward", "children": [{"clip": )" + TurnClip(1, 0) +
                R"(, "threshold": 0}]}}])"),
       "/layers/0/states/0/blendTree/parameter", "no parameter named \"forward\""},
      {"blend tree thresholds out of order",
       OneLayer(R"([{"name": "Move", "blendTree": {"parameter": "speed", "children": [{"clip": )" + TurnClip(1, 0) +
                R"(, "threshold": 1}, {"clip": )" + TurnClip(1, 0) + R"(, "threshold": 0.5}]}}])"),
       "/layers/0/states/0/blendTree/children/1/threshold", "thresholds must increase"},
      {"unknown behaviour type", OneLayer(R"([{"name": "Idle", "behaviours": [{"type": "NoSuchBehaviour"}]}])"),
       "/layers/0/states/0/behaviours/0/type", "no state behaviour type is called \"NoSuchBehaviour\""},
      {"inline clip with keys out of order",
       OneLayer(R"([{"name": "Idle", "clip": {"length": 1, "tracks": [{"path": "Bone", "rotation": [
                 {"time": 0.5, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 10, 0]}]}]}}])"),
       "/layers/0/states/0/clip/tracks/0/rotation/1/time", "increasing time order"},
      {"clip key past its length",
       OneLayer(R"([{"name": "Idle", "clip": {"length": 1, "tracks": [{"path": "Bone", "position": [{"time": 2, "value": [0, 0, 0]}]}]}}])"),
       "/layers/0/states/0/clip/length", "has a key at 2"},
      {"unknown state field", OneLayer(R"([{"name": "Idle", "spead": 2}])"), "/layers/0/states/0/spead",
       "unknown state field \"spead\""},
      {"duplicate state", OneLayer(R"([{"name": "Idle"}, {"name": "Idle"}])"), "/layers/0/states/1/name",
       "a second state named \"Idle\""},
      {"bad parameter type", R"({"parameters": [{"name": "x", "type": "double"}], "layers": []})", "/parameters/0/type",
       "expected one of float, int, bool, trigger"},
      {"parameter type of the wrong kind", R"({"parameters": [{"name": "x", "type": []}], "layers": []})",
       "/parameters/0/type", "expected one of float, int, bool, trigger, got an array"},
      {"layer name of the wrong kind", R"({"layers": [{"name": true, "states": []}]})", "/layers/0/name",
       "expected a layer name, got true"},
  };
  for (const BadController& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadErrors errors = ControllerErrors(c.json);
    // One match among the errors is enough, but file, pointer and message must all agree on the
    // same error.
    bool found = false;
    for (const LoadError& e : errors.all())
      found |= e.file == "test.controller.json" && e.pointer == c.pointer && e.message.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << errors.ToString();
  }
}

// Each repeat is one error at the repeat, however many came before it, so the work and the report
// grow with the count and not with its square.
TEST(ControllerLoadErrors, EachRepeatedNameIsOneError) {
  RegisterAnimationTypes();
  // 300 copies give 299 repeats, more than the report lists in full, so both the true count and
  // the cut-off are exercised.
  constexpr std::size_t kCopies = 300;
  // The three arrays are left open here; each case below adds the closing bracket together with
  // the text that surrounds it.
  std::string states = "[";
  std::string parameters = "[";
  std::string tracks = "[";
  for (std::size_t i = 0; i < kCopies; ++i) {
    const std::string comma = i == 0 ? "" : ", ";
    states += comma + R"({"name": "Idle"})";
    parameters += comma + R"({"name": "go", "type": "bool"})";
    tracks += comma + R"({"path": "Bone", "rotation": [{"time": 0, "value": [0, 0, 0]}]})";
  }
  const struct {
    const char* name;
    std::string json;
    const char* firstRepeat;  // the pointer of the first error
  } cases[] = {
      {"states", R"({"layers": [{"states": )" + states + "]}]}", "/layers/0/states/1/name"},
      {"parameters", R"({"parameters": )" + parameters + R"(], "layers": []})", "/parameters/1"},
      {"clip tracks", OneLayer(R"([{"name": "Idle", "clip": {"length": 1, "tracks": )" + tracks + "]}}]"),
       "/layers/0/states/0/clip/tracks/1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadErrors errors = ControllerErrors(c.json);
    // The first copy is legal and the other 299 count once each. size() gives this full count,
    // while all() holds just the listed errors. Stopping here on a mismatch keeps front() below
    // from running on an empty list.
    ASSERT_EQ(errors.size(), kCopies - 1) << errors.all().front().ToString();
    // Index 1 is the second copy. A repeated state is reported at its name, a repeated parameter
    // or track at the element itself.
    EXPECT_EQ(errors.front().pointer, c.firstRepeat);
    EXPECT_EQ(errors.all().size(), LoadErrors::kMaxListed);
    const std::string text = errors.ToString();
    // 299 errors less the 199 announced here leaves 100 listed, so this text has to change along
    // with kMaxListed or kCopies.
    EXPECT_NE(text.find("... and 199 more error(s)"), std::string::npos) << text.substr(text.size() - 200);
  }
}

// Adds a content folder to AnimTest. Since gtest builds a new fixture for each test, a test writes
// the files it needs itself, before it loads anything.
class AssetFilesTest : public AnimTest {
 protected:
  TestContentFolder folder;
};

TEST_F(AssetFilesTest, MissingClipIsReportedAtTheStateThatNamesIt) {
  folder.Write("anim/robot.controller.json", R"({"layers": [{"states": [{"name": "Idle", "clip": "anim/idle.clip.json"},
                                                                       {"name": "Walk", "clip": "anim/walk.clip.json"}]}]})");
  // Only the Idle clip is written. The good first state shows that a working reference adds no
  // error and that the index in the pointer is the failing state's.
  folder.Write("anim/idle.clip.json", TurnClip(1, 10));
  LoadErrors errors;
  EXPECT_FALSE(Assets::Load<AnimatorController>("anim/robot.controller.json", errors));
  ASSERT_EQ(errors.size(), 1u) << errors.ToString();
  // There is no clip file to point into, so the error belongs to the controller and points at the
  // reference.
  EXPECT_EQ(errors.front().file, "anim/robot.controller.json");
  EXPECT_EQ(errors.front().pointer, "/layers/0/states/1/clip");
  EXPECT_NE(errors.front().message.find("cannot load animation clip \"anim/walk.clip.json\""), std::string::npos)
      << errors.front().message;
}

TEST_F(AssetFilesTest, ErrorsInsideAClipFileNameThatFile) {
  folder.Write("anim/robot.controller.json", R"({"layers": [{"states": [{"name": "Idle", "clip": "anim/idle.clip.json"}]}]})");
  // The track has no path and its rotation list is empty. The expected pointer starts at the root
  // of the clip file and says nothing of the state that refers to it.
  folder.Write("anim/idle.clip.json", R"({"length": 1, "tracks": [{"rotation": []}]})");
  LoadErrors errors;
  EXPECT_FALSE(Assets::Load<AnimatorController>("anim/robot.controller.json", errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front().file, "anim/idle.clip.json");
  EXPECT_EQ(errors.front().pointer, "/tracks/0");
}

TEST_F(AssetFilesTest, ControllersLoadByResourceNameAndAreShared) {
  // The loads below leave out the resources/ prefix and the .controller.json ending.
  folder.Write("resources/TPSAnimatorContoller.controller.json", R"({"layers": [{"states": [{"name": "Locomotion"}]}]})");
  auto first = Resources::Load<AnimatorController>("TPSAnimatorContoller");
  auto again = Resources::Load<AnimatorController>("TPSAnimatorContoller");
  // Needed before the comparison: two failed loads would both be null and compare equal.
  ASSERT_TRUE(first);
  EXPECT_EQ(first, again);  // so assigning it every frame is a no-op swap
  // Capturing starts after the good loads, so the error found belongs to the missing name.
  LogCapture log;
  EXPECT_FALSE(Resources::Load<AnimatorController>("SwimmingAnimator"));
  EXPECT_TRUE(log.ContainsError("SwimmingAnimator"));
}

TEST_F(AssetFilesTest, SceneAnimatorWithABrokenControllerFailsTheScene) {
  // There is no state B. The exit time makes the transition valid in other respects, so its target
  // is what fails.
  folder.Write("anim/bad.controller.json", R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]}]})");
  folder.Write("scenes/Test.json", R"({"objects": [{"name": "Robot", "components": [
    {"type": "Animator", "controller": "anim/bad.controller.json", "applyRootMotion": false}]}]})");
  LoadErrors errors;
  EXPECT_FALSE(BuildScene("scenes/Test.json", "Test", 0, errors));
  // The controller's error may stand anywhere in the list, so the test does not depend on how many
  // errors the scene reports or in which order.
  bool named = false;
  for (const LoadError& e : errors.all())
    named |= e.file == "anim/bad.controller.json" && e.pointer == "/layers/0/states/0/transitions/0/to";
  EXPECT_TRUE(named) << errors.ToString();
}

TEST_F(AssetFilesTest, AvatarFileNamesUnknownBones) {
  // Hips is accepted and Tail is not; the single error expected below proves both.
  folder.Write("anim/odd.avatar.json", R"({"bones": {"Hips": "Hips", "Tail": "Hips/Tail"}})");
  LoadErrors errors;
  EXPECT_FALSE(Assets::Load<Avatar>("anim/odd.avatar.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().pointer, "/bones/Tail");
}

TEST_F(AssetFilesTest, CurveFileWithKeysOutOfOrder) {
  // The third key, at 0.1, falls before the second, at 0.3, so the error is placed at index 2, the
  // key that breaks the order.
  folder.Write("anim/recoil.curve.json", R"({"keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}, {"time": 0.1, "value": 0}]})");
  LoadErrors errors;
  EXPECT_FALSE(Assets::Load<AnimationCurve>("anim/recoil.curve.json", errors));
  ASSERT_EQ(errors.size(), 1u) << errors.ToString();
  EXPECT_EQ(errors.front().file, "anim/recoil.curve.json");
  EXPECT_EQ(errors.front().pointer, "/keys/2/time");
}

}  // namespace
