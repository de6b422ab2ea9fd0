// --validate-content measures the texts the game writes into boxes while it runs, not only those
// the scene files hold: a level's instruction in the pausing panel and a coin-store item's name
// on its button, in a copy of the shipped content made too long for their boxes.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// The first component of `type` anywhere in a scene file's objects, or nullptr.
nlohmann::json* FindComponent(nlohmann::json& objects, const std::string& type) {
  for (nlohmann::json& object : objects) {
    if (object.contains("components"))
      for (nlohmann::json& component : object["components"])
        if (component.value("type", "") == type) return &component;
    if (object.contains("children"))
      if (nlohmann::json* found = FindComponent(object["children"], type)) return found;
  }
  return nullptr;
}

void EditScene(const fs::path& file, const std::string& type, const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
  nlohmann::json* component = FindComponent(doc["objects"], type);
  ASSERT_NE(component, nullptr) << type << " in " << file;
  edit(*component);
  std::ofstream(file) << doc.dump(1);
}

TEST(TextsShownLaterFit, ALevelsInstructionAndAStoreItemsNameTooLongForTheirBoxesAreNamed) {
  const ScratchDir copy;
  const fs::path content = copy.path() / "content";
  fs::copy(TRANSFORMER_SOURCE_CONTENT, content, fs::copy_options::recursive);
  const std::string longLine = "Ride to the far end of the town, hold the fuel depot against every robot that comes, "
                               "then tow the tanker home before the sun sets and the lamps come on in every street.";
  EditScene(content / "scenes/GamePlay.json", "LevelManager",
            [&](nlohmann::json& manager) { manager["Levels"][0]["Instruction"] = longLine + " " + longLine + " " + longLine; });
  EditScene(content / "scenes/BusSelection.json", "StoreManager",
            [](nlohmann::json& store) { store["VirtualItems"][1]["Name"] = "Nitro boosts, a pack of three for the street bike"; });

  const ProcessResult r = RunProcess({GameBinary(), "--validate-content", "--content", content.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("scenes/GamePlay.json: LevelManager on /LevelManager, Levels/0/Instruction does not fit "
                       "/Dialogs/InstructionPanel/InstructionText"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("scenes/BusSelection.json: StoreManager on /Canvas/StorePanel, VirtualItems/1/Name does not fit "
                       "/Canvas/StorePanel/Window/Item2/Name"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("Levels/1/Instruction"), std::string::npos) << "the other level's instruction fits";
}

}  // namespace
