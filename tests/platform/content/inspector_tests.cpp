// The inspector: field specs, reading fields of running objects, dump lines and type descriptions.

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/core/log.h"

namespace {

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

TEST(FieldSpecParse, RefusesMalformedSpecs) {
  for (const char* text : {"", "Player:Health.hp", "/Player", "/Player:Health", "/Player:Health.", "/:Health.hp",
                           "/Player:.hp", "/A//B:Health.hp", "/Player:Health..hp"}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(FieldSpec::Parse(text, error));
    EXPECT_EQ(error, "expected a field like \"/Object/Path:Type.field\", got " + Json(text).dump());
  }
}

class InspectorTest : public ContentFixture {
 protected:
  InspectorTest() {
    Run(R"({"objects": [
      {"name": "LevelManager", "components": [{"type": "Gauge", "points": [{"time": 1.5}, {"Instruction": "Go"}]},
                                             {"type": "Health", "lives": 7}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Health", "lives": 1}]}]})");
  }

  static InspectResult InspectText(const std::string& text) {
    std::string error;
    auto spec = FieldSpec::Parse(text, error);
    if (!spec) return {std::nullopt, error};
    return Inspect(*spec);
  }
};

TEST_F(InspectorTest, ReadsFieldsSubPathsAndInactiveObjects) {
  EXPECT_EQ(Read("/LevelManager:Health.lives"), 7);
  EXPECT_EQ(Read("/LevelManager:Gauge.points.1.Instruction"), "Go");
  EXPECT_TRUE(JsonNear(Read("/LevelManager:Gauge.points.0.time"), 1.5));
  EXPECT_EQ(Read("/Hidden:Health.lives"), 1);
  EXPECT_EQ(Read("/LevelManager:Transform.position"), Json::parse("[0, 0, 0]"));
}

TEST_F(InspectorTest, ReportsWhatItCouldNotFind) {
  struct Case {
    const char* spec;
    const char* error;
  };
  const Case cases[] = {
      {"/Nobody:Health.lives", R"(/Nobody:Health.lives: no object at "/Nobody")"},
      {"/LevelManager:Helth.lives", R"(/LevelManager:Helth.lives: unknown component type "Helth")"},
      {"/LevelManager:Recorder.id", "/LevelManager:Recorder.id: /LevelManager has no Recorder component"},
      {"/LevelManager:Health.hp", R"(/LevelManager:Health.hp: Health has no field "hp")"},
      {"/LevelManager:Gauge.points.5", R"(/LevelManager:Gauge.points.5: no element "5" (the array has 2))"},
      {"/LevelManager:Gauge.points.0.speed", R"(/LevelManager:Gauge.points.0.speed: an object has no "speed")"},
      {"/LevelManager:Health.lives.x", R"(/LevelManager:Health.lives.x: 7 has no "x")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    InspectResult result = InspectText(c.spec);
    EXPECT_FALSE(result.value);
    EXPECT_EQ(result.error, c.error);
  }
}

TEST_F(InspectorTest, DumpLinesCarryFrameTimeAndEveryField) {
  engine().Tick(0.25f);
  engine().Tick(0.125f);
  std::string error;
  std::vector<FieldSpec> specs{*FieldSpec::Parse("/LevelManager:Health.lives", error),
                               *FieldSpec::Parse("/Gone:Health.lives", error)};
  LogCapture capture;
  const Json line = DumpLine(specs);
  EXPECT_EQ(line["frame"], 2);
  EXPECT_TRUE(JsonNear(line["time"], 0.375));
  EXPECT_EQ(line["/LevelManager:Health.lives"], 7);
  EXPECT_EQ(line["/Gone:Health.lives"], nullptr);
  DumpLine(specs);
  EXPECT_EQ(capture.Count(R"(dump: /Gone:Health.lives: no object at "/Gone")"), 1);
}

TEST_F(InspectorTest, DescribesTypesWithDefaultsAndHints) {
  auto health = DescribeType("Health");
  ASSERT_TRUE(health);
  EXPECT_EQ((*health)["type"], "Health");
  EXPECT_EQ((*health)["kind"], "component");
  const Json& fields = (*health)["fields"];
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
  EXPECT_EQ((*gauge)["fields"][5], Json::parse(R"({"name": "speed", "type": "Speed", "default": "Slow"})"));
  EXPECT_EQ((*gauge)["fields"][10]["default"], Json::parse("[1, 1, 1, 1]"));

  auto transform = DescribeType("Transform");
  ASSERT_TRUE(transform);
  EXPECT_EQ((*transform)["fields"][2], Json::parse(R"({"name": "localScale", "type": "vector3", "default": [1, 1, 1]})"));

  EXPECT_FALSE(DescribeType("Nothing"));
}

TEST_F(InspectorTest, BoundCallsRunInOrderWithTheirArguments) {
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
  button->onFire.AddListener([&] { heard.push_back(watched ? static_cast<int>(watched->calls.size()) : -1); });
  button->onFire.Invoke();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Heal", "Damage 3", "Scale 2.000000", "Shield on", "Say hi"}));
  EXPECT_EQ(heard, (std::vector<int>{5}));

  // A destroyed target is skipped; the listeners still run.
  engine().world().DestroyImmediate(target->gameObject());
  button->onFire.Invoke();
  EXPECT_EQ(heard, (std::vector<int>{5, -1}));
  EXPECT_FALSE(button->onFire.bindings[0].Call());
}

}  // namespace
