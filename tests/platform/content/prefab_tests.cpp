// Prefab instances in scene files: their own keys, overrides of the root's and children's
// fields, children added to an instance, prefabs inside prefabs, and building a prefab on its own.

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/asset.h"

namespace {

// The turret has a Health and a Gauge on its root, a Health on Barrel and a Gauge on Tip. The same
// component types recur at different depths, so an override that lands on the wrong object shows
// up as a wrong value.
class PrefabTest : public ContentFixture {
 protected:
  PrefabTest() {
    // The root object is wrapped in an "objects" array with one entry here, while the other
    // prefabs written by these tests are bare objects. Both forms load.
    folder.Write("prefabs/turret.json", R"({"objects": [{
      "name": "Turret", "tag": "Enemy", "position": [1, 2, 3],
      "components": [{"type": "Health", "startingHealth": 80}, {"type": "Gauge", "count": 1,
                      "points": [{"SpawnPoint": {"ref": "./Barrel"}}]}],
      "children": [{"name": "Barrel", "components": [{"type": "Health", "lives": 9}],
                    "children": [{"name": "Tip", "components": [{"type": "Gauge"}]}]}]
    }]})");
  }
};

TEST_F(PrefabTest, AnInstanceTakesThePrefabAndItsOwnKeys) {
  Scene& scene = Run(R"({"objects": [
    {"prefab": "prefabs/turret.json"},
    {"prefab": "prefabs/turret.json", "name": "Turret 2", "position": [10, 0, 4], "rotation": [0, 90, 0],
     "scale": [2, 2, 2], "active": false}]})");
  // An instance without a "name" takes the one in the prefab, so it is found as /Turret.
  GameObject* plain = scene.FindPath("/Turret");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->tag(), "Enemy");
  EXPECT_EQ(plain->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_TRUE(plain->activeInHierarchy());
  GameObject* second = scene.FindPath("/Turret 2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->transform()->localPosition(), Vector3(10, 0, 4));
  EXPECT_EQ(second->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(JsonNear(Read("/Turret 2:Transform.localRotation"), Json::parse("[0, 90, 0]")));
  EXPECT_FALSE(second->activeSelf());
  EXPECT_NE(scene.FindPath("/Turret 2/Barrel/Tip"), nullptr);
  // Two instances of three objects each: Turret, Barrel and Tip.
  EXPECT_EQ(scene.objectCount(), 6u);
}

// A key in "set" is an optional child path and colon, then component and field.
// "Health.startingHealth" is on the root and "Barrel/Tip:Gauge.count" two levels down. "enabled"
// and the Transform's fields are reached in the same way.
TEST_F(PrefabTest, OverridesReachTheRootAndChildrenByPath) {
  Run(R"({"objects": [{"prefab": "prefabs/turret.json", "set": {
    "Health.startingHealth": 50,
    "Gauge.label": "left",
    "Barrel:Health.lives": 4,
    "Barrel/Tip:Gauge.count": 12,
    "Barrel/Tip:Gauge.enabled": false,
    "Barrel:Transform.localPosition": [0, 1, 0]}}]})");
  EXPECT_EQ(Read("/Turret:Health.startingHealth"), 50);
  // turret.json does not mention lives on the root, so 3 is what a Health has when no file sets
  // it. Barrel's 9 comes from the file and is replaced below.
  EXPECT_EQ(Read("/Turret:Health.lives"), 3);  // not overridden: the prefab's value
  EXPECT_EQ(Read("/Turret:Gauge.label"), "left");
  EXPECT_EQ(Read("/Turret:Gauge.count"), 1);
  EXPECT_EQ(Read("/Turret/Barrel:Health.lives"), 4);
  EXPECT_EQ(Read("/Turret/Barrel/Tip:Gauge.count"), 12);
  EXPECT_EQ(Read("/Turret/Barrel/Tip:Gauge.enabled"), false);
  EXPECT_EQ(Read("/Turret/Barrel:Transform.localPosition"), Json::parse("[0, 1, 0]"));
}

// Barrel gives no tag or layer of its own and must stay at "Untagged" and 0: children do not
// inherit what the instance sets on its root.
TEST_F(PrefabTest, AnInstanceTagAndLayerReplaceTheRootsOnly) {
  Scene& scene = Run(R"({"objects": [
    {"prefab": "prefabs/turret.json", "name": "Ally", "tag": "Player", "layer": "Ragdoll"},
    {"prefab": "prefabs/turret.json", "name": "Foe"}]})");
  const GameObject* ally = scene.FindPath("/Ally");
  EXPECT_EQ(ally->tag(), "Player");
  EXPECT_EQ(ally->layer(), 8);
  EXPECT_EQ(scene.FindPath("/Ally/Barrel")->tag(), "Untagged");
  EXPECT_EQ(scene.FindPath("/Ally/Barrel")->layer(), 0);
  EXPECT_EQ(scene.FindPath("/Foe")->tag(), "Enemy");  // the prefab's own, untouched by the other instance
  EXPECT_EQ(scene.FindPath("/Foe")->layer(), 0);
}

TEST_F(PrefabTest, ChildrenAddedToAnInstanceFollowThePrefabsOwnAndLinkFromTheInstance) {
  Scene& scene = Run(R"({"objects": [
    {"name": "Elsewhere"},
    {"prefab": "prefabs/turret.json", "set": {"Barrel:Health.lives": 7}, "children": [
      {"name": "Sign", "position": [0, 3, 0], "components": [
        {"type": "Gauge", "spot": {"ref": "./Barrel/Tip"}, "other": {"ref": "/Elsewhere"}}]},
      {"prefab": "prefabs/turret.json", "name": "Escort", "tag": "Player"}]}]})");
  const Transform* root = scene.FindPath("/Turret")->transform();
  // Stops the test if a child is missing, because the lines below index the children. The prefab's
  // own child comes first, then the added ones in file order.
  ASSERT_EQ(root->childCount(), 3u);
  EXPECT_EQ(root->GetChild(0)->gameObject()->name(), "Barrel");
  EXPECT_EQ(root->GetChild(1)->gameObject()->name(), "Sign");
  EXPECT_EQ(root->GetChild(2)->gameObject()->name(), "Escort");
  const Gauge* sign = scene.FindPath("/Turret/Sign")->GetComponent<Gauge>();
  // "./" in an added child starts at the Turret instance it was added to, not at Sign, which has
  // no Barrel below it.
  EXPECT_EQ(sign->spot.get(), scene.FindPath("/Turret/Barrel/Tip")->transform());
  EXPECT_EQ(sign->other.get(), scene.FindPath("/Elsewhere"));
  EXPECT_EQ(Read("/Turret/Barrel:Health.lives"), 7);
  // Escort is a turret inside a turret, so two Barrels exist. The key "Barrel:Health.lives" is
  // resolved from the outer instance and must not reach the inner one.
  EXPECT_EQ(Read("/Turret/Escort/Barrel:Health.lives"), 9);  // the prefab's, not the outer override
  EXPECT_EQ(scene.FindPath("/Turret/Escort")->tag(), "Player");
  // The escort's own "./" link stays inside the escort.
  EXPECT_EQ(scene.FindPath("/Turret/Escort")->GetComponent<Gauge>()->points.at(0).SpawnPoint.get(),
            scene.FindPath("/Turret/Escort/Barrel")->transform());
  // Elsewhere, the turret's three objects, Sign, and the escort's three: eight in all.
  EXPECT_EQ(scene.objectCount(), 1u + 3u + 1u + 3u);
}

TEST_F(PrefabTest, AVariantsAddedChildrenLinkFromTheVariantsRoot) {
  // A variant is a prefab whose root is itself a prefab instance. The "./Barrel" written in it
  // leads to an object that comes from turret.json, so it can be resolved only against the
  // combined tree.
  folder.Write("prefabs/signed_turret.json", R"({"prefab": "prefabs/turret.json", "name": "Signed", "children": [
    {"name": "Sign", "components": [{"type": "Gauge", "spot": {"ref": "./Barrel"}}]}]})");
  Scene& scene = Run(R"({"objects": [{"prefab": "prefabs/signed_turret.json"}]})");
  EXPECT_EQ(scene.FindPath("/Signed/Sign")->GetComponent<Gauge>()->spot.get(),
            scene.FindPath("/Signed/Barrel")->transform());
}

// An override replaces the whole field and is not merged with it. The prefab's single point, with
// its link to Barrel, has to disappear together with that link.
TEST_F(PrefabTest, AnOverriddenLinkFieldKeepsOnlyTheOverride) {
  Scene& scene = Run(R"({"objects": [
    {"name": "Elsewhere"},
    {"prefab": "prefabs/turret.json", "set": {"Gauge.points": [{"time": 9}, {"SpawnPoint": {"ref": "./Barrel/Tip"}}],
                                               "Gauge.other": {"ref": "/Elsewhere"}}}]})");
  const Gauge* gauge = scene.FindPath("/Turret")->GetComponent<Gauge>();
  ASSERT_EQ(gauge->points.size(), 2u);
  // The new first point sets just a time. If the prefab's link for points/0/SpawnPoint were still
  // carried out, it would point at Barrel here.
  EXPECT_FALSE(gauge->points[0].SpawnPoint);
  // "./" in an override is relative to the instance it configures.
  EXPECT_EQ(gauge->points[1].SpawnPoint.get(), scene.FindPath("/Turret/Barrel/Tip")->transform());
  EXPECT_EQ(gauge->other.get(), scene.FindPath("/Elsewhere"));
}

TEST_F(PrefabTest, PrefabsNestAndVariantsOverrideTheirBase) {
  // Overrides are layered: the bunker sets a value on its own Gun, and the scene then sets others
  // on the same Gun through a path that starts at the bunker.
  folder.Write("prefabs/bunker.json", R"({"name": "Bunker", "children": [
    {"prefab": "prefabs/turret.json", "name": "Gun", "set": {"Health.startingHealth": 200}},
    {"prefab": "prefabs/turret.json", "name": "Spare", "active": false}]})");
  folder.Write("prefabs/heavy_turret.json", R"({"prefab": "prefabs/turret.json", "name": "Heavy",
    "set": {"Health.startingHealth": 500}})");
  Scene& scene = Run(R"({"objects": [
    {"prefab": "prefabs/bunker.json", "set": {"Gun:Gauge.count": 3, "Gun/Barrel:Health.lives": 1}},
    {"prefab": "prefabs/heavy_turret.json"}]})");
  // The scene overrides other fields of Gun, so the bunker's 200 has to survive next to them.
  EXPECT_EQ(Read("/Bunker/Gun:Health.startingHealth"), 200);
  EXPECT_EQ(Read("/Bunker/Gun:Gauge.count"), 3);
  EXPECT_EQ(Read("/Bunker/Gun/Barrel:Health.lives"), 1);
  // Spare comes from the same file as Gun but has no "set", so it keeps the turret's 80. Being
  // inactive does not stop its fields from being read.
  EXPECT_EQ(Read("/Bunker/Spare:Health.startingHealth"), 80);
  EXPECT_EQ(Read("/Heavy:Health.startingHealth"), 500);
  // The inner prefab's "./" link points into the inner instance.
  const Gauge* gun = scene.FindPath("/Bunker/Gun")->GetComponent<Gauge>();
  EXPECT_EQ(gun->points.at(0).SpawnPoint.get(), scene.FindPath("/Bunker/Gun/Barrel")->transform());
}

TEST_F(PrefabTest, BuildPrefabLinksSlashPathsIntoTheGivenScene) {
  folder.Write("prefabs/seeker.json", R"({"name": "Seeker", "components": [{"type": "Gauge", "other": {"ref": "/Home"}}]})");
  Scene& scene = Run(R"({"objects": [{"name": "Home"}]})");
  LoadErrors errors;
  auto prefab = Assets::Load<Prefab>("prefabs/seeker.json", errors);
  ASSERT_TRUE(prefab) << errors.ToString();
  // The caller owns the result. The scene passed in serves for looking up "/" links, and the built
  // object is not placed in it, as the attached() check shows.
  std::unique_ptr<GameObject> built = BuildPrefab(*prefab, errors, &scene);
  ASSERT_NE(built, nullptr) << errors.ToString();
  EXPECT_EQ(built->GetComponent<Gauge>()->other.get(), scene.FindPath("/Home"));
  EXPECT_FALSE(built->attached());

  // The same prefab now fails, because without a scene its "/Home" link has nothing to be looked
  // up in.
  EXPECT_EQ(BuildPrefab(*prefab, errors, nullptr), nullptr);
  // The list has been in use since the load, so a count of one also shows that the successful load
  // and build added no errors.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().ToString(), "prefabs/seeker.json:/components/0/other: a \"/\" link needs a running scene to point into");

  // A fresh list, as the other one already holds an error. CheckPrefab is given no scene and still
  // accepts the "/" link that BuildPrefab refused without one.
  LoadErrors checkErrors;
  EXPECT_TRUE(CheckPrefab(*prefab, checkErrors)) << checkErrors.ToString();
}

TEST_F(PrefabTest, AssetsOfOnePathAreShared) {
  LoadErrors errors;
  auto first = Assets::Load<Prefab>("prefabs/turret.json", errors);
  // The first pointer is still held during this load, so the test covers sharing among live users
  // and not what happens once the last one lets go.
  auto second = Assets::Load<Prefab>("prefabs/turret.json", errors);
  ASSERT_TRUE(first);
  // Compares the pointers, so two equal but separate prefabs would fail.
  EXPECT_EQ(first, second);
  // The lookup goes from the asset's address back to the path it was loaded by.
  EXPECT_EQ(Assets::PathOf(first.get()), "prefabs/turret.json");
}

}  // namespace
