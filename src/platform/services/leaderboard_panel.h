#pragma once
// LeaderboardPanel: fills a column of UI texts with a board's best scores ("1. You  1200"),
// each time the panel is shown and when Refresh is called (a button after a report). Rows
// beyond the scores are emptied.

#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/ui/text.h"

template <class T>
class Fields;

class LeaderboardPanel : public Script {
 public:
  std::string boardId;
  std::vector<Ref<Text>> rows;

  void OnEnable() override { Refresh(); }
  /// Reads the current leaderboard service; without one every row is emptied.
  void Refresh();

  static void Describe(Fields<LeaderboardPanel>& f);
};
