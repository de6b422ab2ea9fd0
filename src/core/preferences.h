#pragma once
// Preferences: the player's saved progress (reached level, coins, score and two rating flags),
// mirrored in memory and written through to the engine's saved store on every change. The
// store is read once, on first use; afterwards the fields are the truth. Saved format: the
// integer keys "israte", "level", "coins", "rateUs", "score".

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

  /// The inspector's view ("Preferences.Coins"), read-only: a change goes through a setter, which saves.
  static void Describe(Fields<Preferences>& f);

 private:
  Preferences() = default;

  int _isRate = 0;
  int _level = 1;
  int _coins = 0;
  int _rateUs = 1;
  int _score = 0;
};
