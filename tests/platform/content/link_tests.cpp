// Links between objects: paths from the scene root, paths inside a prefab, component links, and
// what a designer is told when a link does not fit.

#include <gtest/gtest.h>

#include "content_fixture.h"

namespace {

// The robot prefab covers "./" links to a child, to the root itself and from inside a record, plus
// one "/" link. Because of that last link, each scene that places a robot also needs an object
// named Base at its root.
class LinkTest : public ContentFixture {
 protected:
  LinkTest() {
    // A robot whose parts link to each other through "./" paths.
    folder.Write("prefabs/robot.json", R"({
      "name": "Robot",
      "components": [
        {"type": "Health", "lives": 2},
        {"type": "Gauge", "spot": {"ref": "./Arm/Hand"}, "health": {"ref": "./", "component": "Health"},
         "other": {"ref": "/Base"}, "points": [{"SpawnPoint": {"ref": "./Arm"}}]}
      ],
      "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]
    })");
  }
};

TEST_F(LinkTest, RelativeLinksPointIntoTheirOwnInstance) {
  Scene& scene = Run(R"({"objects": [
    {"name": "Base"},
    {"prefab": "prefabs/robot.json", "name": "Robot 1"},
    {"prefab": "prefabs/robot.json", "name": "Robot 2", "position": [5, 0, 0]}]})");
  // Both instances come from one file, so a link resolved once and shared would pass for one robot
  // and fail for the other.
  for (const char* name : {"/Robot 1", "/Robot 2"}) {
    SCOPED_TRACE(name);
    GameObject* robot = scene.FindPath(name);
    ASSERT_NE(robot, nullptr);
    const Gauge* gauge = robot->GetComponent<Gauge>();
    EXPECT_EQ(gauge->spot.get(), robot->FindChild("Arm")->FindChild("Hand")->transform());
    // The path "./" with nothing after it means the instance's root, here the object that holds
    // the Gauge itself.
    EXPECT_EQ(gauge->health.get(), robot->GetComponent<Health>());
    EXPECT_EQ(gauge->points.at(0).SpawnPoint.get(), robot->FindChild("Arm")->transform());
    // "/" links in a prefab point into the scene it is placed in.
    EXPECT_EQ(gauge->other.get(), scene.FindPath("/Base"));
  }
}

// Watcher comes first in the file, yet it links to objects listed after it, so links can be filled
// in only once the objects they name exist.
TEST_F(LinkTest, SceneObjectsLinkIntoPrefabInstancesAndForwardInFileOrder) {
  Scene& scene = Run(R"({"objects": [
    {"name": "Watcher", "components": [{"type": "Gauge", "spot": {"ref": "/Robot/Arm/Hand"},
                                        "health": {"ref": "/Robot", "component": "Health"},
                                        "other": {"ref": "/Later"}}]},
    {"name": "Base"},
    {"prefab": "prefabs/robot.json"},
    {"name": "Later"}]})");
  const Gauge* watcher = scene.FindPath("/Watcher")->GetComponent<Gauge>();
  EXPECT_EQ(watcher->spot.get(), scene.FindPath("/Robot/Arm/Hand")->transform());
  // The 2 comes from robot.json, which shows that the link reached the Health inside the prefab
  // instance.
  EXPECT_EQ(watcher->health->lives, 2);
  EXPECT_EQ(watcher->other.get(), scene.FindPath("/Later"));
}

TEST_F(LinkTest, LinksToADestroyedObjectTestFalse) {
  Scene& scene = Run(R"({"objects": [
    {"name": "Target", "components": [{"type": "Health"}]},
    {"name": "Dial", "components": [{"type": "Gauge", "other": {"ref": "/Target"},
                                     "health": {"ref": "/Target", "component": "Health"}}]}]})");
  const Gauge* gauge = scene.FindPath("/Dial")->GetComponent<Gauge>();
  // Checked first, since a link that was never filled in would also test false after the
  // destruction.
  ASSERT_TRUE(gauge->other);
  // Destroys at once, so no Tick is needed before the checks. The gauge pointer stays valid
  // because it belongs to Dial, not to Target.
  engine().world().DestroyImmediate(scene.FindPath("/Target"));
  EXPECT_FALSE(gauge->other);
  EXPECT_FALSE(gauge->health);
  // Read as a field value, a link to a destroyed object gives JSON null.
  EXPECT_EQ(Read("/Dial:Gauge.other"), nullptr);
}

// One link that cannot be resolved, with the place and the wording of the error it must give.
struct BadLinkCase {
  const char* name;
  // Spliced into the Gauge's JSON object right after its "type", so it must be one or more
  // complete key and value pairs.
  const char* gaugeFields;
  const char* pointerTail;  // after /objects/2/components/0
  const char* message;
};

// Target has a Health and a Gauge, Plain has no components. Without a "component" key the link
// looks for a component that fits the field's type, so the message names that type; with the key,
// the named component must exist and fit. In the record case the first point is empty and fine,
// hence index 1 in the pointer.
const BadLinkCase kBadLinks[] = {
    {"missing object", R"("other": {"ref": "/Nobody"})", "/other", R"(no object at "/Nobody")"},
    {"missing child", R"("spot": {"ref": "/Target/Nose"})", "/spot", R"(no object at "/Target/Nose")"},
    {"missing component", R"("health": {"ref": "/Plain", "component": "Health"})", "/health", "/Plain has no Health component"},
    {"no fitting component", R"("health": {"ref": "/Plain"})", "/health", "/Plain has no component that is a Health"},
    {"interface nobody implements", R"("damageable": {"ref": "/Plain"})", "/damageable",
     "/Plain has no component that is a IDamageable"},
    {"wrong type", R"("health": {"ref": "/Target", "component": "Gauge"})", "/health",
     "the Gauge component of /Target is not a Health"},
    {"unknown component type", R"("health": {"ref": "/Target", "component": "Helth"})", "/health",
     R"(unknown component type "Helth")"},
    {"component on an object link", R"("other": {"ref": "/Target", "component": "Health"})", "/other",
     R"(a link to an object takes no "component" (got "Health"))"},
    {"component on a transform link", R"("spot": {"ref": "/Target", "component": "Health"})", "/spot",
     R"(a link to a transform takes no "component" (got "Health"))"},
    {"inside a record", R"("points": [{}, {"SpawnPoint": {"ref": "/Gone"}}])", "/points/1/SpawnPoint",
     R"(no object at "/Gone")"},
};

TEST_F(LinkTest, LinksThatDoNotFitAreErrorsAtTheirPointer) {
  for (const BadLinkCase& c : kBadLinks) {
    SCOPED_TRACE(c.name);
    LoadErrors errors;
    // Dial is the third object, which gives the /objects/2 in the expected pointers. One bad link
    // is enough for Build to return no scene at all.
    std::unique_ptr<Scene> scene = Build(std::string(R"({"objects": [
      {"name": "Target", "components": [{"type": "Health"}, {"type": "Gauge"}]},
      {"name": "Plain"},
      {"name": "Dial", "components": [{"type": "Gauge", )") + c.gaugeFields + "}]}]}",
                                         errors);
    EXPECT_EQ(scene, nullptr);
    // Stops the test here if the list is empty, since front() is read next. A count of one also
    // rules out follow-up errors from the same link.
    ASSERT_EQ(errors.size(), 1u) << errors.ToString();
    // The first case, for example, reads: scenes/Test.json:/objects/2/components/0/other: no
    // object at "/Nobody".
    EXPECT_EQ(errors.front().ToString(),
              std::string("scenes/Test.json:/objects/2/components/0") + c.pointerTail + ": " + c.message);
  }
}

// The link is written in the prefab, so the error gives that file and a pointer within it,
// although the scene was being built. The words "in the prefab" set it apart from a failed "/"
// path.
TEST_F(LinkTest, ABrokenRelativeLinkNamesThePrefabFile) {
  folder.Write("prefabs/broken_robot.json", R"({"name": "Robot", "components": [{"type": "Gauge", "spot": {"ref": "./Leg"}}]})");
  LoadErrors errors;
  EXPECT_EQ(Build(R"({"objects": [{"prefab": "prefabs/broken_robot.json"}]})", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u) << errors.ToString();
  EXPECT_EQ(errors.front().ToString(), R"(prefabs/broken_robot.json:/components/0/spot: no object at "./Leg" in the prefab)");
}

}  // namespace
