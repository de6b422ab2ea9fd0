// What the Update pass costs: per call for scripts that define Update, and (nearly) nothing per
// frame for scripts that do not, however many of them the scene holds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/script.h"
#include "platform/core/world.h"

namespace {

class Counter : public Script {
 public:
  void Update() override { ++count; }
  std::uint64_t count = 0;
};

/// A script that only holds data: no per-frame hook, so it never joins a tick list.
class Dormant : public Script {
 public:
  int value = 0;
};

template <class T>
std::vector<T*> Populate(Engine& engine, std::int64_t count) {
  std::vector<T*> scripts;
  scripts.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) scripts.push_back(engine.world().CreateGameObject("S")->AddComponent<T>());
  engine.Tick(0.02f);  // runs Start, after which they tick
  return scripts;
}

void BM_RunUpdate_ScriptsWithUpdate(benchmark::State& state) {
  Engine engine{EngineConfig{}};
  const std::int64_t count = state.range(0);
  std::vector<Counter*> scripts = Populate<Counter>(engine, count);
  for (auto _ : state) engine.world().RunUpdate();
  if (scripts.front()->count != scripts.back()->count ||
      scripts.front()->count < static_cast<std::uint64_t>(state.iterations()))
    state.SkipWithError("some scripts missed their Update");
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["per_script"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunUpdate_ScriptsWithUpdate)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RunUpdate_ScriptsWithoutUpdate(benchmark::State& state) {
  Engine engine{EngineConfig{}};
  std::vector<Dormant*> scripts = Populate<Dormant>(engine, state.range(0));
  for (auto _ : state) engine.world().RunUpdate();
  benchmark::DoNotOptimize(scripts.data());
  state.counters["scripts"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RunUpdate_ScriptsWithoutUpdate)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

// A whole headless frame over a scene of idle scripts: it should not grow with their number.
void BM_Tick_ScriptsWithoutHooks(benchmark::State& state) {
  Engine engine{EngineConfig{}};
  std::vector<Dormant*> scripts = Populate<Dormant>(engine, state.range(0));
  for (auto _ : state) engine.Tick(0.02f);
  benchmark::DoNotOptimize(scripts.data());
  state.counters["scripts"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Tick_ScriptsWithoutHooks)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

}  // namespace
