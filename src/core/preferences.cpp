#include "core/preferences.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"

namespace {

constexpr const char* kIsRateKey = "israte";
constexpr const char* kLevelKey = "level";
constexpr const char* kCoinsKey = "coins";
constexpr const char* kRateUsKey = "rateUs";
constexpr const char* kScoreKey = "score";

std::unique_ptr<Preferences>& PreferencesSlot() {
  static std::unique_ptr<Preferences> instance;
  return instance;
}

// The store of the running engine; without one the progress stays in memory (logged).
KeyValueStore* Store(const char* action) {
  if (Engine* engine = Engine::TryCurrent()) return &engine->store();
  Debug::LogError(std::string("Preferences: no engine is running, so the progress cannot be ") + action);
  return nullptr;
}

}  // namespace

Preferences& Preferences::Instance() {
  if (!PreferencesSlot()) {
    PreferencesSlot().reset(new Preferences());
    PreferencesSlot()->Load();
  }
  return *PreferencesSlot();
}

void Preferences::Reset() { PreferencesSlot().reset(); }

void Preferences::Load() {
  KeyValueStore* store = Store("read");
  if (!store) return;
  _isRate = store->GetInt(kIsRateKey, 0);
  _level = store->GetInt(kLevelKey, 1);
  // Levels count from 1, and a win raises the saved level only when it is the level won: a saved
  // level below 1 would leave every later win unsaved.
  if (_level < 1) {
    Debug::LogWarning("Preferences: the saved level " + std::to_string(_level) + " is not a level; starting from level 1");
    _level = 1;
  }
  _coins = store->GetInt(kCoinsKey, 0);
  _rateUs = store->GetInt(kRateUsKey, 1);
  _score = store->GetInt(kScoreKey, 0);
}

void Preferences::Save() {
  KeyValueStore* store = Store("saved");
  if (!store) return;
  store->SetInt(kIsRateKey, _isRate);
  store->SetInt(kLevelKey, _level);
  store->SetInt(kCoinsKey, _coins);
  store->SetInt(kRateUsKey, _rateUs);
  store->SetInt(kScoreKey, _score);
  // Written once the save is on disk, so a line seen means the values survive a crash.
  if (store->Save())
    Debug::Log("Preferences: progress saved (level " + std::to_string(_level) + ", coins " + std::to_string(_coins) +
               ", score " + std::to_string(_score) + ")");
}

void Preferences::SetIsRate(int value) {
  _isRate = value;
  Save();
}
void Preferences::SetLevel(int value) {
  _level = value;
  Save();
}
void Preferences::SetCoins(int value) {
  _coins = value;
  Save();
}
void Preferences::SetRateUs(int value) {
  _rateUs = value;
  Save();
}
void Preferences::SetScore(int value) {
  _score = value;
  Save();
}

const int* Preferences::FieldFor(std::string_view key) const {
  if (key == kIsRateKey) return &_isRate;
  if (key == kLevelKey) return &_level;
  if (key == kCoinsKey) return &_coins;
  if (key == kRateUsKey) return &_rateUs;
  if (key == kScoreKey) return &_score;
  return nullptr;
}

int* Preferences::FieldFor(std::string_view key) {
  return const_cast<int*>(std::as_const(*this).FieldFor(key));
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  if (const int* field = FieldFor(key)) return *field;
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->store().GetInt(key, defaultValue) : defaultValue;
}

void Preferences::Put(std::string_view key, int value) {
  if (int* field = FieldFor(key)) {
    *field = value;
    return;
  }
  if (KeyValueStore* store = Store("saved")) store->SetInt(key, value);
}

// Save() commits every value changed since the last save in one transaction, so the spent coins
// and the bought value reach the disk together.
void Preferences::SetCoinsAndInt(int coins, std::string_view key, int value) {
  _coins = coins;
  Put(key, value);
  Save();
}

void Preferences::SpendAndAdd(int price, std::string_view key, int amount) {
  _coins -= price;
  const std::int64_t sum = static_cast<std::int64_t>(GetInt(key)) + amount;
  Put(key, static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
  Save();
}

void Preferences::Describe(Fields<Preferences>& f) {
  f.ReadOnly("Level", &Preferences::Level).Help("highest unlocked level, 1-based");
  f.ReadOnly("Coins", &Preferences::Coins);
  f.ReadOnly("Score", &Preferences::Score);
  f.ReadOnly("isRate", &Preferences::isRate);
  f.ReadOnly("RateUs", &Preferences::RateUs);
}
