#pragma once
// Registers the quest framework's components and records. Safe to call more than once.
void RegisterQuestTypes();
