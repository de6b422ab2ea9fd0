// Every kind of field a file can hold: read from a scene file, written back by the inspector,
// and read again from what the inspector wrote.

#include <gtest/gtest.h>

#include "content_fixture.h"

namespace {

// The two value columns differ where the inspector spells out what the file left unsaid: a tint of
// three numbers gains an alpha of 1, a point without a time shows the default 3, and a damageable
// link gains the name of the component it found.
struct FieldCase {
  const char* field;
  const char* fileValue;  // as a designer writes it
  const char* written;    // as the inspector writes it back
};

// Holds one row for every field in Gauge::Describe, so a new field kind needs a row here to be
// covered. The links and layer names fit the scene made by SceneWithGauge: /Target must have a
// Health component and a child called Muzzle, and texts/hello.txt must exist.
const FieldCase kFieldCases[] = {
    {"flag", "true", "true"},
    {"count", "42", "42"},
    {"level", "2.5", "2.5"},
    {"precise", "0.125", "0.125"},
    {"label", R"("north gate")", R"("north gate")"},
    {"speed", R"("Fast")", R"("Fast")"},
    {"size", "[2, 3]", "[2, 3]"},
    {"offset", "[1, -2, 3.5]", "[1, -2, 3.5]"},
    {"weights", "[0.25, 0.5, 0.75, 1]", "[0.25, 0.5, 0.75, 1]"},
    {"turn", "[30, 45, 0]", "[30, 45, 0]"},
    {"tint", "[1, 0, 0]", "[1, 0, 0, 1]"},
    {"mask", R"(["Default", "Player"])", R"(["Default", "Player"])"},
    {"point", R"({"Objective": 2, "Instruction": "Reach the flag", "SpawnPoint": {"ref": "/Target"}})",
     R"({"Objective": 2, "time": 3, "Instruction": "Reach the flag", "SpawnPoint": {"ref": "/Target"}})"},
    {"points", R"([{"time": 1}, {"Objective": 5, "SpawnPoint": {"ref": "/Target/Muzzle"}}])",
     R"([{"Objective": 1, "time": 1, "Instruction": "", "SpawnPoint": null},
         {"Objective": 5, "time": 3, "Instruction": "", "SpawnPoint": {"ref": "/Target/Muzzle"}}])"},
    {"numbers", "[1, 2, 3]", "[1, 2, 3]"},
    {"other", R"({"ref": "/Target"})", R"({"ref": "/Target"})"},
    {"spot", R"({"ref": "/Target/Muzzle"})", R"({"ref": "/Target/Muzzle"})"},
    {"health", R"({"ref": "/Target", "component": "Health"})", R"({"ref": "/Target", "component": "Health"})"},
    {"damageable", R"({"ref": "/Target"})", R"({"ref": "/Target", "component": "Health"})"},
    {"note", R"("texts/hello.txt")", R"("texts/hello.txt")"},
    {"onFire", R"([{"target": {"ref": "/Target", "component": "Health"}, "method": "Damage", "arg": 2}])",
     R"([{"target": {"ref": "/Target", "component": "Health"}, "method": "Damage", "arg": 2}])"},
    {"ratio", "0.75", "0.75"},
};

// Takes bare "name": value pairs without braces. The leading comma is added only when there are
// some, because a comma with nothing after it would not be valid JSON. Dial receives the fields,
// Target is what the links point at, and Plain stays untouched to show the defaults. Dial must
// stay second if paths such as /objects/1 are to match.
std::string SceneWithGauge(const std::string& gaugeFields) {
  return R"({"objects": [
    {"name": "Target", "layer": "Player", "components": [{"type": "Health"}], "children": [{"name": "Muzzle"}]},
    {"name": "Dial", "components": [{"type": "Gauge")" +
         (gaugeFields.empty() ? std::string() : ", " + gaugeFields) + R"(}]},
    {"name": "Plain", "components": [{"type": "Gauge"}]}
  ]})";
}

class FieldCodecTest : public ContentFixture {
 protected:
  // The text file has to be in place before a scene is built, because the note field loads it by
  // its path and a missing file is a load error.
  FieldCodecTest() { folder.Write("texts/hello.txt", "hello"); }

  // The member pointer picks which column of the table to join, so one loop serves both
  // directions. With fileValue the result begins "flag": true, "count": 42, with commas only
  // between the pairs.
  static std::string AllFields(const char* FieldCase::*value) {
    std::string fields;
    for (const FieldCase& c : kFieldCases)
      fields += std::string(fields.empty() ? "" : ", ") + "\"" + c.field + "\": " + c.*value;
    return fields;
  }
};

// All fields go into one component at once, so this also shows that they can be read side by side
// without disturbing each other.
TEST_F(FieldCodecTest, EveryFieldKindIsReadAndWrittenBack) {
  Run(SceneWithGauge(AllFields(&FieldCase::fileValue)));
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(c.field);
    const Json value = Read(std::string("/Dial:Gauge.") + c.field);
    // Both sides are compared as JSON values, so spacing in the table does not matter, and with a
    // tolerance, which turn needs: its angles are stored as a quaternion and worked back to
    // degrees, so 30 may return slightly off.
    EXPECT_TRUE(JsonNear(value, Json::parse(c.written))) << value.dump();
  }
}

// Starts from the written column and expects the same column back. Together with the test above
// this closes the circle: the inspector's output is valid input, and reading it adds nothing more,
// so a tint of [1, 0, 0, 1] stays as it is.
TEST_F(FieldCodecTest, WhatTheInspectorWritesReadsBackToTheSameValues) {
  Run(SceneWithGauge(AllFields(&FieldCase::written)));
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(c.field);
    EXPECT_TRUE(JsonNear(Read(std::string("/Dial:Gauge.") + c.field), Json::parse(c.written)));
  }
}

TEST_F(FieldCodecTest, FieldsNotGivenKeepTheComponentsDefaults) {
  Run(SceneWithGauge(R"("count": 7)"));
  EXPECT_EQ(Read("/Dial:Gauge.count"), 7);
  EXPECT_EQ(Read("/Dial:Gauge.label"), "gauge");
  EXPECT_EQ(Read("/Plain:Gauge.count"), 0);
  EXPECT_TRUE(JsonNear(Read("/Plain:Gauge.level"), 0.5));
  EXPECT_EQ(Read("/Plain:Gauge.other"), nullptr);
  // Gauge::Describe does not list enabled, yet it can be read like a described field.
  EXPECT_EQ(Read("/Plain:Gauge.enabled"), true);
}

// Looks at the C++ members directly, since the inspector alone could hide a mistake made the same
// way in reading and in writing.
TEST_F(FieldCodecTest, ValuesReachTheComponentItself) {
  Scene& scene = Run(SceneWithGauge(AllFields(&FieldCase::fileValue)));
  const Gauge* gauge = scene.FindPath("/Dial")->GetComponent<Gauge>();
  GameObject* target = scene.FindPath("/Target");
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->speed, Speed::Fast);
  // Default is layer bit 0 and Player is bit 10, so the mask is 1 + 1024 = 1025.
  EXPECT_EQ(gauge->mask.value, (1u << 0) | (1u << 10));
  EXPECT_EQ(gauge->other.get(), target);
  EXPECT_EQ(gauge->spot.get(), target->FindChild("Muzzle")->transform());
  EXPECT_EQ(gauge->health.get(), target->GetComponent<Health>());
  // The file gives this link no component name. Health is picked because it implements
  // IDamageable, the type the field asks for.
  EXPECT_EQ(gauge->damageable.get(), static_cast<IDamageable*>(target->GetComponent<Health>()));
  ASSERT_EQ(gauge->points.size(), 2u);
  EXPECT_EQ(gauge->points[1].SpawnPoint.get(), target->FindChild("Muzzle")->transform());
  ASSERT_TRUE(gauge->note);
  EXPECT_EQ(gauge->note->text(), "hello");
  // Multiplying by the inverse of the expected rotation leaves only the difference between the
  // two, whose angle in radians must be close to zero.
  EXPECT_NEAR(glm::angle(gauge->turn * glm::inverse(Math::Euler(30, 45, 0))), 0.0f, 1e-4f);
}

TEST_F(FieldCodecTest, AnAssetNamedTwiceIsLoadedOnce) {
  Scene& scene = Run(R"({"objects": [
    {"name": "A", "components": [{"type": "Gauge", "note": "texts/hello.txt"}]},
    {"name": "B", "components": [{"type": "Gauge", "note": "texts/hello.txt"}]}]})");
  EXPECT_EQ(scene.FindPath("/A")->GetComponent<Gauge>()->note, scene.FindPath("/B")->GetComponent<Gauge>()->note);
}

TEST_F(FieldCodecTest, EnabledFalseBuildsADisabledComponent) {
  Scene& scene = Run(R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "enabled": false}]}]})");
  const Gauge* gauge = scene.FindPath("/A")->GetComponent<Gauge>();
  EXPECT_FALSE(gauge->enabled());
  // The object itself is active, so this is false only because of the component's own flag.
  EXPECT_FALSE(gauge->isActiveAndEnabled());
  EXPECT_EQ(Read("/A:Gauge.enabled"), false);
}

// pointerTail may reach deeper than the field: a wrong second element of offset is reported at
// /offset/1, and a wrong time in the second point at /points/1/time.
struct BadValueCase {
  const char* field;
  const char* value;
  const char* pointerTail;  // after /objects/1/components/0
  const char* message;
};

// Each row breaks one rule only, because the test accepts exactly one error per build. Some rows
// depend on hints given elsewhere: 1.5 for ratio fails its range of 0 to 1, and 3e10 is a whole
// number but does not fit an int.
const BadValueCase kBadValues[] = {
    {"count", "2.5", "/count", "expected a whole number, got 2.5"},
    {"count", "3e10", "/count", "expected a number from -2147483648 to 2147483647, got 30000000000"},
    {"level", R"("ten")", "/level", R"(expected a number, got "ten")"},
    {"flag", "1", "/flag", "expected true or false, got 1"},
    {"label", "[]", "/label", "expected a string, got an array"},
    {"speed", R"("Medium")", "/speed", R"(expected one of Slow, Fast, got "Medium")"},
    {"size", "[1]", "/size", "expected an array of 2 numbers, got an array"},
    {"offset", R"([1, "x", 3])", "/offset/1", R"(expected a number, got "x")"},
    {"turn", "[0, 90]", "/turn", "expected Euler angles [x, y, z] in degrees, got an array"},
    {"tint", "[1, 2]", "/tint", "expected an array of 3 or 4 numbers, got an array"},
    {"mask", R"(["Default", "Nope"])", "/mask/1", R"(unknown layer "Nope")"},
    {"mask", R"("Default")", "/mask", R"(expected a list of layer names, got "Default")"},
    {"ratio", "1.5", "/ratio", "expected a number from 0 to 1, got 1.5"},
    {"point", "5", "/point", "expected an object (Waypoint), got 5"},
    {"point", R"({"Objectiv": 1})", "/point/Objectiv", R"(unknown field "Objectiv" of Waypoint)"},
    {"point", R"({"Objective": 2000})", "/point/Objective", "expected a number from 0 to 1000, got 2000"},
    {"points", R"([{"time": 1}, {"time": "late"}])", "/points/1/time", R"(expected a number, got "late")"},
    {"note", R"("texts/none.txt")", "/note", R"(cannot load text file "texts/none.txt": no such file in the content folder)"},
    {"note", R"("../secret.txt")", "/note",
     R"(cannot load text file "../secret.txt": content paths may not leave the content folder (".."))"},
    {"note", R"("/etc/passwd")", "/note",
     R"(cannot load text file "/etc/passwd": content paths are relative to the content folder, not absolute)"},
    {"note", "3", "/note", "expected a content path, got 3"},
    {"other", R"("Target")", "/other", R"(expected a link {"ref": "/A/B"} or null, got "Target")"},
    {"other", R"({"ref": "Target"})", "/other", R"(expected a link path like "/A/B" or "./A/B", got "Target")"},
    {"other", R"({"ref": "/Target//Muzzle"})", "/other",
     R"(expected a link path like "/A/B" or "./A/B", got "/Target//Muzzle")"},
    {"other", R"({"ref": "./Target"})", "/other", R"(a "./" link is only allowed inside a prefab (got "./Target"))"},
    {"other", R"({"ref": "/Target", "comp": "Health"})", "/other/comp",
     R"(unknown key "comp" in a link (a link has "ref" and an optional "component"))"},
};

TEST_F(FieldCodecTest, BadValuesNameTheFieldAndWhatWasExpected) {
  for (const BadValueCase& c : kBadValues) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value);
    LoadErrors errors;
    // The count is compared with its value before the build rather than with zero, so Recorders
    // alive for other reasons do not matter. Target carries a Recorder so that an object kept by
    // mistake would show up here.
    const int aliveBefore = Recorder::alive;
    // Dial is the second object and Gauge its first component, which gives the fixed start
    // /objects/1/components/0 of the expected pointer.
    std::unique_ptr<Scene> scene = Build(R"({"objects": [
      {"name": "Target", "layer": "Player", "components": [{"type": "Health"}, {"type": "Recorder"}],
       "children": [{"name": "Muzzle"}]},
      {"name": "Dial", "components": [{"type": "Gauge", ")" + std::string(c.field) + "\": " + c.value + "}]}]}",
                                         errors);
    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(Recorder::alive, aliveBefore) << "objects of a failed build must not survive it";
    // Has to be an ASSERT: the lines below call front(), which needs at least one error.
    ASSERT_EQ(errors.size(), 1u) << errors.ToString();
    EXPECT_EQ(errors.front().file, "scenes/Test.json");
    EXPECT_EQ(errors.front().pointer, std::string("/objects/1/components/0") + c.pointerTail);
    EXPECT_EQ(errors.front().message, c.message);
  }
}

TEST(DescribeJson, NamesValuesTheWayMessagesNeedThem) {
  EXPECT_EQ(DescribeJson(Json("ten")), "\"ten\"");
  EXPECT_EQ(DescribeJson(Json(3)), "3");
  EXPECT_EQ(DescribeJson(Json(2.5)), "2.5");
  EXPECT_EQ(DescribeJson(Json::object()), "an object");
  EXPECT_EQ(DescribeJson(Json::array()), "an array");
  EXPECT_EQ(DescribeJson(Json()), "null");
  EXPECT_EQ(DescribeJson(Json(false)), "false");
  // Long strings are cut to their first 40 characters, and the dots come after the closing quote,
  // so they cannot be taken for part of the value.
  EXPECT_EQ(DescribeJson(Json(std::string(100, 'x'))), "\"" + std::string(40, 'x') + "\"...");
}

}  // namespace
