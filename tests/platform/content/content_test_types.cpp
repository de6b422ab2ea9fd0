/*
 * Ties the test types to the content system: each Describe pairs the names used in files with
 * member pointers, adds limits or help, and lists the methods a bound call may name or the values
 * computed on demand. RegisterContentTestTypes then enters the types in the global registry, after
 * the engine's own. The order of the Field and ReadOnly calls is the order type descriptions show,
 * and the tests index into it, so a field added in the middle shifts their indexes.
 */
#include "content_test_types.h"

#include "platform/content/engine_types.h"

void Waypoint::Describe(Fields<Waypoint>& f) {
  // The range is enforced on reading as well as shown as a hint: an Objective of 2000 is refused
  // with "expected a number from 0 to 1000".
  f.Field("Objective", &Waypoint::Objective).Range(0, 1000);
  f.Field("time", &Waypoint::time).Unit("s");
  f.Field("Instruction", &Waypoint::Instruction);
  f.Field("SpawnPoint", &Waypoint::SpawnPoint);
}

void Health::Describe(Fields<Health>& f) {
  f.Field("startingHealth", &Health::startingHealth).Min(0).Help("hit points at spawn");
  f.Field("lives", &Health::lives);
  f.Method("Heal", &Health::Heal);
  f.Method("Damage", &Health::Damage);
  f.Method("Scale", &Health::Scale);
  f.Method("Shield", &Health::Shield);
  f.Method("Say", &Health::Say);
}

void Gauge::Describe(Fields<Gauge>& f) {
  f.Field("flag", &Gauge::flag);
  f.Field("count", &Gauge::count);
  f.Field("level", &Gauge::level);
  f.Field("precise", &Gauge::precise);
  f.Field("label", &Gauge::label);
  f.Field("speed", &Gauge::speed);
  f.Field("size", &Gauge::size);
  f.Field("offset", &Gauge::offset);
  f.Field("weights", &Gauge::weights);
  f.Field("turn", &Gauge::turn);
  f.Field("tint", &Gauge::tint);
  f.Field("mask", &Gauge::mask);
  f.Field("point", &Gauge::point);
  f.Field("points", &Gauge::points);
  f.Field("numbers", &Gauge::numbers);
  f.Field("other", &Gauge::other);
  f.Field("spot", &Gauge::spot);
  f.Field("health", &Gauge::health);
  f.Field("damageable", &Gauge::damageable);
  f.Field("note", &Gauge::note);
  f.Field("onFire", &Gauge::onFire);
  f.Field("ratio", &Gauge::ratio).Range(0, 1);
}

void Recorder::Describe(Fields<Recorder>& f) {
  f.Field("id", &Recorder::id);
  f.Field("peer", &Recorder::peer);
  f.Field("partner", &Recorder::partner);
  f.Method("Ping", &Recorder::Ping);
}

void Clip::Describe(Fields<Clip>& f) {
  f.Field("rounds", &Clip::rounds);
  // A negative count reads as empty too, since the test is rounds <= 0.
  f.ReadOnly("empty", [](const Clip& c) { return c.rounds <= 0; });
}

void Counter::Describe(Fields<Counter>& f) {
  f.Field("count", &Counter::count);
  f.Field("reading", &Counter::reading);
  f.Field("label", &Counter::label);
  f.Field("clip", &Counter::clip);
  f.ReadOnly("doubled", [](const Counter& c) { return c.count * 2; }).Help("twice the count");
  // nullopt becomes null in the inspector, so a Counter with its default empty label shows a note
  // of null rather than "".
  f.ReadOnly("note", [](const Counter& c) { return c.label.empty() ? std::nullopt : std::optional(c.label); });
}

void Scoreboard::Describe(Fields<Scoreboard>& f) {
  f.Field("points", &Scoreboard::points);
  f.ReadOnly("doubled", [](const Scoreboard& s) { return s.points * 2; });
}

void RegisterContentTestTypes() {
  RegisterEngineTypes();
  Registry& r = Registry::Global();
  r.Enum<Speed>("Speed", {{"Slow", Speed::Slow}, {"Fast", Speed::Fast}});
  r.Record<Waypoint>("Waypoint");
  r.Component<Health>("Health");
  r.Component<Gauge>("Gauge");
  r.Component<Recorder>("Recorder");
  r.Record<Clip>("Clip");
  r.Component<Counter>("Counter");
  r.Component<SpareCounter>("SpareCounter");
  r.Record<Scoreboard>("Scoreboard");
  // The function returns whatever current holds when it is called, so swapping the board changes
  // later reads. The cast makes the lambda return a pointer to const.
  r.GlobalInstance<Scoreboard>([] { return static_cast<const Scoreboard*>(Scoreboard::current); });
}
