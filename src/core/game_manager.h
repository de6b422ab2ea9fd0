#pragma once
// GameManager: the process-wide game state that lives across scene loads and is never saved:
// which level the gameplay scene plays, whether the running level is lost, and whether a level
// was chosen during this run. Created on first use; a new launch starts at level 1.

#include <optional>
#include <string>

template <class T>
class Fields;

/// The leaderboard that receives the player's score (a setting of the build).
inline constexpr const char* kLeaderBoardID = "transformer_high_scores";

class GameManager {
 public:
  /// The single instance, made on first use with the start values below.
  static GameManager& Instance();
  /// Forgets the state, as a fresh launch would (tests, and a new engine in the same process).
  static void Reset();

  /// 1-based number of the level the gameplay scene plays.
  int CurrentLevel = 1;
  /// Outcome flag of the running level: none at level start, "" after a revive, "Loose" once lost.
  std::optional<std::string> GameStatus;
  /// 1 once a level was chosen in level select or by a next-level button during this run.
  int SessionStatus = 0;
  std::string leaderBoardID = kLeaderBoardID;

  /// True when GameStatus says the running level is lost.
  bool IsLoose() const { return GameStatus == "Loose"; }
  /// The next-level buttons' choice: the gameplay scene plays the level after CurrentLevel.
  void ChooseNextLevel();

  /// The inspector's view ("GameManager.CurrentLevel"); the game state never comes from a file.
  static void Describe(Fields<GameManager>& f);

 private:
  GameManager() = default;
};
