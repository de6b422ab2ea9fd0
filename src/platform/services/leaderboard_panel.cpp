/*
 * Copies a board's top scores into the texts in rows, rewriting every text that is set on each
 * refresh so no old score stays behind.
 */
#include "platform/services/leaderboard_panel.h"

#include "platform/content/registry.h"
#include "platform/services/leaderboard_service.h"

void LeaderboardPanel::Refresh() {
  std::vector<LeaderboardEntry> scores;
  if (const LeaderboardService* service = LeaderboardService::Current())
    scores = service->TopScores(boardId, static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Text* row = rows[i].get();
    // An unset slot still uses up its rank: if the second is empty, the third still shows score 3.
    if (!row) continue;
    row->text = i < scores.size()
                    ? std::to_string(i + 1) + ". " + scores[i].player + "  " + std::to_string(scores[i].score)
                    : std::string();
  }
}

void LeaderboardPanel::Describe(Fields<LeaderboardPanel>& f) {
  f.Field("boardId", &LeaderboardPanel::boardId);
  f.Field("rows", &LeaderboardPanel::rows);
  f.Method("Refresh", &LeaderboardPanel::Refresh);
}
