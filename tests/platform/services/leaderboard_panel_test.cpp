// The leaderboard panel fills its rows from the local board when shown.

#include "platform/services/leaderboard_panel.h"
#include "platform/services/leaderboard_service.h"
#include "services_fixture.h"

namespace {

TEST_F(ServicesTest, LeaderboardPanelListsTheBestScoresAndEmptiesTheRest) {
  LeaderboardService board({});
  board.ReportScore(800, "weekly", {});
  board.SetLocalUserName("Ana");
  board.ReportScore(950, "weekly", {});

  GameObject* panel = Make("Panel");
  // The panel stays inactive while its board id and rows are set, because it fills the rows on
  // being shown.
  panel->SetActive(false);
  std::vector<Text*> texts;
  auto* list = panel->AddComponent<LeaderboardPanel>();
  list->boardId = "weekly";
  for (int i = 0; i < 3; ++i) {
    texts.push_back(Make("Row" + std::to_string(i), panel)->AddComponent<Text>());
    // Placeholder text proves that the panel writes to each row: with two scores for three rows,
    // the last must be cleared, not left alone.
    texts.back()->text = "stale";
    list->rows.emplace_back(texts.back());
  }
  panel->SetActive(true);
  EXPECT_EQ(texts[0]->text, "1. Ana  950");
  EXPECT_EQ(texts[1]->text, "2. You  800");
  EXPECT_EQ(texts[2]->text, "");
}

}  // namespace
