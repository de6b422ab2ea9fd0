#pragma once
// What the quest framework's parts promise each other: an objective's name, text and progress,
// a quest's descriptive text, and a quest's identifiers.

#include <cstdint>
#include <string>

namespace QuestSystem {

class IQuestObjective {
 public:
  virtual ~IQuestObjective() = default;
  virtual const std::string& Name() const = 0;
  virtual const std::string& Description() const = 0;
  virtual bool IsComplete() const = 0;
  virtual bool IsBonus() const = 0;
  /// Advances the progress by one step.
  virtual void UpdateProgress() = 0;
  /// Evaluates the objective and acts on its completion (called by its quest every frame).
  virtual void CheckProgress() = 0;
};

class IQuestInformation {
 public:
  virtual ~IQuestInformation() = default;
  virtual const std::string& Name() const = 0;
  virtual const std::string& Summary() const = 0;
  virtual const std::string& Hint() const = 0;
  virtual const std::string& Dialogue() const = 0;
};

class IQuestIdentifier {
 public:
  virtual ~IQuestIdentifier() = default;
  virtual std::int32_t QuestID() const = 0;
  virtual std::int32_t SourceID() const = 0;
  virtual std::int32_t ChainQuestID() const = 0;
};

}  // namespace QuestSystem
