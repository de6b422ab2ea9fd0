// Broken scene and prefab files: every mistake is reported with its file, JSON pointer and what
// was expected, and nothing of the scene is built.

#include <gtest/gtest.h>

#include "content_fixture.h"

namespace {

// One error a row expects, compared field by field with what the build reports. The text must
// match in full, so rewording a message in the loader means changing its rows here.
struct ExpectedError {
  const char* file;
  // A JSON pointer into `file`, empty for the file as a whole. An unknown key is pointed at
  // directly, while a missing one is reported at the object that lacks it: a component without
  // "type" gives /objects/0/components/0. A '/' inside a key is written ~1, so the override key
  // "Arm/Hand:Health.lives" ends up as Arm~1Hand:Health.lives.
  const char* pointer;
  const char* message;
};

// One broken scene. Exactly one of `objects` and `text` is set in each row and the other is null;
// the test picks by looking at `text`, so a row with both null would append a null pointer to a
// string.
struct BrokenCase {
  const char* name;
  // The scene's objects (a witness object with a Recorder is added after them), or, for
  // mistakes in the file's outer layer, the whole file in `text`.
  const char* objects;
  // When set, this is written to the scene file as it stands, with no wrapper and no witness
  // object.
  const char* text;
  // The complete list, in the order the build reports it. An extra error fails the row just as a
  // missing one does.
  std::vector<ExpectedError> errors;
};

// Serves both as the path the scene text is written to and as the file name expected in errors, so
// the two cannot drift apart. Each row overwrites the file left by the one before.
constexpr const char* kScene = "scenes/Broken.json";

// Rows with several objects rely on position: the index in /objects/1 counts from zero in the
// `objects` text. Mistakes inside a prefab are expected under the prefab's own file, with pointers
// that start at its root, while bad overrides and added children are expected under the scene. A
// prefab broken once but placed twice gives one error, not two. The last row fixes the order of
// several errors: "count" comes before "levl" although the text has them the other way round, so
// expected errors cannot simply be listed in reading order.
const BrokenCase kBroken[] = {
    {"not an object", nullptr, "[1, 2]",
     {{kScene, "", R"(expected a scene {"settings": ..., "objects": [...]}, got an array)"}}},
    {"unknown top-level key", nullptr, R"({"objets": []})",
     {{kScene, "/objets", R"(unknown key "objets" (a scene file has settings and objects))"}}},
    {"unknown setting", nullptr, R"({"settings": {"gravty": [0, -9, 0]}, "objects": []})",
     {{kScene, "/settings/gravty",
       R"(unknown setting "gravty" (settings are gravity, fixedDeltaTime, timeScale and navigation))"}}},
    {"unknown navigation setting", nullptr, R"({"settings": {"navigation": {"agentRadus": 1}}, "objects": []})",
     {{kScene, "/settings/navigation/agentRadus",
       R"(unknown navigation setting "agentRadus" (agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight, maxAgents))"}}},
    {"a crowd of no agents", nullptr, R"({"settings": {"navigation": {"maxAgents": 0}}, "objects": []})",
     {{kScene, "/settings/navigation/maxAgents", "expected a number from 1 to 4096, got 0"}}},
    {"navigation slope past vertical", nullptr, R"({"settings": {"navigation": {"agentMaxSlope": 95}}, "objects": []})",
     {{kScene, "/settings/navigation/agentMaxSlope", "expected a number from 0 to 90, got 95"}}},
    {"zero fixed step", nullptr, R"({"settings": {"fixedDeltaTime": 0}, "objects": []})",
     {{kScene, "/settings/fixedDeltaTime", "expected a number from 0.0001 to 1, got 0"}}},
    {"wrong value type", R"({"name": "LevelManager", "components": [{"type": "Gauge", "points": [{}, {"time": "ten"}]}]})",
     nullptr, {{kScene, "/objects/0/components/0/points/1/time", R"(expected a number, got "ten")"}}},
    {"unknown type", R"({"name": "A", "components": [{"type": "Gauje"}]})", nullptr,
     {{kScene, "/objects/0/components/0/type", R"(unknown component type "Gauje")"}}},
    {"component without type", R"({"name": "A", "components": [{"count": 1}]})", nullptr,
     {{kScene, "/objects/0/components/0", R"(missing "type")"}}},
    {"unknown field", R"({"name": "A", "components": [{"type": "Gauge", "levl": 1}]})", nullptr,
     {{kScene, "/objects/0/components/0/levl", R"(unknown field "levl" of Gauge)"}}},
    {"transform as a component", R"({"name": "A", "components": [{"type": "Transform"}]})", nullptr,
     {{kScene, "/objects/0/components/0/type",
       "Transform is not a component in files: set position, rotation and scale on the object"}}},
    {"unknown layer", R"({"name": "A", "layer": "Playr"})", nullptr,
     {{kScene, "/objects/0/layer", R"(unknown layer "Playr")"}}},
    {"unknown object key", R"({"name": "A", "compnents": []})", nullptr,
     {{kScene, "/objects/0/compnents",
       R"(unknown key "compnents" (an object has name, tag, layer, active, position, rotation, scale, components and children))"}}},
    {"missing name", R"({"tag": "Player"})", nullptr, {{kScene, "/objects/0", R"(missing "name")"}}},
    {"name with a slash", R"({"name": "A/B"})", nullptr,
     {{kScene, "/objects/0/name", "a name may not contain '/' (it separates the parts of object paths)"}}},
    {"duplicate sibling names", R"({"name": "Bike", "children": [{"name": "Wheel"}, {"name": "Wheel"}]})", nullptr,
     {{kScene, "/objects/0/children/1/name",
       R"(duplicate name "Wheel" among siblings (also at /objects/0/children/0); object paths must be unique)"}}},
    {"duplicate root names", R"({"name": "Player"}, {"name": "Player"})", nullptr,
     {{kScene, "/objects/1/name", R"(duplicate name "Player" among siblings (also at /objects/0); object paths must be unique)"}}},
    {"missing prefab", R"({"prefab": "prefabs/none.json"})", nullptr,
     {{kScene, "/objects/0/prefab", R"(cannot load prefab "prefabs/none.json": no such file in the content folder)"}}},
    {"broken prefab placed twice", R"({"prefab": "prefabs/bad.json", "name": "One"}, {"prefab": "prefabs/bad.json", "name": "Two"})",
     nullptr, {{"prefabs/bad.json", "/components/0/hp", R"(unknown field "hp" of Health)"}}},
    {"self-including prefab", R"({"prefab": "prefabs/loop_a.json"})", nullptr,
     {{"prefabs/loop_b.json", "/children/0/prefab",
       R"(prefab "prefabs/loop_a.json" includes itself (prefabs/loop_a.json > prefabs/loop_b.json > prefabs/loop_a.json))"}}},
    {"prefab including itself directly", R"({"prefab": "prefabs/mirror.json"})", nullptr,
     {{"prefabs/mirror.json", "/children/0/prefab",
       R"(prefab "prefabs/mirror.json" includes itself (prefabs/mirror.json > prefabs/mirror.json))"}}},
    {"instance key a prefab instance cannot set", R"({"prefab": "prefabs/turret.json", "components": []})", nullptr,
     {{kScene, "/objects/0/components",
       R"(unknown key "components" (a prefab instance has prefab, name, tag, layer, active, position, rotation, scale, set and children))"}}},
    {"unknown layer on an instance", R"({"prefab": "prefabs/turret.json", "layer": "Playr"})", nullptr,
     {{kScene, "/objects/0/layer", R"(unknown layer "Playr")"}}},
    {"empty tag on an instance", R"({"prefab": "prefabs/turret.json", "tag": ""})", nullptr,
     {{kScene, "/objects/0/tag", R"(expected a tag name, got "")"}}},
    {"added child named as the prefab's own", R"({"prefab": "prefabs/turret.json", "children": [{"name": "Barrel"}]})",
     nullptr,
     {{kScene, "/objects/0/children/0/name",
       R"(duplicate name "Barrel" among siblings (also in prefabs/turret.json); object paths must be unique)"}}},
    {"added children not a list", R"({"prefab": "prefabs/turret.json", "children": {"name": "Sign"}})", nullptr,
     {{kScene, "/objects/0/children", R"(expected an array of objects, got an object)"}}},
    {"broken added child", R"({"prefab": "prefabs/turret.json", "children": [{"name": "Sign", "components": [{"type": "Gauge", "levl": 1}]}]})",
     nullptr, {{kScene, "/objects/0/children/0/components/0/levl", R"(unknown field "levl" of Gauge)"}}},
    {"added child linking to nothing in the instance",
     R"({"prefab": "prefabs/turret.json", "children": [{"name": "Sign", "components": [{"type": "Gauge", "spot": {"ref": "./Arm"}}]}]})",
     nullptr, {{kScene, "/objects/0/children/0/components/0/spot", R"(no object at "./Arm" in the prefab)"}}},
    {"override of an unknown field", R"({"prefab": "prefabs/turret.json", "set": {"Health.hp": 5}})", nullptr,
     {{kScene, "/objects/0/set/Health.hp", R"(bad override: unknown field "hp" of Health)"}}},
    {"override of a missing child", R"({"prefab": "prefabs/turret.json", "set": {"Arm/Hand:Health.lives": 5}})", nullptr,
     {{kScene, "/objects/0/set/Arm~1Hand:Health.lives", R"(bad override: prefabs/turret.json has no object "Arm/Hand")"}}},
    {"override of an unknown type", R"({"prefab": "prefabs/turret.json", "set": {"Helth.lives": 5}})", nullptr,
     {{kScene, "/objects/0/set/Helth.lives", R"(bad override: unknown component type "Helth")"}}},
    {"override of a component the prefab lacks", R"({"prefab": "prefabs/turret.json", "set": {"Recorder.id": "x"}})", nullptr,
     {{kScene, "/objects/0/set/Recorder.id", "bad override: no Recorder component on the prefab root of prefabs/turret.json"}}},
    {"override without a type", R"({"prefab": "prefabs/turret.json", "set": {"lives": 5}})", nullptr,
     {{kScene, "/objects/0/set/lives", R"(bad override "lives": expected "Type.field" or "Child/Path:Type.field")"}}},
    {"override with a bad value", R"({"prefab": "prefabs/turret.json", "set": {"Barrel:Health.lives": "many"}})", nullptr,
     {{kScene, "/objects/0/set/Barrel:Health.lives", R"(expected a whole number, got "many")"}}},
    {"out-of-range hint", R"({"name": "A", "components": [{"type": "Health", "startingHealth": -5}]})", nullptr,
     {{kScene, "/objects/0/components/0/startingHealth", "expected a number of at least 0, got -5"}}},
    {"binding to a method nobody has",
     R"({"name": "Target", "components": [{"type": "Health"}]},
        {"name": "Button", "components": [{"type": "Gauge", "onFire": [{"target": {"ref": "/Target"}, "method": "Nope"}]}]})",
     nullptr, {{kScene, "/objects/1/components/0/onFire/0", R"(no component on /Target has a method "Nope")"}}},
    {"binding to a method the component lacks",
     R"({"name": "Target", "components": [{"type": "Health"}]},
        {"name": "Button", "components": [{"type": "Gauge", "onFire": [{"target": {"ref": "/Target", "component": "Health"}, "method": "Reload"}]}]})",
     nullptr, {{kScene, "/objects/1/components/0/onFire/0", R"(Health has no method "Reload")"}}},
    {"binding with the wrong argument kind",
     R"({"name": "Target", "components": [{"type": "Health"}]},
        {"name": "Button", "components": [{"type": "Gauge", "onFire": [{"target": {"ref": "/Target"}, "method": "Damage", "arg": "lots"}]}]})",
     nullptr, {{kScene, "/objects/1/components/0/onFire/0", R"(Damage takes an int, got "lots")"}}},
    {"binding without its argument",
     R"({"name": "Target", "components": [{"type": "Health"}]},
        {"name": "Button", "components": [{"type": "Gauge", "onFire": [{"target": {"ref": "/Target"}, "method": "Damage"}]}]})",
     nullptr, {{kScene, "/objects/1/components/0/onFire/0", "Damage takes an int, got none"}}},
    {"binding with a fraction for an int",
     R"({"name": "Target", "components": [{"type": "Health"}]},
        {"name": "Button", "components": [{"type": "Gauge", "onFire": [{"target": {"ref": "/Target"}, "method": "Damage", "arg": 2.5}]}]})",
     nullptr, {{kScene, "/objects/1/components/0/onFire/0", "Damage takes an int, got 2.5"}}},
    {"binding with an argument nobody takes",
     R"({"name": "Target", "components": [{"type": "Health"}]},
        {"name": "Button", "components": [{"type": "Gauge", "onFire": [{"target": {"ref": "/Target"}, "method": "Heal", "arg": 1}]}]})",
     nullptr, {{kScene, "/objects/1/components/0/onFire/0", "Heal takes no argument, got 1"}}},
    {"binding to a missing object",
     R"({"name": "Button", "components": [{"type": "Gauge", "onFire": [{"target": {"ref": "/Nobody"}, "method": "Heal"}]}]})",
     nullptr, {{kScene, "/objects/0/components/0/onFire/0", R"(no object at "/Nobody")"}}},
    {"binding with an unknown key",
     R"({"name": "Target", "components": [{"type": "Health"}]},
        {"name": "Button", "components": [{"type": "Gauge", "onFire": [{"target": {"ref": "/Target"}, "method": "Heal", "args": 1}]}]})",
     nullptr, {{kScene, "/objects/1/components/0/onFire/0/args",
                R"(unknown key "args" in a bound call (it has "target", "method" and "arg"))"}}},
    {"every mistake of a file at once",
     R"({"name": "A", "layer": "Playr", "components": [{"type": "Gauge", "levl": 1, "count": "x"}]}, {"name": "A"})",
     nullptr,
     {{kScene, "/objects/0/layer", R"(unknown layer "Playr")"},
      {kScene, "/objects/0/components/0/count", R"(expected a whole number, got "x")"},
      {kScene, "/objects/0/components/0/levl", R"(unknown field "levl" of Gauge)"},
      {kScene, "/objects/1/name", R"(duplicate name "A" among siblings (also at /objects/0); object paths must be unique)"}}},
};

// Adds a set of prefabs to the temporary folder. The base constructor has already made the folder
// and registered the test types, and gtest builds a new fixture for each test, so a file that one
// test adds or overwrites does not reach the next.
class BrokenContentTest : public ContentFixture {
 protected:
  // Several of these prefabs are broken on purpose. They cause errors just in the scenes that name
  // them, which is why rows that use no prefab can still expect an exact error count.
  BrokenContentTest() {
    // The sound prefab that the instance and override rows build on. Health sits on both the root
    // and Barrel, so "Health.lives" and "Barrel:Health.lives" both name a real field; there is no
    // Recorder, so an override of "Recorder.id" has nothing to act on, and an added child called
    // Barrel collides with this one.
    folder.Write("prefabs/turret.json", R"({"name": "Turret", "components": [{"type": "Health"}],
                                           "children": [{"name": "Barrel", "components": [{"type": "Health"}]}]})");
    folder.Write("prefabs/bad.json", R"({"name": "Bad", "components": [{"type": "Health", "hp": 1}]})");
    // With loop_b this makes a cycle of two files. A scene that places loop_a opens loop_b from
    // it, and the request for loop_a found there closes the ring, so the error is expected in
    // loop_b.json at /children/0/prefab with the whole chain spelled out.
    folder.Write("prefabs/loop_a.json", R"({"name": "A", "children": [{"prefab": "prefabs/loop_b.json"}]})");
    folder.Write("prefabs/loop_b.json", R"({"name": "B", "children": [{"prefab": "prefabs/loop_a.json"}]})");
    // The shortest cycle: the file asks for itself, so the reported chain has the same name twice.
    folder.Write("prefabs/mirror.json", R"({"name": "M", "children": [{"prefab": "prefabs/mirror.json"}]})");
  }
};

// Each row is written to disk and built through the same path as a real scene. A row passes when
// no scene comes back, no Recorder is left alive and the list of errors matches one for one.
TEST_F(BrokenContentTest, EachMistakeIsReportedWhereItIsAndNothingIsBuilt) {
  for (const BrokenCase& c : kBroken) {
    SCOPED_TRACE(c.name);
    // The wrapper puts a comma and the witness after the row's own objects, so `objects` must hold
    // at least one object and no trailing comma. Because the witness comes last, it does not shift
    // the indices in the expected pointers: the first object of a row stays at /objects/0.
    const std::string text = c.text ? std::string(c.text)
                                    : std::string(R"({"objects": [)") + c.objects +
                                          R"(, {"name": "Witness", "components": [{"type": "Recorder"}]}]})";
    // Taken anew for each row, so the check compares against the count just before this build and
    // does not depend on what earlier rows or tests left behind. The witness is a valid object,
    // which makes it the one that would raise the count if the builder made objects before it had
    // seen every mistake.
    const int aliveBefore = Recorder::alive;
    LoadErrors errors;
    std::unique_ptr<Scene> scene = Build(text, errors, kScene);
    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(Recorder::alive, aliveBefore) << "objects of a failed build must not survive it";
    // Must stop on a mismatch, since the loop below indexes the reported errors by the expected
    // count. It ends the whole test, so rows after the failing one are not run. The size also
    // counts errors beyond LoadErrors::kMaxListed, which all() leaves out, so a row must expect no
    // more than that many.
    ASSERT_EQ(errors.size(), c.errors.size()) << errors.ToString();
    for (std::size_t i = 0; i < c.errors.size(); ++i) {
      EXPECT_EQ(errors.all()[i].file, c.errors[i].file);
      EXPECT_EQ(errors.all()[i].pointer, c.errors[i].pointer);
      EXPECT_EQ(errors.all()[i].message, c.errors[i].message);
    }
  }
}

// Text that does not parse has no elements to point at, so the pointer stays empty and the
// position is given inside the message instead.
TEST_F(BrokenContentTest, MalformedJsonNamesTheLineAndColumn) {
  LoadErrors errors;
  EXPECT_EQ(Build("{\"objects\": [\n  {\"name\": \"A\",, }\n]}", errors, kScene), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().file, kScene);
  EXPECT_EQ(errors.front().pointer, "");
  // Checks just the start, because what follows the colon is the detail of the parse failure,
  // which this test does not fix.
  EXPECT_TRUE(errors.front().message.starts_with("malformed JSON at line 2, column 16: ")) << errors.front().message;
}

// A prefab that parses but has wrong contents is reported in its own file, as the bad.json row
// shows. One that does not parse is reported at the "prefab" key of the instance, with the parse
// position carried in the message.
TEST_F(BrokenContentTest, AGarbledPrefabIsReportedAtItsInstance) {
  folder.Write("prefabs/garbled.json", "{\"name\": ");
  LoadErrors errors;
  EXPECT_EQ(Build(R"({"objects": [{"prefab": "prefabs/garbled.json"}]})", errors, kScene), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().pointer, "/objects/0/prefab");
  EXPECT_TRUE(errors.front().message.starts_with(R"(cannot load prefab "prefabs/garbled.json": malformed JSON at line 1)"))
      << errors.front().message;
}

// Objects nested thousands deep, in a scene or a prefab, are one error at the depth where they
// pass the limit; nothing walks them down to the end.
TEST_F(BrokenContentTest, ObjectsNestedTooDeepAreOneErrorAtTheLimit) {
  // Far past the limit of 128 levels, so code that recursed to the bottom would go through 5000
  // objects, or 10000 levels, before it stopped.
  constexpr int kChain = 5000;
  std::string chain;
  // Opens every object before closing them in the second loop. The counts of the two loops must
  // agree: the text has to be well-formed JSON, or the error would be about syntax and not about
  // depth.
  for (int i = 0; i < kChain; ++i) chain += R"({"name": "A", "children": [)";
  chain += R"({"name": "B"})";
  for (int i = 0; i < kChain; ++i) chain += "]}";
  folder.Write("prefabs/deep.json", chain);
  // Each object is two levels (itself and its children list): the 64th one down passes the limit.
  std::string limit;
  // In the scene, the file's outer object is level 1, the objects array 2 and /objects/0 level 3.
  // Each "/children/0" adds two, so 63 of them reach 3 + 126 = 129, the first level past 128. A
  // prefab's root object is itself level 1, so it takes 64 steps to reach 1 + 128 = 129, hence the
  // extra "/children/0" in its case.
  for (int i = 0; i < 63; ++i) limit += "/children/0";
  const struct {
    const char* name;
    std::string scene;
    std::string error;
  } cases[] = {
      {"in the scene", R"({"objects": [)" + chain + "]}",
       std::string(kScene) + ":/objects/0" + limit + ": nested deeper than 128 arrays and objects (the most a file may hold)"},
      {"in a prefab", R"({"objects": [{"prefab": "prefabs/deep.json"}]})",
       "prefabs/deep.json:" + limit + "/children/0: nested deeper than 128 arrays and objects"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadErrors errors;
    EXPECT_EQ(Build(c.scene, errors, kScene), nullptr);
    // The error text is cut to 400 characters so that a failure here cannot flood the test output.
    ASSERT_EQ(errors.size(), 1u) << errors.ToString().substr(0, 400);
    // ToString puts file, pointer and message in one string, so a single prefix check covers all
    // three. The prefab case leaves out the bracketed end of the message.
    EXPECT_TRUE(errors.front().ToString().starts_with(c.error)) << errors.front().ToString();
  }
}

// A scene of very many broken objects lists only the first errors and counts the rest.
TEST_F(BrokenContentTest, AFileOfManyBrokenObjectsListsTheFirstAndCountsTheRest) {
  // Well above LoadErrors::kMaxListed, so the total and the listed errors must differ.
  constexpr std::size_t kObjects = 20'000;
  std::string scene = R"({"objects": [{"name": "Root", "children": [)";
  // The first child goes in without a comma, the others with one before them, which keeps the
  // array valid. All share one name, so each child after the first repeats it.
  for (std::size_t i = 0; i < kObjects; ++i) scene += i == 0 ? R"({"name": "Same"})" : R"(, {"name": "Same"})";
  scene += "]}]}";
  LoadErrors errors;
  EXPECT_EQ(Build(scene, errors, kScene), nullptr);
  // The first "Same" is no mistake, so 20,000 children give 19,999 errors. size() counts them all,
  // while all() holds just the listed ones.
  EXPECT_EQ(errors.size(), kObjects - 1);  // one per repeated name
  EXPECT_EQ(errors.all().size(), LoadErrors::kMaxListed);
  // Listing starts with the earliest error: child 0 owns the name and child 1 is the first to
  // repeat it.
  EXPECT_EQ(errors.front().pointer, "/objects/0/children/1/name");
}

TEST_F(BrokenContentTest, AMissingSceneFileIsOneError) {
  LoadErrors errors;
  // Calls BuildScene directly, because the fixture's Build would first write the file that has to
  // be absent.
  EXPECT_EQ(BuildScene("scenes/Nowhere.json", "Nowhere", 0, errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  // With an empty pointer, ToString gives the file, a colon and the message, without the pointer
  // part seen in the nesting test.
  EXPECT_EQ(errors.front().ToString(), "scenes/Nowhere.json: no such file in the content folder");
}

}  // namespace
