// Instantiate: copies of prefabs and of live objects placed into the running scene.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/instantiate.h"
#include "platform/core/log.h"

namespace {

using ::testing::ElementsAre;

// Squad links both to its own children and out to Base, and the drone prefab links to its own
// Rotor and to Base. Each test can then tell links that must move into a copy from links that must
// keep pointing at the running scene.
class InstantiateTest : public ContentFixture {
 protected:
  InstantiateTest() {
    folder.Write("prefabs/drone.json", R"({"name": "Drone", "tag": "Enemy", "layer": "Player",
      "components": [{"type": "Recorder", "id": "drone", "peer": {"ref": "/Base"}},
                     {"type": "Gauge", "spot": {"ref": "./Rotor"}}],
      "children": [{"name": "Rotor", "position": [0, 1, 0]}]})");
    scene_ = &Run(R"({"objects": [
      {"name": "Base", "position": [100, 0, 0], "components": [{"type": "Health"}]},
      {"name": "Squad", "tag": "Respawn", "layer": "Ragdoll", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Gauge", "count": 5, "label": "squad", "other": {"ref": "/Squad/Leader"},
                       "health": {"ref": "/Base", "component": "Health"},
                       "onFire": [{"target": {"ref": "/Squad/Leader", "component": "Recorder"}, "method": "Ping"}]},
                      {"type": "Health", "enabled": false}],
       "children": [
         {"name": "Leader", "components": [{"type": "Recorder", "id": "leader", "partner": {"ref": "/Squad/Follower"}}]},
         {"name": "Follower", "active": false, "components": [{"type": "Recorder", "id": "follower", "peer": {"ref": "/Base"}}]}
       ]}]})");
    engine().Tick(0.02f);  // the scene's own components have started
    // Starting the scene has already logged lines for its own Recorder components. Clearing them
    // lets the tests compare the whole log with what a copy adds.
    Recorder::log.clear();
  }

  // Uses EXPECT because gtest's ASSERT macros need a function that returns void. A failed load is
  // recorded as a test failure and the null pointer is still handed to the caller.
  std::shared_ptr<const Prefab> LoadPrefab(const std::string& path) {
    LoadErrors errors;
    auto prefab = Assets::Load<Prefab>(path, errors);
    EXPECT_TRUE(prefab) << errors.ToString();
    return prefab;
  }

  // Not owned here: Run returns a reference and this keeps its address.
  Scene* scene_ = nullptr;
};

TEST_F(InstantiateTest, APrefabCopyAwakensNowAndStartsNextFrame) {
  auto prefab = LoadPrefab("prefabs/drone.json");
  GameObject* drone = Instantiate(prefab, Vector3(5, 0, 0), Math::Euler(0, 90, 0));
  ASSERT_NE(drone, nullptr);
  EXPECT_EQ(drone->name(), "Drone(Clone)");
  EXPECT_EQ(drone->scene(), scene_);
  EXPECT_EQ(drone->tag(), "Enemy");
  EXPECT_TRUE(drone->activeInHierarchy());
  // ElementsAre compares the whole log in order. No Tick has run since the call, so both lines
  // were written inside Instantiate itself.
  EXPECT_THAT(Recorder::log, ElementsAre("Awake drone", "OnEnable drone"));
  EXPECT_NEAR(glm::distance(drone->transform()->position(), Vector3(5, 0, 0)), 0.0f, 1e-5f);

  // Its links: "./" into the copy, "/" into the running scene.
  EXPECT_EQ(drone->GetComponent<Gauge>()->spot.get(), drone->FindChild("Rotor")->transform());
  EXPECT_EQ(drone->GetComponent<Recorder>()->peer.get(), scene_->FindPath("/Base"));

  // The log is not cleared before this frame, so the full list below also shows that Awake and
  // OnEnable do not run a second time.
  engine().Tick(0.02f);
  EXPECT_THAT(Recorder::log, ElementsAre("Awake drone", "OnEnable drone", "Start drone"));
}

TEST_F(InstantiateTest, APrefabCopyUnderAParentTakesAWorldPose) {
  auto prefab = LoadPrefab("prefabs/drone.json");
  Transform* parent = scene_->FindPath("/Base")->transform();
  // The position is in world space: (100, 5, 0) under Base at (100, 0, 0) has to come out as local
  // (0, 5, 0).
  GameObject* drone = Instantiate(prefab, Vector3(100, 5, 0), Quat::identity, parent);
  ASSERT_NE(drone, nullptr);
  EXPECT_EQ(drone->parent(), scene_->FindPath("/Base"));
  EXPECT_NEAR(glm::distance(drone->transform()->localPosition(), Vector3(0, 5, 0)), 0.0f, 1e-5f);

  // With a parent but no pose, the copy keeps the prefab's own local position. The drone file
  // gives none, so the copy sits on Base at local zero.
  GameObject* kept = Instantiate(*prefab, parent);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->transform()->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(scene_->FindPath("/Base")->childCount(), 2u);
}

TEST_F(InstantiateTest, ALiveCopyRetargetsInternalLinksAndKeepsExternalOnes) {
  GameObject* original = scene_->FindPath("/Squad");
  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  EXPECT_EQ(copy->name(), "Squad(Clone)");
  EXPECT_EQ(copy->tag(), "Respawn");
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_NEAR(glm::distance(copy->transform()->position(), original->transform()->position()), 0.0f, 1e-5f);

  GameObject* leader = copy->FindChild("Leader");
  GameObject* follower = copy->FindChild("Follower");
  ASSERT_NE(leader, nullptr);
  ASSERT_NE(follower, nullptr);
  const Gauge* gauge = copy->GetComponent<Gauge>();
  EXPECT_EQ(gauge->count, 5);
  EXPECT_EQ(gauge->label, "squad");
  // The scene file wrote this link as /Squad/Leader, a path that still names the original's child.
  // The copy must therefore map the target to its counterpart, not look the path up again.
  EXPECT_EQ(gauge->other.get(), leader);
  // Base lies outside the copied subtree and has no counterpart, so original and copy share this
  // one Health.
  EXPECT_EQ(gauge->health.get(), scene_->FindPath("/Base")->GetComponent<Health>());
  ASSERT_EQ(gauge->onFire.bindings.size(), 1u);
  EXPECT_EQ(gauge->onFire.bindings[0].target.get(), leader->GetComponent<Recorder>());
  EXPECT_EQ(leader->GetComponent<Recorder>()->partner.get(), follower->GetComponent<Recorder>());
  EXPECT_EQ(follower->GetComponent<Recorder>()->peer.get(), scene_->FindPath("/Base"));

  // Flags come along: the disabled component and the inactive child stay that way.
  EXPECT_FALSE(copy->GetComponent<Health>()->enabled());
  EXPECT_FALSE(follower->activeSelf());
  // Leader is the one Recorder on an active object in the copy. Follower's links are filled in,
  // but being inactive it gets neither Awake nor OnEnable.
  EXPECT_THAT(Recorder::log, ElementsAre("Awake leader", "OnEnable leader"));
}

TEST_F(InstantiateTest, CopyingAComponentGivesTheCopysComponent) {
  const Gauge* original = scene_->FindPath("/Squad")->GetComponent<Gauge>();
  // Given a component, Instantiate copies the whole object holding it, children included, and
  // returns the matching component of the copy. A pointer to const goes in and a mutable one comes
  // out.
  Gauge* copy = Instantiate(original, Vector3(0, 0, 9), Quat::identity);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->gameObject()->name(), "Squad(Clone)");
  EXPECT_EQ(copy->other.get(), copy->gameObject()->FindChild("Leader"));
}

TEST_F(InstantiateTest, AnUnregisteredComponentIsLeftOutWithAnErrorLine) {
  GameObject* original = scene_->FindPath("/Base");
  // AddComponent needs just the C++ type, while copying depends on the type being registered. The
  // rest of the object must still be copied.
  original->AddComponent<Unlisted>();
  LogCapture capture;
  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
  EXPECT_NE(copy->GetComponent<Health>(), nullptr);
  EXPECT_TRUE(capture.ContainsError("Instantiate: /Base has a Unlisted component")) << capture.lines().size();
}

TEST_F(InstantiateTest, APrefabThatDoesNotBuildGivesNothing) {
  // The file is well formed, so loading it succeeds. The link to /Nobody is looked up when a copy
  // is built, and that is where it fails.
  folder.Write("prefabs/broken.json", R"({"name": "Broken", "components": [{"type": "Gauge", "other": {"ref": "/Nobody"}}]})");
  auto prefab = LoadPrefab("prefabs/broken.json");
  const std::size_t roots = scene_->rootCount();
  LogCapture capture;
  EXPECT_EQ(Instantiate(prefab, Vector3(0), Quat::identity), nullptr);
  // A copy that fails part way must leave nothing behind in the scene.
  EXPECT_EQ(scene_->rootCount(), roots);
  // Instantiate takes no LoadErrors, so a failure shows as a null result plus a logged line with
  // the file, the pointer and the reason.
  EXPECT_TRUE(capture.ContainsError(R"(prefabs/broken.json:/components/0/other: no object at "/Nobody")"));
}

}  // namespace
