#pragma once
// Preferences: the player's saved progress (reached level, coins, score and two rating flags),
// mirrored in memory and written through to the engine's saved store on every change. The
// store is read once, on first use; afterwards the fields are the truth. Saved format: the
// integer keys "israte", "level", "coins", "rateUs", "score". Other integers the game keeps (the
// garage's vehicle keys, what the coin store grants) go through here as well, so that a purchase
// saves the coins it spends and what it buys in one transaction.

#include <string_view>

template <class T>
class Fields;

class Preferences {
 public:
  /// The single instance; made on first use, which reads the saved store at once.
  static Preferences& Instance();
  /// Forgets the instance, so the next Instance() reads the store again (a new engine, tests).
  static void Reset();

  /// Reads the five keys from the saved store; a missing key gives its default.
  void Load();
  /// Writes all five keys and flushes the store to disk.
  void Save();

  // Each setter stores the value and saves all five keys, also when the value did not change.
  int isRate() const { return _isRate; }
  void SetIsRate(int value);
  /// Highest unlocked level, 1-based.
  int Level() const { return _level; }
  void SetLevel(int value);
  int Coins() const { return _coins; }
  void SetCoins(int value);
  int RateUs() const { return _rateUs; }
  void SetRateUs(int value);
  /// The score reported to the leaderboard.
  int Score() const { return _score; }
  void SetScore(int value);

  /// The integer saved under `key`, or `defaultValue` when there is none; one of the five keys
  /// above reads its field.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  /// A purchase: the new coin balance and `key` = `value`, saved in one transaction, so a crash
  /// leaves both or neither on disk.
  void SetCoinsAndInt(int coins, std::string_view key, int value);
  /// The same, adding `amount` to the integer under `key` (saturating at the int range); on the
  /// coins key itself the amount comes on top of the spent balance.
  void SpendAndAdd(int price, std::string_view key, int amount);

  /// The inspector's view ("Preferences.Coins"), read-only: a change goes through a setter, which saves.
  static void Describe(Fields<Preferences>& f);

 private:
  Preferences() = default;
  /// The field behind one of the five keys, or nullptr for any other key.
  const int* FieldFor(std::string_view key) const;
  int* FieldFor(std::string_view key);
  /// Sets a field or a store value without saving.
  void Put(std::string_view key, int value);

  int _isRate = 0;
  int _level = 1;
  int _coins = 0;
  int _rateUs = 1;
  int _score = 0;
};
