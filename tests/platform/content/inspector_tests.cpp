// The inspector: field specs, reading fields of running objects, of the objects themselves and of
// named globals, dump lines and type descriptions.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "content_fixture.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

namespace {

// Only the first name after the type is the field. The rest is split at the dots and kept as text,
// so the index 0 stays the string "0" until the value is walked.
TEST(FieldSpecParse, SplitsObjectTypeFieldAndSubPath) {
  std::string error;
  auto spec = FieldSpec::Parse("/LevelManager/Logic:LevelManager.Levels.0.time", error);
  ASSERT_TRUE(spec) << error;
  EXPECT_EQ(spec->objectPath, "/LevelManager/Logic");
  EXPECT_EQ(spec->type, "LevelManager");
  EXPECT_EQ(spec->field, "Levels");
  EXPECT_EQ(spec->subPath, (std::vector<std::string>{"0", "time"}));
  EXPECT_EQ(spec->text, "/LevelManager/Logic:LevelManager.Levels.0.time");
}

TEST(FieldSpecParse, ReadsTheObjectItselfAndNamedGlobals) {
  // Parse looks a global's name up in the registry, so the types must be registered before a spec
  // such as Scoreboard.points is accepted.
  RegisterContentTestTypes();
  struct Case {
    const char* text;
    const char* objectPath;
    const char* type;
    const char* field;
    std::vector<std::string> subPath;
  };
  // Scoreboard describes no history field, yet its row parses: Parse checks that the global exists
  // but leaves the field to Inspect.
  const Case cases[] = {
      {"/Dialogs/LevelComplete:GameObject.activeSelf", "/Dialogs/LevelComplete", "GameObject", "activeSelf", {}},
      {"Time.timeScale", "", "Time", "timeScale", {}},
      {"Scoreboard.points", "", "Scoreboard", "points", {}},
      {"Scoreboard.history.0", "", "Scoreboard", "history", {"0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto spec = FieldSpec::Parse(c.text, error);
    ASSERT_TRUE(spec) << error;
    EXPECT_EQ(spec->objectPath, c.objectPath);
    EXPECT_EQ(spec->global(), std::string(c.objectPath).empty());
    EXPECT_EQ(spec->type, c.type);
    EXPECT_EQ(spec->field, c.field);
    EXPECT_EQ(spec->subPath, c.subPath);
  }
}

TEST(FieldSpecParse, RefusesMalformedSpecs) {
  // Most of these leave a part empty or out: the object, the type, the field, or a step between
  // two slashes or dots. Player:Health.hp and Time:Clock.scale have a colon but no leading slash,
  // so they fit neither form.
  for (const char* text : {"", "Player:Health.hp", "/Player", "/Player:Health", "/Player:Health.", "/:Health.hp",
                           "/Player:.hp", "/A//B:Health.hp", "/Player:Health..hp", "Time", "Time.", ".timeScale",
                           "Time..x", "Time:Clock.scale"}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(FieldSpec::Parse(text, error));
    // Dumping the text as JSON puts it in quotes, so even the empty spec shows up in the message
    // as "".
    EXPECT_EQ(error, "expected a field like \"/Object/Path:Type.field\" or \"Global.field\", got " + Json(text).dump());
  }
}

TEST(FieldSpecParse, RefusesAGlobalThatIsNotRegistered) {
  RegisterContentTestTypes();
  // The name "time" is refused although Time exists, so names are matched with their case.
  for (const char* name : {"LevelManager", "Scorebord", "time"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(FieldSpec::Parse(std::string(name) + ".points", error));
    EXPECT_EQ(error, "no global named " + Json(name).dump() + R"( (an object's field is written "/Object/Path:Type.field"))");
  }
}

class InspectorTest : public ContentFixture {
 protected:
  // The scene covers what the tests need: two waypoints for sub-paths, an inactive parent with an
  // active child, and an inactive child below an active parent. Several expected values, such as 7
  // lives and an array of 2, come from here.
  InspectorTest() {
    Run(R"({"objects": [
      {"name": "LevelManager", "components": [{"type": "Gauge", "points": [{"time": 1.5}, {"Instruction": "Go"}]},
                                             {"type": "Health", "lives": 7}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Health", "lives": 1}],
       "children": [{"name": "Inside"}]},
      {"name": "Dialogs", "tag": "GameController", "layer": "Player",
       "children": [{"name": "LevelComplete", "active": false}, {"name": "Hud"}]}]})");
  }
  // Tests point current at a board on their own stack. Without this reset it would dangle and a
  // later test would read freed stack memory.
  ~InspectorTest() override { Scoreboard::current = nullptr; }

  // Folds a parse error into the same result as a failed read, so a table of cases can check both
  // through result.error.
  static InspectResult InspectText(const std::string& text) {
    std::string error;
    auto spec = FieldSpec::Parse(text, error);
    if (!spec) return {std::nullopt, error};
    return Inspect(*spec);
  }
};

TEST_F(InspectorTest, ReadsFieldsSubPathsAndInactiveObjects) {
  EXPECT_EQ(Read("/LevelManager:Health.lives"), 7);
  // The index counts from zero, so points.1 is the second waypoint, the one with an Instruction.
  EXPECT_EQ(Read("/LevelManager:Gauge.points.1.Instruction"), "Go");
  EXPECT_TRUE(JsonNear(Read("/LevelManager:Gauge.points.0.time"), 1.5));
  EXPECT_EQ(Read("/Hidden:Health.lives"), 1);
  // The scene file lists no Transform for this object, but its transform can be read like any
  // other component.
  EXPECT_EQ(Read("/LevelManager:Transform.position"), Json::parse("[0, 0, 0]"));
}

TEST_F(InspectorTest, ReportsWhatItCouldNotFind) {
  struct Case {
    const char* spec;
    const char* error;
  };
  // The rows fail at successive steps of the lookup: the object, the component type, the component
  // on that object, the field, and then the sub-path. Helth is not registered at all, whereas
  // Recorder is registered but absent from this object. Scoreboard is known but has no instance,
  // because current is null.
  const Case cases[] = {
      {"/Nobody:Health.lives", R"(/Nobody:Health.lives: no object at "/Nobody")"},
      {"/LevelManager:Helth.lives", R"(/LevelManager:Helth.lives: unknown component type "Helth")"},
      {"/LevelManager:Recorder.id", "/LevelManager:Recorder.id: /LevelManager has no Recorder component"},
      {"/LevelManager:Health.hp", R"(/LevelManager:Health.hp: Health has no field "hp")"},
      {"/LevelManager:Gauge.points.5", R"(/LevelManager:Gauge.points.5: no element "5" (the array has 2))"},
      {"/LevelManager:Gauge.points.0.speed", R"(/LevelManager:Gauge.points.0.speed: an object has no "speed")"},
      {"/LevelManager:Health.lives.x", R"(/LevelManager:Health.lives.x: 7 has no "x")"},
      {"/LevelManager:GameObject.speed", R"(/LevelManager:GameObject.speed: GameObject has no field "speed")"},
      {"Scoreboard.points", "Scoreboard.points: Scoreboard has no live instance now"},
      {"Time.scale", R"(Time.scale: Time has no field "scale")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    InspectResult result = InspectText(c.spec);
    EXPECT_FALSE(result.value);
    EXPECT_EQ(result.error, c.error);
  }

  // A spec made in code rather than parsed is checked when it is read.
  FieldSpec made{.objectPath = "", .type = "Scorebord", .field = "points", .subPath = {}, .text = "Scorebord.points"};
  EXPECT_EQ(Inspect(made).error,
            R"(Scorebord.points: no global named "Scorebord" (an object's field is written "/Object/Path:Type.field"))");
}

TEST_F(InspectorTest, ReadsAnObjectsOwnFlagsNameTagAndLayer) {
  struct Case {
    const char* spec;
    Json value;
  };
  // activeSelf is the object's own flag, while activeInHierarchy also needs every parent to be
  // active. Layers are read by name, and an object whose file gives none is on Default.
  const Case cases[] = {
      {"/Dialogs:GameObject.activeSelf", true},
      {"/Dialogs:GameObject.activeInHierarchy", true},
      {"/Dialogs/LevelComplete:GameObject.activeSelf", false},
      {"/Dialogs/LevelComplete:GameObject.activeInHierarchy", false},
      // Active itself, but under an inactive parent.
      {"/Hidden/Inside:GameObject.activeSelf", true},
      {"/Hidden/Inside:GameObject.activeInHierarchy", false},
      {"/Dialogs/Hud:GameObject.name", "Hud"},
      {"/Dialogs:GameObject.tag", "GameController"},
      {"/Dialogs:GameObject.layer", "Player"},
      {"/Dialogs/Hud:GameObject.layer", "Default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(Read(c.spec), c.value);
  }

  // The flags are read live: opening the dialog shows at once.
  engine().world().activeScene().FindPath("/Dialogs/LevelComplete")->SetActive(true);
  EXPECT_EQ(Read("/Dialogs/LevelComplete:GameObject.activeInHierarchy"), true);
}

TEST_F(InspectorTest, ReadsTheRunningClock) {
  // At half speed two ticks of 0.2 s add 0.4 s of unscaled time but only 0.2 s of game time, and
  // the last deltaTime is 0.2 x 0.5 = 0.1. The fixed step stays 0.02 because it is not scaled.
  Time::SetTimeScale(0.5f);
  engine().Tick(0.2f);
  engine().Tick(0.2f);
  EXPECT_EQ(Read("Time.frameCount"), 2);
  EXPECT_TRUE(JsonNear(Read("Time.timeScale"), 0.5));
  EXPECT_TRUE(JsonNear(Read("Time.time"), 0.2));
  EXPECT_TRUE(JsonNear(Read("Time.unscaledTime"), 0.4));
  EXPECT_TRUE(JsonNear(Read("Time.deltaTime"), 0.1));
  EXPECT_TRUE(JsonNear(Read("Time.fixedDeltaTime"), 0.02));

  // With a scale of 0 the third tick adds 0.2 x 0 to the game time, which stays 0.2, while the
  // unscaled time still grows to 0.6.
  Time::SetTimeScale(0);
  engine().Tick(0.2f);
  EXPECT_EQ(Read("Time.timeScale"), 0);
  EXPECT_TRUE(JsonNear(Read("Time.time"), 0.2)) << "paused game time stands still";
  EXPECT_TRUE(JsonNear(Read("Time.unscaledTime"), 0.6));
}

TEST_F(InspectorTest, ReadsANamedGlobalAsItIsNow) {
  Scoreboard board;
  Scoreboard::current = &board;
  EXPECT_EQ(Read("Scoreboard.points"), 0);
  board.points = 21;
  EXPECT_EQ(Read("Scoreboard.points"), 21);
  // Computed at the time of the read from the points set just above: 21 x 2 = 42.
  EXPECT_EQ(Read("Scoreboard.doubled"), 42);

  // Another instance replaces the first (as a fresh launch's game state would).
  Scoreboard next;
  next.points = 5;
  Scoreboard::current = &next;
  EXPECT_EQ(Read("Scoreboard.points"), 5);
}

TEST_F(InspectorTest, DumpLinesCarryFrameTimeAndEveryField) {
  engine().Tick(0.25f);
  engine().Tick(0.125f);
  std::string error;
  // The parsed specs are dereferenced unchecked, so each text must be well formed. /Gone passes
  // because Parse looks only at the form of an object path; whether the object exists is found out
  // when a line is made.
  FieldDump dump({*FieldSpec::Parse("/LevelManager:Health.lives", error), *FieldSpec::Parse("/Gone:Health.lives", error),
                  *FieldSpec::Parse("Time.frameCount", error)});
  LogCapture capture;
  const Json line = dump.Line();
  EXPECT_EQ(line["frame"], 2);
  // 0.25 + 0.125 = 0.375, with the clock at its normal speed.
  EXPECT_TRUE(JsonNear(line["time"], 0.375));
  EXPECT_EQ(line["/LevelManager:Health.lives"], 7);
  EXPECT_EQ(line["/Gone:Health.lives"], nullptr);
  EXPECT_EQ(line["Time.frameCount"], 2);
  // Asks for a second line only to show that the missing object is not logged again: the counts
  // below are still 1.
  dump.Line();
  EXPECT_EQ(capture.Count(R"(dump: no object at "/Gone" (shown as null: /Gone:Health.lives))"), 1);
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(InspectorTest, AMissingObjectIsReportedOncePerPathWhateverItsFields) {
  std::string error;
  std::vector<FieldSpec> specs;
  // The first three specs share a missing object, the fourth has another one, and the last names
  // an object that exists but a field that does not.
  for (const char* text : {"/Dialogs/Nope:GameObject.activeSelf", "/Dialogs/Nope:Health.lives",
                           "/Dialogs/Nope:Gauge.points.0", "/Elsewhere:Health.lives", "/LevelManager:Health.hp"})
    specs.push_back(*FieldSpec::Parse(text, error));
  FieldDump dump(specs);
  LogCapture capture;
  // Repeats the dump to show that the nulls come on every line but the messages only once.
  for (int i = 0; i < 3; ++i) {
    const Json line = dump.Line();
    for (const FieldSpec& spec : specs) EXPECT_EQ(line[spec.text], nullptr) << spec.text;
  }
  std::vector<std::string> logged;
  for (const LogLine& l : capture.lines()) logged.push_back(l.text);
  // Three messages for five specs: each missing object gets one that lists all its specs in the
  // order given, and the unknown field gets its own.
  EXPECT_EQ(logged, (std::vector<std::string>{
                        R"(dump: no object at "/Dialogs/Nope" (shown as null: /Dialogs/Nope:GameObject.activeSelf, )"
                        R"(/Dialogs/Nope:Health.lives, /Dialogs/Nope:Gauge.points.0))",
                        R"(dump: no object at "/Elsewhere" (shown as null: /Elsewhere:Health.lives))",
                        R"(dump: /LevelManager:Health.hp: Health has no field "hp")"}));

  // A second run reports again: the record of what was said belongs to one dump.
  FieldDump again(specs);
  again.Line();
  // The capture is still the first one, so the 3 new messages add to the 3 from before.
  EXPECT_EQ(capture.lines().size(), 6u);
}

TEST_F(InspectorTest, APrintedLineSurvivesValuesJsonCannotHold) {
  Scene& scene = Run(R"({"objects": [{"name": "Meter", "components": [{"type": "Counter", "count": 2}]}]})");
  Counter* counter = scene.FindPath("/Meter")->GetComponent<Counter>();
  // JSON has no way to write NaN, so the printed line must hold null in its place.
  counter->reading = std::numeric_limits<float>::quiet_NaN();
  // The byte 0xff can never occur in UTF-8, so it is printed as the replacement character U+FFFD,
  // whose bytes are ef bf bd. The space after the escape matters: a hex escape takes in every hex
  // digit that follows, and the b of "byte" is one.
  counter->label = "bad \xff byte";
  std::string error;
  FieldDump dump({*FieldSpec::Parse("/Meter:Counter.reading", error), *FieldSpec::Parse("/Meter:Counter.label", error),
                  *FieldSpec::Parse("/Meter:Counter.count", error)});
  std::ostringstream out;
  dump.Print(out);
  const std::string text = out.str();
  // One newline means one JSON object per line, which lets a reader of the output split it by
  // lines. The check stops the test before a broken text is parsed.
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  const Json line = Json::parse(text);
  EXPECT_EQ(line["/Meter:Counter.reading"], nullptr);
  EXPECT_EQ(line["/Meter:Counter.label"], "bad \xef\xbf\xbd byte");
  EXPECT_EQ(line["/Meter:Counter.count"], 2);
}

TEST_F(InspectorTest, DescribesTypesWithDefaultsAndHints) {
  auto health = DescribeType("Health");
  ASSERT_TRUE(health);
  EXPECT_EQ((*health)["type"], "Health");
  EXPECT_EQ((*health)["kind"], "component");
  const Json& fields = (*health)["fields"];
  // Health has a third member, calls, but Describe leaves it out, so it is not shown. Methods are
  // listed apart from the fields.
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0], Json::parse(R"({"name": "startingHealth", "type": "float", "default": 100, "min": 0,
                                       "help": "hit points at spawn"})"));
  EXPECT_EQ(fields[1], Json::parse(R"({"name": "lives", "type": "int", "default": 3})"));
  EXPECT_EQ((*health)["methods"][1], Json::parse(R"({"name": "Damage", "argument": "an int"})"));

  auto waypoint = DescribeType("Waypoint");
  ASSERT_TRUE(waypoint);
  EXPECT_EQ((*waypoint)["kind"], "record");
  EXPECT_EQ((*waypoint)["fields"][0], Json::parse(R"({"name": "Objective", "type": "int", "default": 1, "min": 0, "max": 1000})"));
  EXPECT_EQ((*waypoint)["fields"][3]["type"], "link to a transform");

  auto gauge = DescribeType("Gauge");
  ASSERT_TRUE(gauge);
  // An enum's default is shown by its registered name, not its number, so it can be copied into a
  // file as it is.
  EXPECT_EQ((*gauge)["fields"][5], Json::parse(R"({"name": "speed", "type": "Speed", "default": "Slow"})"));
  EXPECT_EQ((*gauge)["fields"][10]["default"], Json::parse("[1, 1, 1, 1]"));

  auto transform = DescribeType("Transform");
  ASSERT_TRUE(transform);
  EXPECT_EQ((*transform)["fields"][2], Json::parse(R"({"name": "localScale", "type": "vector3", "default": [1, 1, 1]})"));

  auto counter = DescribeType("Counter");
  ASSERT_TRUE(counter);
  // Counter describes four stored fields first, so the read-only ones have indexes 4 and 5. The
  // default is computed from a Counter with default values: 0 x 2 = 0.
  EXPECT_EQ((*counter)["fields"][4], Json::parse(R"({"name": "doubled", "type": "int", "default": 0, "help": "twice the count",
                                                    "readOnly": true})"));
  EXPECT_EQ((*counter)["fields"][5], Json::parse(R"({"name": "note", "type": "string or null", "default": null,
                                                    "readOnly": true})"));
  // Stored fields leave the key out altogether instead of giving it as false.
  EXPECT_FALSE((*counter)["fields"][0].contains("readOnly"));

  struct KindCase {
    const char* type;
    const char* kind;
  };
  // Scoreboard is registered as a record just like Waypoint, but giving it a GlobalInstance makes
  // its kind "global".
  for (const KindCase& c : {KindCase{"Health", "component"}, KindCase{"Waypoint", "record"},
                            KindCase{"Scoreboard", "global"}, KindCase{"Time", "global"},
                            KindCase{"GameObject", "object"}}) {
    SCOPED_TRACE(c.type);
    auto described = DescribeType(c.type);
    ASSERT_TRUE(described);
    EXPECT_EQ((*described)["kind"], c.kind);
  }
  auto clock = DescribeType("Time");
  ASSERT_TRUE(clock);
  // Read-only here means that the description offers no way to set it; code still changes it
  // through Time::SetTimeScale.
  EXPECT_EQ((*clock)["fields"][0], Json::parse(R"({"name": "timeScale", "type": "float", "default": 1,
                                                  "help": "1 is normal speed, 0 paused", "readOnly": true})"));

  EXPECT_FALSE(DescribeType("Nothing"));
}

TEST_F(InspectorTest, BoundCallsRunInOrderWithTheirArguments) {
  // The targets are written in three ways: a link with a component, a link without one, and a bare
  // path. Without a component the method name has to lead to Health.
  Scene& scene = Run(R"({"objects": [
    {"name": "Target", "components": [{"type": "Health"}]},
    {"name": "Button", "components": [{"type": "Gauge", "onFire": [
      {"target": {"ref": "/Target", "component": "Health"}, "method": "Heal"},
      {"target": {"ref": "/Target"}, "method": "Damage", "arg": 3},
      {"target": "/Target", "method": "Scale", "arg": 2},
      {"target": {"ref": "/Target"}, "method": "Shield", "arg": true},
      {"target": {"ref": "/Target"}, "method": "Say", "arg": "hi"}]}]}]})");
  Gauge* button = scene.FindPath("/Button")->GetComponent<Gauge>();
  Health* target = scene.FindPath("/Target")->GetComponent<Health>();
  // The listener sees how many bound calls ran before it (-1 once the target is gone).
  Ref<Health> watched(target);
  std::vector<int> heard;
  // Captures a Ref instead of the raw pointer, because the listener runs again after the target
  // has been destroyed and must be able to notice that.
  button->onFire.AddListener([&] { heard.push_back(watched ? static_cast<int>(watched->calls.size()) : -1); });
  button->onFire.Invoke();
  // std::to_string prints a float with six decimals, hence 2.000000 for the argument 2.
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Heal", "Damage 3", "Scale 2.000000", "Shield on", "Say hi"}));
  // Hearing 5 shows that all the bound calls had run before the listener did.
  EXPECT_EQ(heard, (std::vector<int>{5}));

  // A destroyed target is skipped; the listeners still run.
  engine().world().DestroyImmediate(target->gameObject());
  button->onFire.Invoke();
  EXPECT_EQ(heard, (std::vector<int>{5, -1}));
  // Call reports by its result whether the method was run, which is false here because the target
  // is gone.
  EXPECT_FALSE(button->onFire.bindings[0].Call());
}

}  // namespace
