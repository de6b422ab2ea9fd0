// RunProcess against a probe child that hangs, floods both pipes or reports its environment.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

using namespace std::chrono_literals;

// The probe's path goes first because RunProcess starts argv[0]. The steps are taken by value, so
// the caller's list is not changed.
std::vector<std::string> Probe(std::vector<std::string> steps) {
  steps.insert(steps.begin(), CHILD_PROBE);
  return steps;
}

// The same pattern the probe writes, built separately for comparison. Byte i is 'a' + i % 26, so
// 28 bytes end in "zab" and a misplaced chunk generally shows up as wrong letters.
std::string Alphabet(std::size_t bytes) {
  std::string text(bytes, ' ');
  for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

// One way to hang. outBeforeHanging is the output that must survive the kill: "--out 5" leaves
// "abcde".
struct HangCase {
  const char* name;
  std::vector<std::string> steps;
  std::string outBeforeHanging;
};
// GoogleTest finds this overload by argument lookup and prints the row's name in its messages.
void PrintTo(const HangCase& c, std::ostream* os) { *os << c.name; }

class HangingChild : public ::testing::TestWithParam<HangCase> {};

TEST_P(HangingChild, IsKilledAtItsTimeLimitAndReportedAsTimedOut) {
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult run = RunProcess(Probe(GetParam().steps), {}, 500ms);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_EQ(run.signal, SIGKILL);
  // Both cases sleep for 60 s, so ending within 10 s shows that the child was killed and not
  // waited out. The lower bound below holds because RunProcess sets its deadline after start was
  // taken.
  EXPECT_LT(took, 10s);
  EXPECT_GE(took, 500ms);
  EXPECT_EQ(run.out, GetParam().outBeforeHanging);
  EXPECT_NE(run.err.find("did not end within 500 ms and was killed"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HangingChild,
    ::testing::Values(HangCase{"Silent", {"--sleep", "60"}, ""},
                      // Its pipes end at once, so only the clock on the child itself can stop the wait.
                      HangCase{"AfterClosingItsOutput", {"--out", "5", "--close", "--sleep", "60"}, "abcde"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunProcess, TakesAllOfAFloodOnBothPipesWithoutDeadlock) {
  // Far more than a pipe holds, stderr first: waiting on stdout alone would block both sides.
  constexpr std::size_t kBytes = 4u << 20;
  const ProcessResult run =
      RunProcess(Probe({"--err", std::to_string(kBytes), "--out", std::to_string(kBytes)}), {}, 60s);
  // The flood is 4 << 20 = 4,194,304 bytes on each pipe. A timeout stops the test here, before
  // partial output is compared.
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.size(), kBytes);
  // An exact size also shows that RunProcess added no note of its own to stderr.
  EXPECT_EQ(run.err.size(), kBytes);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two 4 MiB strings, as EXPECT_EQ
  // would.
  EXPECT_TRUE(run.out == Alphabet(kBytes)) << "stdout arrived out of order or damaged";
  EXPECT_TRUE(run.err == Alphabet(kBytes)) << "stderr arrived out of order or damaged";
}

TEST(RunProcess, ChangesOnlyTheNamedVariablesOfTheChildsEnvironment) {
  // The child inherits this process's environment, so the starting values are set here. Clearing
  // CHILD_PROBE_ADDED makes sure that its value can come from the change list alone.
  setenv("CHILD_PROBE_KEPT", "kept", 1);
  setenv("CHILD_PROBE_REPLACED", "old", 1);
  setenv("CHILD_PROBE_REMOVED", "there", 1);
  unsetenv("CHILD_PROBE_ADDED");
  const ProcessResult run = RunProcess(
      Probe({"--env", "CHILD_PROBE_KEPT", "--env", "CHILD_PROBE_REPLACED", "--env", "CHILD_PROBE_REMOVED", "--env",
             "CHILD_PROBE_ADDED"}),
      {{"CHILD_PROBE_REPLACED", "new"}, {"CHILD_PROBE_REMOVED", std::nullopt}, {"CHILD_PROBE_ADDED", "added"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "CHILD_PROBE_KEPT=kept\nCHILD_PROBE_REPLACED=new\nCHILD_PROBE_REMOVED unset\nCHILD_PROBE_ADDED=added\n");
  // The environment belongs to the whole test process, so the variables are removed before other
  // tests run.
  unsetenv("CHILD_PROBE_KEPT");
  unsetenv("CHILD_PROBE_REPLACED");
  unsetenv("CHILD_PROBE_REMOVED");
}

TEST(RunProcess, GivesTheExitCodeOrSaysWhyTheProgramDidNotStart) {
  const ProcessResult exited = RunProcess(Probe({"--exit", "3"}));
  EXPECT_EQ(exited.exitCode, 3);
  EXPECT_EQ(exited.signal, 0);
  EXPECT_FALSE(exited.timedOut);

  const ProcessResult missing = RunProcess({"/no/such/program", "--help"});
  // No child ran, so exitCode keeps its default of -1 and the reason is in err.
  EXPECT_EQ(missing.exitCode, -1);
  EXPECT_NE(missing.err.find("cannot start /no/such/program: No such file or directory"), std::string::npos)
      << missing.err;
}

}  // namespace
