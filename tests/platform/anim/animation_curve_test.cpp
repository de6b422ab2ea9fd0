// AnimationCurve: Hermite values against hand-computed ones, clamped ends, and the file forms.

#include <gtest/gtest.h>

#include "platform/anim/animation_curve.h"

namespace {

// Checks an animation curve from two sides: the values it gives over time, and how it is read from
// and written to JSON. The evaluation tests build curves in code and compare single points with
// values worked out by hand. The codec tests parse JSON text through a ReadContext that gathers
// errors, then look at the resulting curve or at the first error. Each test makes its own curves
// and error list, so no state passes between them.
struct CurveCase {
  const char* name;
  float time;
  float value;
};

// Keys (0, 0, out 0) and (2, 4, in 0): s = t / 2, value = 4 (3 s^2 - 2 s^3).
// Keys (2, 4, out 1) and (3, 1, in -2): span 1, value = h00 4 + h10 1 + h01 1 + h11 (-2).
TEST(AnimationCurve, HermiteMatchesHandComputedValues) {
  // Each key lists time, value, in tangent, out tangent. The middle key arrives flat (in 0) and
  // leaves with slope 1, so the two segments meeting there need different tangents from the same
  // key.
  const AnimationCurve curve({{0, 0, 0, 0}, {2, 4, 0, 1}, {3, 1, -2, 0}});
  const CurveCase cases[] = {
      {"before the first key holds it", -1, 0},
      {"on the first key", 0, 0},
      {"quarter of the flat-tangent segment", 0.5f, 4 * (3 * 0.0625f - 2 * 0.015625f)},  // 0.625
      {"middle of the flat-tangent segment", 1, 2},
      {"on the middle key", 2, 4},
      // s = 0.5: h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125
      {"middle of the sloped segment", 2.5f, 0.5f * 4 + 0.125f * 1 + 0.5f * 1 + (-0.125f) * (-2)},  // 2.875
      {"on the last key", 3, 1},
      {"after the last key holds it", 10, 1},
  };
  for (const CurveCase& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << c.name;
}

TEST(AnimationCurve, LinearAndEmptyCurves) {
  // The line runs from (0, 1) to (4, 3), a slope of 2 / 4 = 0.5, so time 1 gives 1 + 0.5 = 1.5 and
  // time 3 gives 2.5.
  const AnimationCurve line = AnimationCurve::Linear(0, 1, 4, 3);
  EXPECT_NEAR(line.Evaluate(1), 1.5f, 1e-5f);
  EXPECT_NEAR(line.Evaluate(3), 2.5f, 1e-5f);
  // A curve without keys evaluates to 0, and one with a single key gives that key's value even
  // before its time.
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
  EXPECT_EQ(AnimationCurve({{1, 7, 0, 0}}).Evaluate(-5), 7);
  EXPECT_NEAR(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.5f), 0.5f, 1e-5f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
  AnimationCurve curve({{0, 0, 0, 0}, {2, 2, 0, 0}});
  EXPECT_EQ(curve.AddKey({1, 5, 0, 0}), 1);
  // A second key at time 1 is refused with -1 instead of replacing the first, so the value stays 5
  // and the length 3. The accepted key returned 1, its index in time order.
  EXPECT_EQ(curve.AddKey({1, 6, 0, 0}), -1);
  EXPECT_EQ(curve.keys()[1].value, 5);
  EXPECT_EQ(curve.length(), 3u);
}

TEST(AnimationCurve, ReadsEveryFileForm) {
  const char* forms[] = {
      R"({"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2, "inTangent": 2}]})",
      R"([{"time": 0, "value": 0}, {"time": 1, "value": 2, "inTangent": 2, "outTangent": 0}])",
  };
  for (const char* text : forms) {
    LoadErrors errors;
    ReadContext ctx("scenes/Test.json", errors);
    AnimationCurve curve;
    Codec<AnimationCurve>::Read(Json::parse(text), curve, ctx);
    EXPECT_TRUE(errors.empty()) << errors.ToString();
    ASSERT_EQ(curve.length(), 2u) << text;
    EXPECT_EQ(curve.keys()[1].inTangent, 2);
    // And back: the inspector's form reads the same.
    WriteContext w;
    // Starts without keys, so the value found in it below can only have come from the written
    // form.
    AnimationCurve again;
    Codec<AnimationCurve>::Read(Codec<AnimationCurve>::Write(curve, w), again, ctx);
    EXPECT_EQ(again.keys()[1].value, 2);
  }
}

TEST(AnimationCurve, BadFieldsAreErrorsAtTheirPointer) {
  const struct {
    const char* text;
    const char* pointer;
    const char* message;
  } cases[] = {
      {R"({"keys": [{"time": 1, "value": 0}, {"time": 1, "value": 1}]})", "/keys/1/time", "increasing time order"},
      {R"({"keys": [{"time": 0, "value": "high"}]})", "/keys/0/value", "expected a number"},
      {R"({"keys": [{"time": 0}]})", "/keys/0", "needs a \"value\""},
      {R"({"points": []})", "/points", "unknown curve field"},
      {R"(3)", "", "expected a curve"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LoadErrors errors;
    ReadContext ctx("scenes/Test.json", errors);
    // The curve starts with a recognisable value of 9, which shows afterwards that a failed read
    // did not store half of its result.
    AnimationCurve curve({{0, 9, 0, 0}});
    Codec<AnimationCurve>::Read(Json::parse(c.text), curve, ctx);
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared. Its pointer counts keys from 0, so /keys/1/time is the
    // time of the second key, the one that repeats time 1.
    EXPECT_EQ(errors.front().pointer, c.pointer);
    EXPECT_NE(errors.front().message.find(c.message), std::string::npos) << errors.front().message;
    EXPECT_EQ(curve.Evaluate(0), 9);  // a broken curve leaves the field as it was
  }
}

}  // namespace
