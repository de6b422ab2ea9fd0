// Invoke and InvokeRepeating: delays and periods in game time, cancelling by member or by
// registered name, standing still while paused, and a destroyed owner's calls never running.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/log.h"

namespace {

/// A scripted weapon whose methods are registered by name, as a button binding would call them.
class Turret : public Script {
 public:
  // Counted twice: per object, and in a static total that can still be read after the turret is
  // destroyed.
  void Scan() {
    ++scans;
    ++scansEverywhere;
  }
  void Reload(int rounds) { reloaded += rounds; }
  // Reload is registered as well although it takes an argument, which gives the by-name tests a
  // known method that cannot be called without one.
  static void Describe(Fields<Turret>& f) {
    f.Method("Scan", &Turret::Scan);
    f.Method("Reload", &Turret::Reload);
  }
  int scans = 0;
  int reloaded = 0;
  inline static int scansEverywhere = 0;
};

/// Schedules and cancels itself from inside its own calls.
class Countdown : public Script {
 public:
  // On a repeating invoke the third call cancels its own schedule while that schedule is being
  // run.
  void Fire() {
    if (++fired == 3) CancelInvoke(&Countdown::Fire);
  }
  // Books the next call from inside the current one until three have run: started at 0.1 s, it
  // runs at about 0.1, 0.2 and 0.3 s.
  void Chain() {
    if (++chained < 3) Invoke(&Countdown::Chain, 0.1f);
  }
  int fired = 0;
  int chained = 0;
};

// Counts calls through the journal lines of probe A, so a test that makes a second probe must give
// it another name.
class InvokeTest : public EngineTest {
 protected:
  void SetUp() override {
    // SetUp runs before each test, so this registration is repeated within one process. It has to
    // come before a test looks up Turret methods by name.
    Registry::Global().Component<Turret>("InvokeTestTurret");
    probe = MakeProbe("A");
    // Discards whatever creating the probe wrote, so a test that compares whole journal lines
    // starts from an empty journal.
    journal.Take();
  }
  int Pings() const { return journal.Count("Ping A"); }
  int Pongs() const { return journal.Count("Pong A"); }

  Probe* probe = nullptr;
};

// The call is due in the first frame whose game time reaches the delay: 0.25 s at 0.1 s per frame
// takes 3 frames, because 0.2 s is still too early. A zero delay still waits for the next frame.
struct DelayCase {
  float delay;
  float dt;
  int frames;  // frames after the call until it runs
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it
// must stay in the same namespace as the struct.
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.delay << " s at " << c.dt << " s per frame"; }

class InvokeDelayTest : public InvokeTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(InvokeDelayTest, RunsInTheFrameTheDelayRunsOut) {
  const DelayCase& c = GetParam();
  // One frame passes before the call is booked, so the frames in the table are counted from a game
  // that is already running.
  Tick(1, c.dt);
  probe->Invoke(&Probe::Ping, c.delay);
  EXPECT_TRUE(probe->IsInvoking(&Probe::Ping));
  // Stops one frame short of the due one, which pins the call to an exact frame together with the
  // single Tick that follows.
  Tick(c.frames - 1, c.dt);
  EXPECT_EQ(Pings(), 0) << "too early";
  Tick(1, c.dt);
  EXPECT_EQ(Pings(), 1);
  EXPECT_FALSE(probe->IsInvoking(&Probe::Ping));
  // Twenty further frames would expose a one-off call that stayed booked.
  Tick(20, c.dt);
  EXPECT_EQ(Pings(), 1) << "once only";
}

INSTANTIATE_TEST_SUITE_P(Delays, InvokeDelayTest,
                         ::testing::Values(DelayCase{0.5f, 0.02f, 25}, DelayCase{1.0f, 0.02f, 50},
                                           DelayCase{0.0f, 0.02f, 1}, DelayCase{0.25f, 0.1f, 3}));

// Calls counted over a stretch of frames that ends between two due times.
struct RepeatCase {
  // Calls fall due at first, first + period and so on. For example, 101 frames of 0.02 s make 2.02
  // s; with first 0.5 and period 0.25 the calls are at 0.5, 0.75 up to 2.0, which is 7.
  float first;
  float period;
  float dt;
  int frames;
  // Ending between two due times keeps rounding from moving a call across the end: with first 0.1
  // and period 0.07 the 28th call is at 1.99 s and the next at 2.06 s, on either side of 2.02 s.
  int calls;
};
void PrintTo(const RepeatCase& c, std::ostream* os) {
  *os << "first " << c.first << " s, period " << c.period << " s, " << c.dt << " s per frame";
}

class InvokeRepeatingTest : public InvokeTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(InvokeRepeatingTest, CallsOncePerPeriodOfGameTime) {
  const RepeatCase& c = GetParam();
  Tick(1, c.dt);
  probe->InvokeRepeating(&Probe::Ping, c.first, c.period);
  Tick(c.frames, c.dt);
  EXPECT_EQ(Pings(), c.calls) << c.frames * c.dt << " s at " << c.period << " s per call";
}

INSTANTIATE_TEST_SUITE_P(Periods, InvokeRepeatingTest,
                         ::testing::Values(RepeatCase{0.0f, 0.5f, 0.02f, 251, 11},
                                           RepeatCase{0.5f, 0.25f, 0.02f, 101, 7},
                                           RepeatCase{0.0f, 0.1f, 0.05f, 41, 21},
                                           RepeatCase{0.1f, 0.07f, 0.02f, 101, 28}));
// A period shorter than a frame must still call once per period (several calls in one frame).
// Disabled until the scheduler catches up: it makes at most one call per invoke per frame, so
// this one falls further behind every frame (50 calls in a second instead of 143).
INSTANTIATE_TEST_SUITE_P(ShorterThanAFrame, InvokeRepeatingTest,
                         ::testing::Values(RepeatCase{0.0f, 0.007f, 0.02f, 50, 143}));

TEST_F(InvokeTest, CancelByMemberStopsOnlyThatMethodCancelAllStopsEverything) {
  probe->InvokeRepeating(&Probe::Ping, 0, 0.1f);
  probe->InvokeRepeating(&Probe::Pong, 0, 0.1f);
  // A one-off call to the same method is booked far ahead, so that cancelling by member has two
  // kinds of booking to remove.
  probe->Invoke(&Probe::Ping, 5.0f);
  Tick(9);  // calls at 0 and 0.1 s
  EXPECT_EQ(Pings(), 2);
  probe->CancelInvoke(&Probe::Ping);
  EXPECT_FALSE(probe->IsInvoking(&Probe::Ping)) << "both the repeating and the one-off call are gone";
  EXPECT_TRUE(probe->IsInvoking(&Probe::Pong));
  // Pong goes on undisturbed: its calls at 0.2 and 0.3 s bring the count from 2 to 4, while Ping
  // stays at 2.
  Tick(10);
  EXPECT_EQ(Pings(), 2);
  EXPECT_EQ(Pongs(), 4);

  // Without an argument, every remaining call of this component is cancelled.
  probe->CancelInvoke();
  EXPECT_FALSE(probe->IsInvoking(&Probe::Pong));
  Tick(10);
  EXPECT_EQ(Pongs(), 4);
}

TEST_F(InvokeTest, CallsCanCancelOrRescheduleThemselves) {
  auto* countdown = Make("Countdown")->AddComponent<Countdown>();
  countdown->InvokeRepeating(&Countdown::Fire, 0, 0.1f);
  countdown->Invoke(&Countdown::Chain, 0.1f);
  // Far more frames than three calls need, so a missed cancel or an extra booking would push the
  // counts past 3.
  Tick(100);
  EXPECT_EQ(countdown->fired, 3);
  EXPECT_FALSE(countdown->IsInvoking(&Countdown::Fire));
  EXPECT_EQ(countdown->chained, 3);
}

// Booked in the reverse of their due order, and a single 0.2 s frame makes both due at once. Ping
// at 0.05 s must still come before Pong at 0.1 s, and both run between Update and LateUpdate.
TEST_F(InvokeTest, DueCallsOfOneFrameRunEarliestFirst) {
  probe->Invoke(&Probe::Pong, 0.1f);
  probe->Invoke(&Probe::Ping, 0.05f);
  Tick(1, 0.2f);
  std::vector<std::string> lines = journal.Take();
  // One long frame can contain several fixed steps, whose number does not matter here, so their
  // lines are removed before the exact comparison.
  std::erase(lines, "FixedUpdate A");
  EXPECT_THAT(lines, testing::ElementsAre("Start A", "Update A", "Ping A", "Pong A", "LateUpdate A"));
}

TEST_F(InvokeTest, InvokesStandStillWhilePaused) {
  probe->Invoke(&Probe::Ping, 0.1f);
  probe->InvokeRepeating(&Probe::Pong, 0.1f, 0.1f);
  Time::SetTimeScale(0);
  // With a time scale of 0 frames go by but game time does not, so the bookings stay pending.
  Tick(200);
  EXPECT_EQ(Pings() + Pongs(), 0);
  EXPECT_TRUE(probe->IsInvoking(&Probe::Ping));
  Time::SetTimeScale(1);
  // Just enough frames for the 0.1 s delay. One call each shows that the paused frames were not
  // counted and that Pong does not catch up on them.
  Tick(5);
  EXPECT_EQ(Pings(), 1);
  EXPECT_EQ(Pongs(), 1);
}

TEST_F(InvokeTest, DestroyedOwnersCallsNeverRun) {
  Probe* other = MakeProbe("B");
  probe->Invoke(&Probe::Ping, 0.1f);
  probe->InvokeRepeating(&Probe::Pong, 0.05f, 0.1f);
  other->InvokeRepeating(&Probe::Ping, 0.1f, 0.1f);
  // Covers both ways of losing the owner: A goes with its whole game object, while for B only the
  // component is destroyed.
  Destroy(probe->gameObject());
  Destroy(other);
  Tick(30);
  EXPECT_EQ(Pings(), 0);
  EXPECT_EQ(Pongs(), 0);
  EXPECT_EQ(journal.Count("Ping B"), 0);
}

// A period of 0 has no next due time to move on to, so the call is made once and the error has to
// mention the period.
TEST_F(InvokeTest, RepeatingWithoutAPeriodRunsOnceWithAnErrorLine) {
  LogCapture log;
  probe->InvokeRepeating(&Probe::Ping, 0, 0);
  Tick(10);
  EXPECT_EQ(Pings(), 1);
  EXPECT_TRUE(log.ContainsError("period"));
}

TEST_F(InvokeTest, ByNameCallsTheMethodRegisteredUnderThatName) {
  auto* turret = Make("Turret")->AddComponent<Turret>();
  turret->Invoke("Scan", 0.1f);
  EXPECT_TRUE(turret->IsInvoking("Scan"));
  Tick(5);
  EXPECT_EQ(turret->scans, 1);
  EXPECT_FALSE(turret->IsInvoking("Scan"));

  turret->InvokeRepeating("Scan", 0, 0.1f);
  // Added to the one-off call above, these two bring the total to 3.
  Tick(8);  // calls at once and 0.1 s later
  EXPECT_EQ(turret->scans, 3);
  turret->CancelInvoke("Scan");
  Tick(10);
  EXPECT_EQ(turret->scans, 3);
}

// Books by member and cancels by name, then the reverse. A zero count at the end means both
// cancels found the booking made the other way.
TEST_F(InvokeTest, NameAndMemberReferToTheSameCalls) {
  auto* turret = Make("Turret")->AddComponent<Turret>();
  turret->Invoke(&Turret::Scan, 0.1f);
  EXPECT_TRUE(turret->IsInvoking("Scan"));
  turret->CancelInvoke("Scan");
  turret->Invoke("Scan", 0.1f);
  EXPECT_TRUE(turret->IsInvoking(&Turret::Scan));
  turret->CancelInvoke(&Turret::Scan);
  Tick(10);
  EXPECT_EQ(turret->scans, 0);
}

// The probe does the booking, but Scan belongs to the turret beside it, so the name is looked up
// across the components of the object.
TEST_F(InvokeTest, ByNameReachesAMethodOfAnotherComponentOnTheSameObject) {
  auto* turret = probe->gameObject()->AddComponent<Turret>();
  probe->Invoke("Scan", 0);
  Tick();
  EXPECT_EQ(turret->scans, 1);

  // The called component going away first: the call is dropped, never made on a dead component.
  const int before = Turret::scansEverywhere;
  probe->Invoke("Scan", 0.1f);
  // Only the called component goes; the probe that made the booking lives on. The turret pointer
  // must not be read after this, which is why the static total is compared.
  Destroy(turret);
  Tick(10);
  EXPECT_EQ(probe->GetComponent<Turret>(), nullptr);
  EXPECT_EQ(Turret::scansEverywhere, before);
}

// A name that cannot be resolved must leave nothing booked, for one-off and repeating calls alike,
// and the error must contain the name that was asked for.
TEST_F(InvokeTest, NameNoComponentOnTheObjectRegisteredDoesNothingButLogs) {
  auto* turret = Make("Turret")->AddComponent<Turret>();
  struct Case {
    const char* what;
    Script* caller;
    const char* name;
  };
  const std::vector<Case> cases = {
      {"unknown name", turret, "Fire"},
      {"names are exact", turret, "scan"},
      {"needs an argument", turret, "Reload"},
      {"registered on another object only", probe, "Scan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so an error from an earlier case cannot satisfy this one's check.
    LogCapture log;
    c.caller->Invoke(c.name, 0);
    c.caller->InvokeRepeating(c.name, 0, 0.1f);
    EXPECT_FALSE(c.caller->IsInvoking(c.name));
    Tick(3);
    EXPECT_TRUE(log.ContainsError(c.name));
  }
  // Checked after all cases: neither the wrongly cased "scan" nor the probe's "Scan" reached the
  // turret on the other object.
  EXPECT_EQ(turret->scans, 0);
  EXPECT_EQ(turret->reloaded, 0);
}

}  // namespace
