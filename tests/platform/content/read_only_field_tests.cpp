// Read-only fields: values the game computes while it runs. The inspector shows them; a scene or
// prefab that sets one is a load error naming the file, the JSON pointer and "read-only"; a copy
// made by Instantiate computes its own.

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/instantiate.h"

namespace {

// Checks that values the game computes can be read by path but cannot be set from a file. Each
// test builds a scene from inline JSON and reads fields with an address such as
// "/Meter:Counter.doubled", made of an object path, a component type and a field. The tests then
// change the live component, or a copy of it, to show that a computed value follows the fields of
// its own component. The refusal test uses Build instead of Run, so the errors land in a list it
// can inspect.
class ReadOnlyFieldTest : public ContentFixture {};

TEST_F(ReadOnlyFieldTest, TheInspectorShowsWhatTheGameComputes) {
  Scene& scene = Run(R"({"objects": [
    {"name": "Meter", "components": [{"type": "Counter", "count": 4, "clip": {"rounds": 0}}]},
    {"name": "Spare", "components": [{"type": "SpareCounter", "count": 1, "label": "spare"}]}]})");
  EXPECT_EQ(Read("/Meter:Counter.doubled"), 8);
  // This Counter has no label, so its note reads as null; the Spare below was given one and reads
  // it back.
  EXPECT_EQ(Read("/Meter:Counter.note"), nullptr);
  EXPECT_EQ(Read("/Meter:Counter.clip"), Json::parse(R"({"rounds": 0, "empty": true})"));
  EXPECT_EQ(Read("/Spare:SpareCounter.doubled"), 2);
  EXPECT_EQ(Read("/Spare:SpareCounter.note"), "spare");

  Counter* counter = scene.FindPath("/Meter")->GetComponent<Counter>();
  // The members are changed directly, with no reload, so these reads pass only if the values are
  // worked out anew: a count of 10 gives 20, and 3 rounds make empty false.
  counter->count = 10;
  counter->clip.rounds = 3;
  EXPECT_EQ(Read("/Meter:Counter.doubled"), 20);
  EXPECT_EQ(Read("/Meter:Counter.clip.empty"), false);
}

TEST_F(ReadOnlyFieldTest, AFileThatSetsOneIsRefusedWhereItDoesSo) {
  // Only the prefab override case uses this file. It sets no computed field itself, so the one
  // error must come from the scene's "set" block.
  folder.Write("prefabs/meter.json", R"({"name": "Meter", "components": [{"type": "Counter"}]})");
  struct Case {
    const char* name;
    const char* objects;
    const char* pointer;
    const char* message;
  };
  const Case cases[] = {
      {"on a component", R"({"name": "A", "components": [{"type": "Counter", "count": 1, "doubled": 2}]})",
       "/objects/0/components/0/doubled", R"("doubled" is read-only: the game computes it while it runs)"},
      {"set to null", R"({"name": "A", "components": [{"type": "Counter", "note": null}]})",
       "/objects/0/components/0/note", R"("note" is read-only: the game computes it while it runs)"},
      {"inside a record", R"({"name": "A", "components": [{"type": "Counter", "clip": {"rounds": 1, "empty": false}}]})",
       "/objects/0/components/0/clip/empty", R"("empty" is read-only: the game computes it while it runs)"},
      {"through Inherit", R"({"name": "A", "components": [{"type": "SpareCounter", "doubled": 2}]})",
       "/objects/0/components/0/doubled", R"("doubled" is read-only: the game computes it while it runs)"},
      {"by a prefab override", R"({"prefab": "prefabs/meter.json", "set": {"Counter.doubled": 6}})",
       "/objects/0/set/Counter.doubled", R"("doubled" is read-only: the game computes it while it runs)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadErrors errors;
    EXPECT_EQ(Build(std::string(R"({"objects": [)") + c.objects + "]}", errors, "scenes/Meters.json"), nullptr);
    ASSERT_EQ(errors.size(), 1u) << errors.ToString();
    // The override case must also blame the scene file that holds the "set", not the prefab it
    // names.
    EXPECT_EQ(errors.front().file, "scenes/Meters.json");
    EXPECT_EQ(errors.front().pointer, c.pointer);
    EXPECT_EQ(errors.front().message, c.message);
  }
}

TEST_F(ReadOnlyFieldTest, ACopyComputesItsOwnValues) {
  Scene& scene = Run(R"({"objects": [{"name": "Meter", "components": [
    {"type": "Counter", "count": 3, "label": "first", "clip": {"rounds": 2}},
    {"type": "SpareCounter", "count": 5}]}]})");
  GameObject* copy = Instantiate(scene.FindPath("/Meter"), Vector3(0.0f), Quat::identity);
  ASSERT_NE(copy, nullptr);
  // A name of its own gives the copy a path distinct from "/Meter".
  copy->SetName("Copy");
  EXPECT_EQ(Read("/Copy:Counter.count"), 3);
  EXPECT_EQ(Read("/Copy:Counter.clip"), Json::parse(R"({"rounds": 2, "empty": false})"));
  EXPECT_EQ(Read("/Copy:SpareCounter.doubled"), 10);

  // Only the copy changes: its 7 doubles to 14, while the original's count of 3 still gives 6.
  copy->GetComponent<Counter>()->count = 7;
  EXPECT_EQ(Read("/Copy:Counter.doubled"), 14);
  EXPECT_EQ(Read("/Meter:Counter.doubled"), 6);
}

}  // namespace
