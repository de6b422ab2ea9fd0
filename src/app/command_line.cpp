/*
 * Turns the argument strings of the game binary into a CommandLine, or into an error text that
 * names the options at fault. ParseCommandLine walks the arguments once and looks each name up in
 * a table, whose handlers check a value and store it in the one CommandLine being built; the small
 * helpers above it check numbers, sizes and lists. Options take effect in the order given, so a
 * repeated --scene keeps its last value, while --dump adds to its list. Usage is a separate
 * literal, so a change to the table has to be made there too.
 */
#include "app/command_line.h"

#include <charconv>
#include <functional>
#include <map>

#include "app/settings_file.h"

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  // from_chars stops at the first character it cannot use, so success also needs the whole text
  // consumed: "12" passes, while "12abc", " 12" and "" are refused. For "12abc" it has already
  // written 12 to `out`, so a caller must not use `out` after false.
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first 'x': "1280x720" gives 1280 and 720. "1280x" fails on its empty second half
// and "1280x720x2" on the text "720x2". `out` is written only on success.
bool ParseSize(const std::string& text, std::pair<int, int>& out) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  // The limits themselves are allowed, and both sides share one maximum.
  if (w < GameSettings::kMinWidth || h < GameSettings::kMinHeight || w > GameSettings::kMaxSide || h > GameSettings::kMaxSide)
    return false;
  out = {w, h};
  return true;
}

// Empty parts are dropped, so "a,,b" and "a,b," both give a and b.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The bound is <= because a trailing comma leaves `start` equal to the size; substr accepts that
  // position and returns an empty part.
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

// The log level default is stated here as text and set in CommandLine::logLevel, so the two must
// change together.
std::string Usage() {
  return "usage: transformer [--headless] [--content DIR] [--scene NAME|INDEX|PATH] [--level N] [--input FILE]\n"
         "                   [--seconds S | --frames N] [--seed N] [--dump /OBJECT:Component.field,...]\n"
         "                   [--dump-every N] [--data-dir DIR] [--screenshot FILE] [--validate-content]\n"
         "                   [--describe TYPE] [--fullscreen] [--size WxH] [--record FILE]\n"
         "                   [--log-level error|warning|info|debug] [--stats] [--platform desktop|phone]\n"
         "                   [--help] [--version]\n"
         "       transformer --bench chasers [--enemies N] [--frames F] [--rays 0|1]\n"
         "\n"
         "  --dump SPEC,...   fields printed as one JSON line at the end (and every N frames with\n"
         "                    --dump-every): /Path:Component.field[.sub], /Path:GameObject.activeSelf\n"
         "                    (or activeInHierarchy, name, tag, layer), Time.timeScale (time,\n"
         "                    unscaledTime, frameCount, ...), GameManager.CurrentLevel (SessionStatus,\n"
         "                    GameStatus, ...), Preferences.Level (Coins, Score, ...); --describe TYPE\n"
         "                    lists a type's fields\n"
         "  --scene PATH      a scene file outside the content folder (a value with a '/' or ending in\n"
         "                    .json, or an existing file no listed scene is named after); its prefabs and\n"
         "                    assets come from the content folder; --validate-content checks it too\n"
         "  --log-level L     the least important log lines the terminal shows (default warning: warnings\n"
         "                    and errors); each line starts with the frame and the game time,\n"
         "                    \"[frame 120 t=2.00] warning: ...\"\n"
         "  --stats           at the end, one line of what the frames cost: frames per second, the\n"
         "                    median and 95th-percentile frame work (the wait for the next frame left\n"
         "                    out) and the game thread's CPU time per frame\n"
         "  --platform P      run as on a desktop (the default) or as on a phone, where the back key\n"
         "                    (Escape) opens the menu's exit dialog and leaves level select\n";
}

// Expects the arguments without the program name. The first bad argument ends the parse, and the
// half-filled CommandLine is dropped with it, so a handler may store a value before refusing it.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  // The handlers below hold this by reference; it must be declared before the table and stay in
  // place while they run.
  CommandLine cl;
  using Handler = std::function<bool(const std::string& value)>;
  // `handle` returns false to refuse a value. `expects` completes both messages, "needs ..." and
  // "expected ...", so it must read as a noun phrase; flags leave it empty because their handlers
  // return the true they have just assigned and so cannot refuse.
  struct Option {
    bool takesValue;
    Handler handle;
    std::string expects;
  };
  const std::map<std::string, Option> options = {
      {"--headless", {false, [&](const std::string&) { return cl.headless = true; }, ""}},
      {"--content", {true, [&](const std::string& v) { cl.contentDir = v; return !v.empty(); }, "a folder"}},
      {"--scene", {true, [&](const std::string& v) { cl.scene = v; return !v.empty(); },
                   "a scene name, build index or scene file"}},
      {"--level", {true, [&](const std::string& v) {
         int n = 0;
         // There is no upper bound here, only the lower one.
         if (!ParseNumber(v, n) || n < 1) return false;
         cl.level = n;
         return true;
       }, "a level number from 1"}},
      {"--input", {true, [&](const std::string& v) { cl.inputScript = v; return !v.empty(); }, "an input script file"}},
      {"--seconds", {true, [&](const std::string& v) {
         double s = 0;
         // Written as !(s >= 0) so that "nan", which from_chars accepts, is refused too; s < 0
         // would let it through. The upper bound shuts out infinity and keeps the later frame
         // count small enough for a long: 1e7 seconds at 60 frames a second is 6e8 frames.
         if (!ParseNumber(v, s) || !(s >= 0) || s > 1e7) return false;
         cl.seconds = s;
         return true;
       }, "a number of seconds"}},
      {"--frames", {true, [&](const std::string& v) {
         long n = 0;
         // Zero is accepted and makes the headless loop run no frame at all.
         if (!ParseNumber(v, n) || n < 0) return false;
         cl.frames = n;
         return true;
       }, "a number of frames"}},
      {"--seed", {true, [&](const std::string& v) { return ParseNumber(v, cl.seed); }, "a whole number"}},
      {"--dump", {true, [&](const std::string& v) {
         // Appends, so "--dump a,b --dump c" ends with three specs.
         for (auto& spec : SplitCommas(v)) cl.dump.push_back(spec);
         return !cl.dump.empty();
       }, "/OBJECT:Component.field[,...]"}},
      {"--dump-every", {true, [&](const std::string& v) { return ParseNumber(v, cl.dumpEvery) && cl.dumpEvery > 0; },
                        "a number of frames"}},
      {"--data-dir", {true, [&](const std::string& v) { cl.dataDir = v; return !v.empty(); }, "a folder"}},
      {"--screenshot", {true, [&](const std::string& v) { cl.screenshot = v; return !v.empty(); }, "a file"}},
      {"--record", {true, [&](const std::string& v) { cl.record = v; return !v.empty(); }, "a file"}},
      {"--validate-content", {false, [&](const std::string&) { return cl.validateContent = true; }, ""}},
      {"--describe", {true, [&](const std::string& v) { cl.describe = v; return !v.empty(); }, "a type name"}},
      {"--fullscreen", {false, [&](const std::string&) { return cl.fullscreen = true; }, ""}},
      {"--size", {true, [&](const std::string& v) {
         std::pair<int, int> s;
         if (!ParseSize(v, s)) return false;
         cl.size = s;
         return true;
       }, "WIDTHxHEIGHT, at least 320x200"}},
      {"--bench", {true, [&](const std::string& v) { cl.bench = v; return !v.empty(); }, "a benchmark name"}},
      {"--enemies", {true, [&](const std::string& v) {
         int n = 0;
         if (!ParseNumber(v, n) || n < 1 || n > 1000000) return false;
         cl.enemies = n;
         return true;
       }, "a number of enemies from 1 to 1000000"}},
      {"--rays", {true, [&](const std::string& v) {
         if (v != "0" && v != "1") return false;
         cl.rays = v == "1";
         return true;
       }, "0 or 1"}},
      {"--log-level", {true, [&](const std::string& v) {
         const std::optional<Debug::Level> level = Debug::LevelNamed(v);
         if (level) cl.logLevel = *level;
         return level.has_value();
       }, "error, warning, info or debug"}},
      {"--stats", {false, [&](const std::string&) { return cl.stats = true; }, ""}},
      {"--platform", {true, [&](const std::string& v) {
         // The match is exact, so "Desktop" is refused.
         if (v == "desktop") cl.platform = RuntimePlatform::LinuxPlayer;
         else if (v == "phone") cl.platform = RuntimePlatform::Android;
         else return false;
         return true;
       }, "desktop or phone"}},
      {"--help", {false, [&](const std::string&) { return cl.help = true; }, ""}},
      {"--version", {false, [&](const std::string&) { return cl.version = true; }, ""}},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inlineValue = false;
    // Only a name starting with "--" is split, and at its first '=': "--input=a=b.txt" gives
    // "--input" and "a=b.txt". The flag is kept apart from the value because "--content=" has an
    // empty inline value, which must go to the handler and be refused rather than make the parser
    // take the next argument.
    if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    auto it = options.find(name);
    // Stray words without dashes end here as well, since the table is the only source of names.
    if (it == options.end()) return {std::nullopt, "unknown option: " + args[i]};
    const Option& option = it->second;
    if (option.takesValue && !inlineValue) {
      if (i + 1 >= args.size()) return {std::nullopt, name + " needs " + option.expects};
      // Takes the next argument whatever it looks like, so "--scene --stats" asks for a scene
      // called "--stats". The increment keeps the loop from reading the value as an option.
      value = args[++i];
    } else if (!option.takesValue && inlineValue) {
      return {std::nullopt, name + " takes no value"};
    }
    if (!option.handle(value)) return {std::nullopt, name + ": expected " + option.expects + ", got \"" + value + "\""};
    // Arguments before this one have already been checked, so an unknown option ahead of --help is
    // still an error.
    if (cl.help || cl.version) return {cl, ""};  // answered at once, whatever follows
  }
  // Tests whether each was given, not its value, so zeros conflict too. Done after the loop so
  // that their order does not matter.
  if (cl.seconds && cl.frames) return {std::nullopt, "--seconds and --frames cannot be used together"};
  return {cl, ""};
}
