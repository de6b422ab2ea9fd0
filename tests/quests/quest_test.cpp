// Quests: the quest manager activates the level's quest, the quest plays its objectives one
// after the other, announces each next one in the pausing panel, retires finished ones after
// 5 seconds of play and reports one objective to the level manager when it is done.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/level_fixture.h"
#include "quests/quest.h"
#include "quests/quest_manager.h"
#include "quests/quest_objective.h"

namespace {

/// An objective a test completes by hand; counts how often its quest polls it.
class TestObjective : public QuestObjective {
 public:
  int polls = 0;
  void CheckProgress() override {
    ++polls;
    QuestObjective::CheckProgress();
  }
};

class QuestTest : public LevelTest {
 protected:
  /// The next level's quest, with `count` objectives, under the quest manager's object.
  QuestSystem::Quest* MakeQuest(int count, bool startQuest = true) {
    GameObject* holder = Make("Quest", managerObject(), false);
    auto* quest = holder->AddComponent<QuestSystem::Quest>();
    quest->startQuest = startQuest;
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i + 1);
      auto* objective = Make("Objective" + n, holder, false)->AddComponent<TestObjective>();
      objective->name = "Objective " + n;
      objective->description = "Do thing " + n;
      objective->descriptionEnd = "Now do thing " + n;
      quest->objectives.emplace_back(objective);
      objectives.push_back(objective);
    }
    questManager->quest.emplace_back(quest);
    return quest;
  }
  GameObject* managerObject() {
    if (!questManager) {
      GameObject* holder = Make("Quests", nullptr, false);
      questManager = holder->AddComponent<QuestSystem::QuestManager>();
    }
    return questManager->gameObject();
  }
  /// Starts the level with its quest manager, to play.
  void Play(int objectivesToWin = 1) {
    MakeLevelManager({{.objective = objectivesToWin}, {}});
    managerObject()->SetActive(true);
    StartPlaying();
  }
  void Complete(int number) { objectives[static_cast<std::size_t>(number - 1)]->isComplete = true; }
  GameObject* ObjectiveObject(int number) { return objectives[static_cast<std::size_t>(number - 1)]->gameObject(); }

  QuestSystem::QuestManager* questManager = nullptr;
  std::vector<TestObjective*> objectives;
};

TEST_F(QuestTest, TheManagerActivatesTheQuestOfTheCurrentLevel) {
  QuestSystem::Quest* first = MakeQuest(1);
  QuestSystem::Quest* second = MakeQuest(1);
  GameManager::Instance().SessionStatus = 1;
  GameManager::Instance().CurrentLevel = 2;
  Play();
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(second->gameObject()->activeSelf());
  EXPECT_EQ(second->currentObjective, 0);
  EXPECT_TRUE(ObjectiveObject(2)->activeSelf());
  EXPECT_FALSE(ObjectiveObject(1)->activeSelf());
  EXPECT_EQ(objectives[1]->quest.get(), second);
}

TEST_F(QuestTest, ALevelWithoutAQuestIsReported) {
  MakeQuest(1);
  GameManager::Instance().SessionStatus = 1;
  GameManager::Instance().CurrentLevel = 2;
  LogCapture log;
  Play();
  EXPECT_TRUE(log.ContainsError("QuestManager: level 2 has no quest (the manager has 1)"));
  EXPECT_FALSE(questManager->quest[0]->gameObject()->activeSelf());
}

TEST_F(QuestTest, ASingleObjectiveReportsInTheFrameItCompletesWithoutAPopup) {
  QuestSystem::Quest* quest = MakeQuest(1);
  Play();
  Seconds(1);
  LogCapture log;
  Complete(1);
  Tick();
  EXPECT_TRUE(quest->QuestInfo().QuestCompleted());
  EXPECT_EQ(objectivesText->text, "Succssess");
  EXPECT_EQ(level->Objectives, 0);
  EXPECT_TRUE(level->isGameEnd);
  EXPECT_FALSE(instructionPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(log.Count("QuestCompleted"), 1);
  EXPECT_EQ(log.Count("Obj : 0"), 1);
}

TEST_F(QuestTest, EachNextObjectiveIsAnnouncedInThePausingPanel) {
  QuestSystem::Quest* quest = MakeQuest(3);
  Play();
  Complete(1);
  Tick();
  EXPECT_EQ(quest->currentObjective, 1);
  EXPECT_TRUE(instructionPanel->activeSelf());
  EXPECT_EQ(instructionText->text, "Now do thing 2");
  EXPECT_EQ(objectivesText->text, "Do thing 2");
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(ObjectiveObject(2)->activeSelf());
  EXPECT_EQ(level->Objectives, 1);

  level->HideInstruction();
  Complete(2);
  Tick();
  EXPECT_EQ(quest->currentObjective, 2);
  EXPECT_EQ(instructionText->text, "Now do thing 3");
  level->HideInstruction();
  Complete(3);
  Tick();
  // Three objectives, one report.
  EXPECT_EQ(level->Objectives, 0);
  EXPECT_EQ(objectivesText->text, "Succssess");
  const int polls = objectives[2]->polls;
  Seconds(3);
  EXPECT_EQ(objectives[2]->polls, polls);  // a completed quest polls no more
}

TEST_F(QuestTest, AFinishedQuestCountsOneReportAmongOthers) {
  MakeQuest(2);
  Play(/*objectivesToWin=*/2);
  Complete(1);
  Tick();
  level->HideInstruction();
  Complete(2);
  Tick();
  EXPECT_EQ(level->Objectives, 1);
  EXPECT_FALSE(level->isGameEnd);
  ReportObjective();  // an enemy that counts
  EXPECT_TRUE(level->isGameEnd);
}

TEST_F(QuestTest, AQuestThatIsNotStartedShowsItsFirstObjectiveButNeverPollsIt) {
  QuestSystem::Quest* quest = MakeQuest(2, /*startQuest=*/false);
  Play();
  Complete(1);
  Seconds(10);
  EXPECT_TRUE(ObjectiveObject(1)->activeSelf());
  EXPECT_EQ(objectives[0]->polls, 0);
  EXPECT_EQ(quest->currentObjective, 0);
  EXPECT_FALSE(level->isGameEnd);
  level->level_Complete();  // the level ends by other means
  EXPECT_TRUE(level->isGameEnd);
}

TEST_F(QuestTest, ACompletedObjectiveRetiresAfterFiveSecondsOfPlayNotOfPause) {
  MakeQuest(2);
  Play();
  const int pollsBefore = objectives[0]->polls;
  Complete(1);
  Tick();  // objective 2's panel opens and pauses the game
  ASSERT_EQ(Time::timeScale(), 0.0f);
  Seconds(30);
  EXPECT_TRUE(ObjectiveObject(1)->activeSelf());
  level->HideInstruction();
  Seconds(4.98f);
  EXPECT_TRUE(ObjectiveObject(1)->activeSelf());
  Seconds(0.04f);
  EXPECT_FALSE(ObjectiveObject(1)->activeSelf());
  EXPECT_EQ(objectives[0]->polls, pollsBefore + 1);  // polled, and retired, once after completion
  EXPECT_TRUE(ObjectiveObject(2)->activeSelf());
}

// An objective met while the intro runs would announce the next one in the pausing panel under
// the intro's wait on game time, and the game would stand for good: the quest waits for play.
TEST_F(QuestTest, AnObjectiveMetInTheIntroIsAnnouncedOnlyOncePlayStarts) {
  QuestSystem::Quest* quest = MakeQuest(2);
  MakeLevelManager({{.objective = 1, .cutSceneSeconds = 2}, {}});
  managerObject()->SetActive(true);
  Complete(1);
  Seconds(1);
  EXPECT_EQ(level->levelState, LevelState::CutScene);
  EXPECT_EQ(quest->currentObjective, 0);
  EXPECT_EQ(objectives[0]->polls, 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);

  PlayUntilInstruction();
  EXPECT_EQ(instructionText->text, "Destroy the patrol");  // the level's own instruction first
  EXPECT_EQ(quest->currentObjective, 0);
  level->HideInstruction();
  Tick();
  EXPECT_EQ(quest->currentObjective, 1);
  EXPECT_EQ(instructionText->text, "Now do thing 2");
  EXPECT_EQ(objectivesText->text, "Do thing 2");
  level->HideInstruction();
  Complete(2);
  Tick();
  EXPECT_TRUE(level->isGameEnd);
}

TEST_F(QuestTest, AQuestWithoutObjectivesIsReported) {
  LogCapture log;
  MakeQuest(0);
  Play();
  EXPECT_TRUE(log.ContainsError("has no objectives"));
  Seconds(1);
  EXPECT_FALSE(level->isGameEnd);
}

}  // namespace
