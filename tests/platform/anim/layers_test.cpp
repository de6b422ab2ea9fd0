// Layer blending: weights, bone masks, additive layers, and bones going back to their pose.

#include "anim_fixture.h"

namespace {

// A constant pose: the named bones turned `yaw` degrees about y.
std::string Pose(std::initializer_list<const char*> paths, float yaw) {
  // One track per path, each with a single key at time 0, which holds for the whole clip. The
  // comma precedes all tracks but the first.
  std::string tracks;
  for (const char* p : paths)
    tracks += std::string(tracks.empty() ? "" : ",") + R"({"path": ")" + p + R"(", "rotation": [{"time": 0, "value": [0, )" +
              std::to_string(yaw) + R"(, 0]}]})";
  return R"({"length": 1, "loop": true, "tracks": [)" + tracks + "]}";
}

// A rig with two sibling bones, so that turning one never moves the other and each shows the
// effect of its own tracks alone.
class LayersTest : public AnimTest {
 protected:
  LayersTest() {
    GameObject* rig = Make("Rig");
    upper = Make("Upper", rig)->transform();
    lower = Make("Lower", rig)->transform();
    animator = rig->AddComponent<Animator>();
  }
  // The signed difference from 0, so an angle just below 360 counts as slightly negative and not
  // as nearly a full turn.
  static float Yaw(const Transform* t) { return Math::DeltaAngle(0, t->localEulerAngles().y); }

  Transform* upper = nullptr;
  Transform* lower = nullptr;
  Animator* animator = nullptr;
};

TEST_F(LayersTest, OverrideLayerBlendsByWeightWithinItsMask) {
  // Both clips turn both bones, so only the mask can keep the second layer away from "Lower".
  // "Upper" goes from 10 toward 50 by the weight: 0.25 gives 10 + 0.25 * 40 = 20.
  animator->SetController(ControllerFrom(R"({"layers": [
    {"name": "Base", "states": [{"name": "Stand", "clip": )" + Pose({"Upper", "Lower"}, 10) + R"(}]},
    {"name": "Aim", "weight": 0, "mask": ["Upper"], "states": [{"name": "Aiming", "clip": )" + Pose({"Upper", "Lower"}, 50) +
                                   R"(}]}]})"));
  EXPECT_EQ(animator->layerCount(), 2);
  EXPECT_EQ(animator->GetLayerIndex("Aim"), 1);
  EXPECT_EQ(animator->GetLayerName(1), "Aim");
  const struct {
    float weight;
    float upper;
  } cases[] = {{0, 10}, {0.25f, 20}, {0.5f, 30}, {1, 50}, {3, 50}, {-1, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weight);
    // Weights outside 0 to 1 are clamped when set: 3 acts like 1 and gives 50, -1 like 0 and gives
    // 10.
    animator->SetLayerWeight(1, c.weight);
    Tick();
    EXPECT_NEAR(Yaw(upper), c.upper, 0.05f);
    EXPECT_NEAR(Yaw(lower), 10, 0.05f);  // outside the mask
  }
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);  // clamped from -1
}

TEST_F(LayersTest, BaseLayerCountsFullyWhateverItsWeight) {
  animator->SetController(ControllerFrom(R"({"layers": [{"states": [{"name": "Stand", "clip": )" + Pose({"Upper"}, 10) +
                                         R"(}]}]})"));
  // The base layer has nothing beneath it to blend with, so even weight 0 leaves its full 10
  // degrees.
  animator->SetLayerWeight(0, 0);
  Tick();
  EXPECT_NEAR(Yaw(upper), 10, 0.05f);
}

TEST_F(LayersTest, AdditiveLayerAddsItsMotionFromTheFirstFrame) {
  // The additive clip starts at 100 degrees on purpose. Its first frame is the reference and only
  // the change from it is added, so neither the 100 nor a share of it may show up in the result.
  animator->SetController(ControllerFrom(R"({"layers": [
    {"states": [{"name": "Stand", "clip": )" + Pose({"Upper"}, 10) + R"(}]},
    {"name": "Breathe", "blending": "additive", "weight": 0.5, "states": [{"name": "In", "clip":
      {"length": 1, "tracks": [{"path": "Upper", "rotation": [{"time": 0, "value": [0, 100, 0]}, {"time": 1, "value": [0, 140, 0]}]}]}}]}]})"));
  Tick(25);  // the additive clip at 0.5 s: 20 degrees past its first frame, at half weight
  EXPECT_NEAR(Yaw(upper), 10 + 10, 0.05f);
}

TEST_F(LayersTest, BonesNoStateAnimatesGoBackToTheirPose) {
  // Has to come before SetController: the pose a bone returns to is the one it has when the
  // controller is bound, not the one it had when the animator was added.
  upper->SetLocalEulerAngles({0, 5, 0});
  animator->SetController(ControllerFrom(R"({"parameters": [{"name": "low", "type": "trigger"}], "layers": [{"states": [
    {"name": "UpperOnly", "clip": )" + Pose({"Upper"}, 30) + R"(, "transitions": [{"to": "LowerOnly", "conditions": [{"parameter": "low", "mode": "if"}]}]},
    {"name": "LowerOnly", "clip": )" + Pose({"Lower"}, 60) + R"(}]}]})"));
  Tick();
  EXPECT_NEAR(Yaw(upper), 30, 0.05f);
  animator->SetTrigger("low");
  // The transition has no duration, so one tick completes it and the first clip has no share left
  // in the pose.
  Tick();
  EXPECT_NEAR(Yaw(upper), 5, 0.05f);  // the pose it had when the animator bound it
  EXPECT_NEAR(Yaw(lower), 60, 0.05f);
}

TEST_F(LayersTest, UnknownLayerIsReported) {
  animator->SetController(ControllerFrom(R"({"layers": [{"states": [{"name": "Stand"}]}]})"));
  // Starts after the controller is set, so the single line counted below can only come from
  // SetLayerWeight.
  LogCapture log;
  animator->SetLayerWeight(3, 1);
  EXPECT_TRUE(log.ContainsError("SetLayerWeight: no layer 3"));
  EXPECT_EQ(log.lines().size(), 1u);
  // An unknown name gives -1, so the result needs a check before it is used as a layer index.
  EXPECT_EQ(animator->GetLayerIndex("Missing"), -1);
}

}  // namespace
