// When Awake, OnEnable, OnDisable and Start run: activation of objects and their parents,
// enabling components, re-parenting, components added mid-frame, execution order, and which
// hooks a type is called for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/scene/scene.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// These tests drive probes that write each hook call into the fixture's journal and compare the
// exact sequence of entries. Objects either start out in the running scene through Make and
// MakeProbe, or are built detached and handed to the world, which then wakes them together. Tick
// runs whole frames. journal.Take() returns the entries and empties the journal, so each check
// covers what happened since the previous one, and a bare Take() drops setup entries before the
// step under test. The last part compares hook masks per type.
class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, AwakeRunsOnTheFirstActivationOnly) {
  GameObject* object = Make("A");
  // Deactivation has to come before AddComponent: on an active object the component would wake
  // during the call itself.
  object->SetActive(false);
  object->AddComponent<Probe>(journal, "A");
  EXPECT_THAT(journal.Take(), IsEmpty()) << "an inactive object's components sleep";

  object->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("Awake A", "OnEnable A"));
  object->SetActive(false);
  EXPECT_THAT(journal.Take(), ElementsAre("OnDisable A"));
  object->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("OnEnable A"));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherEnablesNorStarts) {
  GameObject* object = Make("A");
  object->SetActive(false);
  Probe* probe = object->AddComponent<Probe>(journal, "A");
  // The component is disabled while its object still sleeps, so the activation below finds it
  // disabled. Awake depends on the object's activity alone; OnEnable and Start also need the
  // enabled flag.
  probe->SetEnabled(false);
  object->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("Awake A"));
  Tick(3);
  EXPECT_THAT(journal.Take(), IsEmpty());

  probe->SetEnabled(true);
  EXPECT_THAT(journal.Take(), ElementsAre("OnEnable A"));
  // OnEnable came straight from SetEnabled, while Start waits for a frame and then precedes that
  // frame's FixedUpdate.
  Tick();
  EXPECT_THAT(journal.Take(), ElementsAre("Start A", "FixedUpdate A", "Update A", "LateUpdate A"));
}

// One component under a parent, walked through every way its isActiveAndEnabled can change (or not).
TEST_F(LifecycleTest, OnEnableAndOnDisableFollowEveryChangeOfActiveAndEnabled) {
  GameObject* parent = Make("Parent");
  GameObject* other = Make("Other");
  GameObject* shelf = Make("Shelf");
  shelf->SetActive(false);
  Probe* probe = MakeProbe("C", {}, parent);
  GameObject* child = probe->gameObject();
  GameObject* grandchild = Make("G", child);
  // Drops the Awake and OnEnable that MakeProbe caused, which the first step would otherwise see.
  journal.Take();

  // Steps run in table order on the same objects, each starting from the state the one before left
  // behind. Inserting, removing or moving a step can therefore change what the later ones should
  // expect.
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> expected;
    bool activeAndEnabled;
  };
  const std::vector<Step> steps = {
      {"parent deactivated", [&] { parent->SetActive(false); }, {"OnDisable C"}, false},
      {"disabled under an inactive parent", [&] { probe->SetEnabled(false); }, {}, false},
      {"parent activated while disabled", [&] { parent->SetActive(true); }, {}, false},
      {"enabled", [&] { probe->SetEnabled(true); }, {"OnEnable C"}, true},
      {"enabled again", [&] { probe->SetEnabled(true); }, {}, true},
      {"own object deactivated", [&] { child->SetActive(false); }, {"OnDisable C"}, false},
      {"own object deactivated again", [&] { child->SetActive(false); }, {}, false},
      {"parent toggled while own object is off",
       [&] {
         // The child's own flag is off, so it stays inactive through both calls and the parent's
         // toggling reaches no hook.
         parent->SetActive(false);
         parent->SetActive(true);
       },
       {},
       false},
      {"own object activated", [&] { child->SetActive(true); }, {"OnEnable C"}, true},
      {"moved under an inactive parent", [&] { child->transform()->SetParent(shelf->transform()); }, {"OnDisable C"}, false},
      {"moved back under an active parent", [&] { child->transform()->SetParent(parent->transform()); }, {"OnEnable C"}, true},
      {"moved to another active parent", [&] { child->transform()->SetParent(other->transform(), false); }, {}, true},
      {"moved to the scene root", [&] { child->transform()->SetParent(nullptr); }, {}, true},
      {"disabled", [&] { probe->SetEnabled(false); }, {"OnDisable C"}, false},
      {"disabled and moved under an inactive parent, then back",
       [&] {
         // Both moves change whether the object is active, but the component is disabled, so
         // isActiveAndEnabled stays false throughout and nothing is called.
         child->transform()->SetParent(shelf->transform());
         child->transform()->SetParent(parent->transform());
       },
       {},
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_THAT(journal.Take(), ElementsAreArray(step.expected));
    EXPECT_EQ(probe->isActiveAndEnabled(), step.activeAndEnabled);
    // The grandchild's own flag is never touched, so its activity has to match the child's after
    // every step.
    EXPECT_EQ(grandchild->activeInHierarchy(), child->activeInHierarchy());
  }
  EXPECT_EQ(journal.Count("Awake C"), 0);
}

TEST_F(LifecycleTest, StartRunsOnceAndWaitsForTheFirstFrameTheComponentIsEnabled) {
  Probe* probe = MakeProbe("A");
  // Awake and OnEnable have already run here, but no frame has passed, so Start is still owed when
  // the component is disabled.
  probe->SetEnabled(false);
  journal.Take();
  Tick(3);
  EXPECT_THAT(journal.Take(), IsEmpty());

  probe->SetEnabled(true);
  Tick();
  EXPECT_THAT(journal.Take(), ElementsAre("OnEnable A", "Start A", "FixedUpdate A", "Update A", "LateUpdate A"));

  // One off-and-on cycle through the enabled flag and one through the object's flag, with no frame
  // between them. Neither may bring Start back. Counts are used because the journal also holds the
  // OnDisable and OnEnable entries of both cycles.
  probe->SetEnabled(false);
  probe->SetEnabled(true);
  probe->gameObject()->SetActive(false);
  probe->gameObject()->SetActive(true);
  Tick();
  EXPECT_EQ(journal.Count("Start A"), 0);
  EXPECT_EQ(journal.Count("Update A"), 1);
}

TEST_F(LifecycleTest, ObjectDeactivatedBeforeItsFirstFrameStartsWhenActivatedAgain) {
  Probe* probe = MakeProbe("A");
  probe->gameObject()->SetActive(false);
  // Frames that pass while the object is inactive do not use up its Start.
  Tick(2);
  journal.Take();
  probe->gameObject()->SetActive(true);
  Tick();
  EXPECT_THAT(journal.Take(), ElementsAre("OnEnable A", "Start A", "FixedUpdate A", "Update A", "LateUpdate A"));
}

TEST_F(LifecycleTest, DeactivationMidPassTakesEffectAtOnce) {
  // Declared ahead of A because A's callback captures it by reference; it is assigned before the
  // first Tick, so the callback finds it set.
  Probe* later = nullptr;
  MakeProbe("A", {.update = [&](Probe&) {
                    // Waiting for frame 2 lets B start in frame 1. In frame 2 B has already had
                    // its FixedUpdate when A's Update switches it off, so its Update in the
                    // running pass and its LateUpdate are both dropped.
                    if (Time::frameCount() == 2) later->gameObject()->SetActive(false);
                  }});
  later = MakeProbe("B");
  Tick();
  journal.Take();
  Tick();
  EXPECT_THAT(journal.Take(), ElementsAre("FixedUpdate A", "FixedUpdate B", "Update A", "OnDisable B", "LateUpdate A"));
}

// A component added by another mid-frame wakes at once; it starts (and ticks) from the next frame,
// except when added during Start, whose pass picks it up.
struct AddedMidFrame {
  const char* pass;
  // Pointer to the callback that adds B, so one test body serves every pass.
  ProbeAction ProbeActions::*hook;
  std::vector<std::string> firstFrame;
  // Suits a B added after the Start pass, which still owes its Start in frame 2. The Start case
  // overrides it, as B has started in frame 1 there.
  std::vector<std::string> secondFrame = {"Start B",  "FixedUpdate A", "FixedUpdate B", "Update A",
                                          "Update B", "LateUpdate A",  "LateUpdate B"};
};

class AddedMidFrameTest : public EngineTest, public ::testing::WithParamInterface<AddedMidFrame> {};

TEST_P(AddedMidFrameTest, StartsOnTheNextFrame) {
  const AddedMidFrame& c = GetParam();
  ProbeActions actions;
  // Member access binds tighter than .*, so this reads as actions.*(c.hook).
  actions.*c.hook = [](Probe& a) {
    // Limits the test to one B: the frame check stops later frames from adding more, and the size
    // check stops a repeated call within frame 1.
    if (Time::frameCount() == 1 && a.GetComponents<Probe>().size() == 1)
      a.gameObject()->AddComponent<Probe>(a.journal(), "B");
  };
  MakeProbe("A", actions);
  journal.Take();
  Tick();
  EXPECT_THAT(journal.Take(), ElementsAreArray(c.firstFrame));
  Tick();
  EXPECT_THAT(journal.Take(), ElementsAreArray(c.secondFrame));
}

// In the FixedUpdate case B wakes inside A's FixedUpdate, yet gets no FixedUpdate, Update or
// LateUpdate in that frame, although the last two passes are still to come. In the Start case B's
// Start follows in the same pass and B then ticks for the whole frame. The pass label becomes the
// test name, so it may hold only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Passes, AddedMidFrameTest,
    ::testing::Values(
        AddedMidFrame{"Start", &ProbeActions::start,
                      {"Start A", "Awake B", "OnEnable B", "Start B", "FixedUpdate A", "FixedUpdate B", "Update A",
                       "Update B", "LateUpdate A", "LateUpdate B"},
                      {"FixedUpdate A", "FixedUpdate B", "Update A", "Update B", "LateUpdate A", "LateUpdate B"}},
        AddedMidFrame{"FixedUpdate", &ProbeActions::fixedUpdate,
                      {"Start A", "FixedUpdate A", "Awake B", "OnEnable B", "Update A", "LateUpdate A"}},
        AddedMidFrame{"Update", &ProbeActions::update,
                      {"Start A", "FixedUpdate A", "Update A", "Awake B", "OnEnable B", "LateUpdate A"}},
        AddedMidFrame{"LateUpdate", &ProbeActions::lateUpdate,
                      {"Start A", "FixedUpdate A", "Update A", "LateUpdate A", "Awake B", "OnEnable B"}}),
    [](const auto& info) { return std::string(info.param.pass); });

// A separate type with Probe's behaviour, because execution order is set per type and plain probes
// must keep theirs.
class EarlyProbe : public Probe {
 public:
  using Probe::Probe;
};

TEST_F(LifecycleTest, ExecutionOrderRunsFirstInEveryPassThenCreationOrder) {
  TypeOf<EarlyProbe>().executionOrder = -100;
  // Built detached and attached at once, as a loaded scene or an instantiated prefab is.
  auto root = std::make_unique<GameObject>("Root");
  // Components are created in the order A, E, B, so creation order alone would not put E first.
  root->AddComponent<Probe>(journal, "A");
  auto child = std::make_unique<GameObject>("Child");
  child->AddComponent<EarlyProbe>(journal, "E");
  root->AddChild(std::move(child));
  root->AddComponent<Probe>(journal, "B");
  // Waking goes component by component: each OnEnable directly follows its own Awake instead of
  // waiting for all Awakes. E goes first although it sits on a child object.
  world().Attach(std::move(root), world().activeScene());
  EXPECT_THAT(journal.Take(), ElementsAre("Awake E", "OnEnable E", "Awake A", "OnEnable A", "Awake B", "OnEnable B"));

  // F is created last but shares E's order of -100, so each pass runs E, F, A, B: lower order
  // first, then creation order within equal orders.
  Make("Late")->AddComponent<EarlyProbe>(journal, "F");
  journal.Take();
  Tick();
  EXPECT_THAT(journal.Take(),
              ElementsAre("Start E", "Start F", "Start A", "Start B", "FixedUpdate E", "FixedUpdate F", "FixedUpdate A",
                          "FixedUpdate B", "Update E", "Update F", "Update A", "Update B", "LateUpdate E",
                          "LateUpdate F", "LateUpdate A", "LateUpdate B"));
}

TEST_F(LifecycleTest, SceneSwapUnloadsTheOldSceneThenWakesTheNewOneInExecutionOrder) {
  TypeOf<EarlyProbe>().executionOrder = -100;
  MakeProbe("Old");
  journal.Take();

  auto next = std::make_unique<Scene>("Next", 1);
  auto first = std::make_unique<GameObject>("First");
  // First is added as a root before Second, yet E on Second wakes before A: execution order counts
  // across the whole scene, not per object.
  first->AddComponent<Probe>(journal, "A");
  auto second = std::make_unique<GameObject>("Second");
  second->AddComponent<EarlyProbe>(journal, "E");
  auto sleeping = std::make_unique<GameObject>("Sleeping");
  // S stays out of the expected journal because its object is inactive when the scene comes in.
  sleeping->SetActive(false);
  sleeping->AddComponent<Probe>(journal, "S");
  next->AddRoot(std::move(first));
  next->AddRoot(std::move(second));
  next->AddRoot(std::move(sleeping));
  world().ReplaceActiveScene(std::move(next));
  EXPECT_THAT(journal.Take(),
              ElementsAre("OnDisable Old", "OnDestroy Old", "Awake E", "OnEnable E", "Awake A", "OnEnable A"));
  EXPECT_EQ(GameObject::Find("Old"), nullptr);
  EXPECT_EQ(world().activeScene().name(), "Next");
}

TEST_F(LifecycleTest, AwakeThatDeactivatesItsObjectLeavesTheRestAsleepUntilReactivated) {
  auto root = std::make_unique<GameObject>("Root");
  // Switching the object off inside A's Awake cancels A's own OnEnable as well as B's Awake.
  root->AddComponent<Probe>(journal, "A", ProbeActions{.awake = [](Probe& p) { p.gameObject()->SetActive(false); }});
  root->AddComponent<Probe>(journal, "B");
  // Ownership moves into the world, so the test goes on with the pointer Attach returns.
  GameObject* object = world().Attach(std::move(root), world().activeScene());
  EXPECT_THAT(journal.Take(), ElementsAre("Awake A"));
  EXPECT_FALSE(object->activeInHierarchy());

  // A is already awake and gets only OnEnable; B catches up with its first Awake.
  object->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("OnEnable A", "Awake B", "OnEnable B"));
}

// Types are called only for the hooks they define, inherited ones included.
class UpdateOnly : public Script {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};
class InheritsUpdate : public UpdateOnly {};
class TriggerOnly : public Script {
 public:
  // The empty body is enough: overriding the hook is what sets its bit.
  void OnTriggerEnter(Collider* /*other*/) override {}
};
class Idle : public Script {};

// Masks are compared for equality, so a surplus bit fails just like a missing one.
TEST(HookMaskTest, ATypeDefinesExactlyTheHooksItOrItsBasesOverride) {
  EXPECT_EQ(TypeOf<UpdateOnly>().hooks, static_cast<HookMask>(LifecycleHook::Update));
  EXPECT_EQ(TypeOf<InheritsUpdate>().hooks, static_cast<HookMask>(LifecycleHook::Update));
  EXPECT_EQ(TypeOf<TriggerOnly>().hooks, static_cast<HookMask>(LifecycleHook::OnTriggerEnter));
  EXPECT_EQ(TypeOf<Idle>().hooks, 0u);
  EXPECT_EQ(TypeOf<Probe>().hooks, LifecycleHook::Awake | LifecycleHook::OnEnable | LifecycleHook::Start | LifecycleHook::FixedUpdate | LifecycleHook::Update |
                                       LifecycleHook::LateUpdate | LifecycleHook::OnDisable | LifecycleHook::OnDestroy);
}

TEST_F(LifecycleTest, InheritedUpdateIsCalledEveryFrame) {
  auto* derived = Make("D")->AddComponent<InheritsUpdate>();
  Make("I")->AddComponent<Idle>();
  Tick(4);
  EXPECT_EQ(derived->updates, 4);
}

}  // namespace
