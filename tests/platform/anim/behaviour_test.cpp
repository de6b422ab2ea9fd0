// State behaviours: registered types read from the controller file, entered and left as the
// state machine moves, one copy per animator.

#include "anim_fixture.h"
#include "platform/anim/state_machine_behaviour.h"

namespace {

// Runs state behaviours inside real animators and checks when they are entered and left. The
// behaviour types are registered under names that the controller JSON refers to, so the fixture
// registers them before a test parses its controller. Recorder instances are made from the file
// and a test holds no pointer to them, so they report through this shared list. Tests set
// triggers, tick the engine and compare the list, clearing it between steps so that each
// comparison covers one step.
std::vector<std::string> journal;

class Recorder : public StateMachineBehaviour {
 public:
  std::string label;
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int layer) override {
    journal.push_back("enter " + label + " " + std::to_string(layer));
  }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int layer) override {
    journal.push_back("exit " + label + " " + std::to_string(layer));
  }
  // Ties the JSON key to the member; this is how the "label" of each behaviour entry in the
  // controller text reaches its instance.
  static void Describe(Fields<Recorder>& f) { f.Field("label", &Recorder::label); }
};

// Writes a bool parameter on entry; with resetOnExit its own value flips on every exit.
class WriteBoolOnEnter : public StateMachineBehaviour {
 public:
  // The name of the bool parameter to write, not of a state in the machine.
  std::string stateName;
  // The value the next entry will write. With resetOnExit it changes while the animator runs, so
  // it is state of the instance and not just a setting.
  bool state = false;
  bool resetOnExit = false;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override { animator.SetBool(stateName, state); }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override {
    if (resetOnExit) state = !state;
  }
  static void Describe(Fields<WriteBoolOnEnter>& f) {
    f.Field("stateName", &WriteBoolOnEnter::stateName);
    f.Field("state", &WriteBoolOnEnter::state);
    f.Field("resetOnExit", &WriteBoolOnEnter::resetOnExit);
  }
};

class BehaviourTest : public AnimTest {
 protected:
  // Runs for each test, so the same names are registered repeatedly. The journal is global and
  // outlives the fixture, so it is emptied here to keep out entries of an earlier test.
  BehaviourTest() {
    StateBehaviours::Register<Recorder>("TestRecorder");
    StateBehaviours::Register<WriteBoolOnEnter>("TestWriteBool");
    journal.clear();
  }
};

// From A, "next" leads to B without a duration and "slow" fades to C over 0.1 s. C carries two
// recorders to show the order of calls within one state, and layer 1 has weight 0 to show that its
// behaviours are called even when the layer adds nothing to the pose.
const char* kRecorded = R"({
  "parameters": [{"name": "next", "type": "trigger"}, {"name": "slow", "type": "trigger"}],
  "layers": [{"states": [
    {"name": "A", "behaviours": [{"type": "TestRecorder", "label": "A"}], "transitions": [
      {"to": "B", "conditions": [{"parameter": "next", "mode": "if"}]},
      {"to": "C", "duration": 0.1, "conditions": [{"parameter": "slow", "mode": "if"}]}]},
    {"name": "B", "behaviours": [{"type": "TestRecorder", "label": "B"}]},
    {"name": "C", "behaviours": [{"type": "TestRecorder", "label": "C1"}, {"type": "TestRecorder", "label": "C2"}]}]},
   {"name": "Upper", "weight": 0, "states": [{"name": "U", "behaviours": [{"type": "TestRecorder", "label": "U"}]}]}]})";

TEST_F(BehaviourTest, EnterAndExitRunAsTheStateMachineMoves) {
  // No tick is needed before the first check: setting the controller already enters the default
  // state of each layer.
  Animator* animator = MakeAnimated(ControllerFrom(kRecorded));
  EXPECT_EQ(journal, (std::vector<std::string>{"enter A 0", "enter U 1"}));
  journal.clear();

  animator->SetTrigger("next");
  Tick();
  EXPECT_EQ(journal, (std::vector<std::string>{"exit A 0", "enter B 0"}));  // an instant switch
}

// In a fade the new state is entered before the old one is left, the reverse of the instant
// switch.
TEST_F(BehaviourTest, CrossFadeEntersAtItsStartAndLeavesAtItsEnd) {
  Animator* animator = MakeAnimated(ControllerFrom(kRecorded));
  journal.clear();
  animator->SetTrigger("slow");
  Tick();
  EXPECT_EQ(journal, (std::vector<std::string>{"enter C1 0", "enter C2 0"}));
  journal.clear();
  // The tick above started the fade. At 0.02 s a frame, 0.1 s takes five more ticks: these four
  // pass silently and the fifth leaves A.
  Tick(4);
  EXPECT_TRUE(journal.empty());
  Tick();
  EXPECT_EQ(journal, (std::vector<std::string>{"exit A 0"}));
  journal.clear();
  // Disabling reports no exit for C: the list was just cleared and holds only the two entries of
  // the restart.
  animator->SetEnabled(false);
  animator->SetEnabled(true);  // a fresh start enters the default states again
  EXPECT_EQ(journal, (std::vector<std::string>{"enter A 0", "enter U 1"}));
}

TEST_F(BehaviourTest, SettingsComeFromTheFileAndEachAnimatorKeepsItsOwnCopy) {
  auto controller = ControllerFrom(R"({
    "parameters": [{"name": "busy", "type": "bool"}, {"name": "go", "type": "trigger"}, {"name": "back", "type": "trigger"}],
    "layers": [{"states": [
      {"name": "Rest", "transitions": [{"to": "Work", "conditions": [{"parameter": "go", "mode": "if"}]}]},
      {"name": "Work", "behaviours": [{"type": "TestWriteBool", "stateName": "busy", "state": true, "resetOnExit": true}],
       "transitions": [{"to": "Rest", "conditions": [{"parameter": "back", "mode": "if"}]}]}]}]})");
  Animator* first = MakeAnimated(controller, "First");
  Animator* second = MakeAnimated(controller, "Second");
  std::vector<bool> written;
  // The entries write true, false, true, because each return to Rest flips the value for the next
  // entry. The parameter is read while still in Work, before that flip.
  for (int entry = 0; entry < 3; ++entry) {
    first->SetTrigger("go");
    Tick();
    written.push_back(first->GetBool("busy"));
    first->SetTrigger("back");
    Tick();
  }
  EXPECT_EQ(written, (std::vector<bool>{true, false, true}));
  // The first animator has left Work three times, so its own value now stands at false. With a
  // shared instance the second animator would write false here; an even number of rounds would not
  // show the difference.
  second->SetTrigger("go");
  Tick();
  EXPECT_TRUE(second->GetBool("busy"));  // its copy never flipped
}

TEST_F(BehaviourTest, BehaviourThatSwapsTheControllerOnEntryIsSafe) {
  // Static because a member function of a local class cannot use the automatic variables of the
  // function around it.
  static std::shared_ptr<const AnimatorController> other;
  class Swapper : public StateMachineBehaviour {
   public:
    // Replaces the controller in the middle of the state change that called it, so the states
    // being worked on belong to a controller the animator no longer plays.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override { animator.SetController(other); }
  };
  StateBehaviours::Register<Swapper>("TestSwapper");
  other = ControllerFrom(R"({"layers": [{"states": [{"name": "Elsewhere"}]}]})");
  Animator* animator = MakeAnimated(ControllerFrom(R"({"parameters": [{"name": "go", "type": "trigger"}],
    "layers": [{"states": [{"name": "Start", "transitions": [{"to": "Swap", "conditions": [{"parameter": "go", "mode": "if"}]}]},
                           {"name": "Swap", "behaviours": [{"type": "TestSwapper"}]}]}]})"));
  animator->SetTrigger("go");
  // The first tick makes the switch and the swap; the later ones show that updates carry on with
  // the new controller.
  Tick(3);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Elsewhere"));
  // The static would otherwise hold the controller until the program ends, long after this test's
  // engine is gone.
  other.reset();
}

}  // namespace
