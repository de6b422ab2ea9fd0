// Multicast events: handlers run in the order they were added; adding or removing during an
// Invoke is safe (a removed handler is not called again, an added one waits for the next Invoke);
// a handler whose owner was destroyed is dropped, never called.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/core/engine_fixture.h"
#include "platform/time/event.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

/// A plain (non-scene) subscriber.
class Listener {
 public:
  Listener(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void OnHit(int amount) {
    journal_.Add(name_ + " hit " + std::to_string(amount));
    if (react) react(amount);
  }
  void OnHeavyHit(int amount) { journal_.Add(name_ + " heavy " + std::to_string(amount)); }
  std::function<void(int)> react;

 private:
  Journal& journal_;
  std::string name_;
};

class HitCounter : public Script {
 public:
  void OnHit(int amount) { total += amount; }
  int total = 0;
};

class IHitListener {
 public:
  virtual ~IHitListener() = default;
  virtual void OnHit(int amount) = 0;
};

class Shield : public Script, public IHitListener {
 public:
  void OnHit(int amount) override { absorbed += amount; }
  int absorbed = 0;
};

class EventTest : public EngineTest {
 protected:
  Event<int> hit;
  Listener a{journal, "a"}, b{journal, "b"}, c{journal, "c"}, d{journal, "d"};
  void AddAbc() {
    hit.Add(&a, &Listener::OnHit);
    hit.Add(&b, &Listener::OnHit);
    hit.Add(&c, &Listener::OnHit);
  }
};

TEST_F(EventTest, HandlersRunInTheOrderAdded) {
  AddAbc();
  hit.Invoke(5);
  EXPECT_THAT(journal.Take(), ElementsAre("a hit 5", "b hit 5", "c hit 5"));
  EXPECT_EQ(hit.handlerCount(), 3u);
}

class EventRemovalTest;

struct RemovalCase {
  const char* what;
  std::function<void(EventRemovalTest&)> duringB;  // what b does when it is called
  std::vector<std::string> first, second;
};

class EventRemovalTest : public EventTest, public ::testing::WithParamInterface<RemovalCase> {
 public:
  Event<int>& event() { return hit; }
  Listener& listener(char which) { return which == 'a' ? a : which == 'b' ? b : which == 'c' ? c : d; }
};

TEST_P(EventRemovalTest, ChangesDuringInvokeAreSafe) {
  const RemovalCase& k = GetParam();
  AddAbc();
  b.react = [this, &k](int amount) {
    if (amount == 1) k.duringB(*this);
  };
  hit.Invoke(1);
  EXPECT_THAT(journal.Take(), testing::ElementsAreArray(k.first));
  hit.Invoke(2);
  EXPECT_THAT(journal.Take(), testing::ElementsAreArray(k.second));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EventRemovalTest,
    ::testing::Values(
        RemovalCase{"RemovesItself",
                    [](EventRemovalTest& self) {
                      self.event().Remove(&self.listener('b'), &Listener::OnHit);
                    },
                    {"a hit 1", "b hit 1", "c hit 1"},
                    {"a hit 2", "c hit 2"}},
        RemovalCase{"RemovesALaterOne",
                    [](EventRemovalTest& self) {
                      self.event().Remove(&self.listener('c'), &Listener::OnHit);
                    },
                    {"a hit 1", "b hit 1"},
                    {"a hit 2", "b hit 2"}},
        RemovalCase{"RemovesAnEarlierOne",
                    [](EventRemovalTest& self) {
                      self.event().Remove(&self.listener('a'), &Listener::OnHit);
                    },
                    {"a hit 1", "b hit 1", "c hit 1"},
                    {"b hit 2", "c hit 2"}},
        RemovalCase{"AddsOne",
                    [](EventRemovalTest& self) {
                      self.event().Add(&self.listener('d'), &Listener::OnHit);
                    },
                    {"a hit 1", "b hit 1", "c hit 1"},
                    {"a hit 2", "b hit 2", "c hit 2", "d hit 2"}},
        RemovalCase{"RemovesItselfAndAddsItselfBack",
                    [](EventRemovalTest& self) {
                      self.event().Remove(&self.listener('b'), &Listener::OnHit);
                      self.event().Add(&self.listener('b'), &Listener::OnHit);
                    },
                    {"a hit 1", "b hit 1", "c hit 1"},
                    {"a hit 2", "c hit 2", "b hit 2"}},
        RemovalCase{"ClearsAll", [](EventRemovalTest& self) { self.event().Clear(); },
                    {"a hit 1", "b hit 1"},
                    {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(EventTest, RemoveTakesOnlyThatOwnersThatHandler) {
  AddAbc();
  hit.Add(&a, &Listener::OnHeavyHit);
  hit.Remove(&a, &Listener::OnHit);
  hit.Remove(&d, &Listener::OnHit);  // never added: nothing happens
  hit.Invoke(3);
  EXPECT_THAT(journal.Take(), ElementsAre("b hit 3", "c hit 3", "a heavy 3"));
}

TEST_F(EventTest, FreeHandlersAreRemovedByTheirOwnerToken) {
  int token = 0;
  int calls = 0;
  hit.Add(&token, [&](int amount) { calls += amount; });
  hit.Add(&a, &Listener::OnHit);
  hit.Invoke(2);
  hit.RemoveAll(&token);
  hit.Invoke(2);
  EXPECT_EQ(calls, 2);
  EXPECT_THAT(journal.Take(), ElementsAre("a hit 2", "a hit 2"));
}

TEST_F(EventTest, NestedInvokeRunsEveryoneAndKeepsRemovalsSafe) {
  AddAbc();
  a.react = [this](int amount) {
    if (amount == 1) hit.Invoke(2);
  };
  b.react = [this](int amount) {
    if (amount == 2) hit.Remove(&c, &Listener::OnHit);
  };
  hit.Invoke(1);
  EXPECT_THAT(journal.Take(), ElementsAre("a hit 1", "a hit 2", "b hit 2", "b hit 1"));
  EXPECT_EQ(hit.handlerCount(), 2u);
}

TEST_F(EventTest, DestroyedOwnersHandlerIsDropped) {
  auto* kept = Make("Kept")->AddComponent<HitCounter>();
  auto* gone = Make("Gone")->AddComponent<HitCounter>();
  hit.Add(kept, &HitCounter::OnHit);
  hit.Add(gone, &HitCounter::OnHit);
  hit.Invoke(1);
  Destroy(gone->gameObject());
  Tick();
  EXPECT_EQ(hit.handlerCount(), 1u);
  hit.Invoke(10);
  EXPECT_EQ(kept->total, 11);
}

TEST_F(EventTest, OwnerDestroyedByAnEarlierHandlerIsNotCalled) {
  auto* victim = Make("Victim")->AddComponent<HitCounter>();
  hit.Add(&a, &Listener::OnHit);
  hit.Add(victim, &HitCounter::OnHit);
  a.react = [this, victim](int) { world().DestroyImmediate(victim->gameObject()); };
  hit.Invoke(1);
  EXPECT_EQ(hit.handlerCount(), 1u);
}

// A component subscribed through an interface it implements is still a scene object: its
// handler must go when it is destroyed, as a Ref to the same interface does. Disabled until
// Event::Add watches owners that are Objects only at run time (today it takes the lifeline only
// when T itself derives from Object, so this handler would be called on a freed component).
TEST_F(EventTest, DestroyedOwnerSubscribedThroughAnInterfaceIsDropped) {
  auto* shield = Make("Shield")->AddComponent<Shield>();
  IHitListener* listener = shield;
  hit.Add(listener, &IHitListener::OnHit);
  hit.Invoke(4);
  EXPECT_EQ(shield->absorbed, 4);
  Destroy(shield);
  Tick();
  // Stop before invoking: calling the handler now would reach a freed component.
  ASSERT_EQ(hit.handlerCount(), 0u);
  hit.Invoke(1);
}

TEST(EventLifetimeTest, EventOutlivesTheSceneThatSubscribed) {
  Event<int> alarm;
  std::optional<Engine> engine;
  engine.emplace(EngineConfig{});
  auto* counter = engine->world().CreateGameObject("Counter")->AddComponent<HitCounter>();
  alarm.Add(counter, &HitCounter::OnHit);
  engine.reset();
  EXPECT_EQ(alarm.handlerCount(), 0u);
  alarm.Invoke(1);  // nothing left to call
}

}  // namespace
