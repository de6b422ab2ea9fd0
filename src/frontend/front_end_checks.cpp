/*
 * Builds the scenes of the build list and inspects their components, gathering all problems in one
 * LoadErrors instead of stopping at the first. CheckFrontEndContent loads the links, builds the
 * scenes, finds the gameplay scene and only then runs the address, level-button and sound checks
 * on each scene. TextsShownLater is a separate entry point that takes a scene already built and
 * pairs texts with the boxes they will be written into. Both rely on ComponentsInScene to reach
 * the scripts.
 */
#include "frontend/front_end_checks.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frontend/assets_loading_script.h"
#include "frontend/bus_selection.h"
#include "frontend/exit_dialog.h"
#include "frontend/game_links.h"
#include "frontend/level_select.h"
#include "frontend/privacy_script.h"
#include "frontend/store_manager.h"
#include "level/level_manager.h"
#include "platform/app/application.h"
#include "platform/content/scene_builder.h"
#include "platform/core/game_object.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

// Owns a built scene together with the content file its errors are reported under. Component
// pointers taken from the scene are valid only as long as this entry lives.
struct FrontEndScene {
  std::string file;
  std::unique_ptr<Scene> scene;
};

// Scenes come out in build-list order, and each is built with its list position as build index. A
// scene that fails to build is left out, so a position in the result may differ from the build
// index: if entry 1 fails, entry 2 lands at out[1] but still carries index 2. Callers therefore
// ask the scene for buildIndex(). Without a build list the result is empty.
std::vector<FrontEndScene> BuildFrontEndScenes(LoadErrors& errors) {
  std::vector<FrontEndScene> out;
  std::optional<BuildList> list = BuildList::Load(errors);
  if (!list) return out;
  for (std::size_t i = 0; i < list->size(); ++i) {
    // The engine's own validation reports a scene that does not build; this one only skips it.
    LoadErrors ignored;
    std::unique_ptr<Scene> scene = BuildScene(list->at(i).file, list->at(i).name, static_cast<int>(i), ignored);
    if (scene) out.push_back({list->at(i).file, std::move(scene)});
  }
  return out;
}

// Walks the roots in order and includes inactive objects, because a panel such as the exit dialog
// is opened by activating it and may be hidden in the scene as saved. The pointers are borrowed
// from the scene.
template <class T>
std::vector<T*> ComponentsInScene(const Scene& scene) {
  std::vector<T*> out;
  for (std::size_t i = 0; i < scene.rootCount(); ++i)
    for (T* t : scene.root(i)->GetComponentsInChildren<T>(/*includeInactive=*/true)) out.push_back(t);
  return out;
}

using LinkTable = std::map<std::string, std::string>;

// Resolves the text as GameLinks::Address does, but against the table passed in. A misspelt name
// such as "storePag" is found nowhere, comes back unchanged and then fails the address test, so
// one message covers both wrong names and wrong addresses.
void CheckOpenedAddress(const LinkTable& links, const std::string& file, const std::string& where, const std::string& text,
                  LoadErrors& errors) {
  const std::string address = GameLinks::Resolve(links, text);
  if (!Application::IsOpenableURL(address))
    errors.Add(file, "", where + ": \"" + text + "\" is neither a name of " + std::string(GameLinks::kFile) +
                             " nor an address the game opens");
}

// The addresses a scene's front end opens: privacy links, exit-dialog promotions, icon buttons.
void CheckSceneAddresses(const FrontEndScene& built, const LinkTable& links, LoadErrors& errors) {
  for (const PrivacyScript* privacy : ComponentsInScene<PrivacyScript>(*built.scene)) {
    const std::string where = "PrivacyScript on " + privacy->gameObject()->path();
    // An empty link is legal, because PrivacyScript fills it when the scene starts. Only links
    // written into the scene are checked.
    if (!privacy->PrivacyPolicyLink.empty()) CheckOpenedAddress(links, built.file, where, privacy->PrivacyPolicyLink, errors);
    if (!privacy->TempPrivacyPolicyLink.empty()) CheckOpenedAddress(links, built.file, where, privacy->TempPrivacyPolicyLink, errors);
  }
  for (const ExitDialog* dialog : ComponentsInScene<ExitDialog>(*built.scene)) {
    const std::string where = "ExitDialog on " + dialog->gameObject()->path();
    if (dialog->adsArray.empty()) errors.Add(built.file, "", where + ": adsArray needs at least one promotion");
    for (const Ads& ad : dialog->adsArray) CheckOpenedAddress(links, built.file, where, ad._url, errors);
  }
  for (const Button* button : ComponentsInScene<Button>(*built.scene))
    for (const MethodBinding& binding : button->onClick.bindings) {
      // Both pointers are dereferenced below, so a binding that did not resolve is passed over.
      if (!binding.resolved || !binding.resolvedOn) continue;
      // The type and method are matched by name, so renaming either one must be carried over here
      // or the check quietly stops matching. An argument that does not hold a string is skipped.
      const bool opens = (binding.resolvedOn->name == "IconAds" && binding.resolved->name == "ClickOnAd");
      if (const auto* text = std::get_if<std::string>(&binding.argument); opens && text)
        CheckOpenedAddress(links, built.file, "the button " + button->gameObject()->path(), *text, errors);
    }
}

// On the screens of the way in (the scenes listed before the gameplay scene: start screen, menu,
// garage, level select) every button answers with an interface sound: a bound call plays an AudioSource.
void CheckButtonClicks(const FrontEndScene& built, LoadErrors& errors) {
  for (const Button* button : ComponentsInScene<Button>(*built.scene)) {
    // One matching binding among several is enough. A button with no bindings keeps false and is
    // reported.
    bool sounds = false;
    for (const MethodBinding& binding : button->onClick.bindings)
      sounds = sounds || (binding.resolvedOn && binding.resolved && binding.resolvedOn->name == "AudioSource" &&
                          binding.resolved->name == "Play");
    if (!sounds)
      errors.Add(built.file, "", "the button " + button->gameObject()->path() +
                                     " makes no sound: bind an AudioSource's Play (the interface click) to its onClick");
  }
}

// Level select offers exactly the gameplay scene's levels, each button starting its own.
void CheckLevelButtonsAgainst(const FrontEndScene& built, const LevelManager* gameplay, LoadErrors& errors) {
  // A missing gameplay manager and a differing count exclude each other, so a screen gets at most
  // one of these two errors. The loop over the buttons runs in either case, since it needs only
  // their positions.
  for (const LevelSelect* select : ComponentsInScene<LevelSelect>(*built.scene)) {
    const std::string where = "LevelSelect on " + select->gameObject()->path();
    const std::size_t levels = gameplay ? gameplay->Levels.size() : 0;
    if (!gameplay) {
      errors.Add(built.file, "", where + ": the build has no " + std::string(LevelSelect::kGamePlayScene) +
                                     " scene with a LevelManager to take the levels from");
    } else if (select->LevelButtons.size() != levels) {
      errors.Add(built.file, "", where + " has " + std::to_string(select->LevelButtons.size()) + " level buttons, but " +
                                     LevelSelect::kGamePlayScene + " has " + std::to_string(levels) + " levels");
    }
    for (std::size_t i = 0; i < select->LevelButtons.size(); ++i) {
      const Button* button = select->LevelButtons[i].get();
      const int level = static_cast<int>(i) + 1;
      // Button 0 must call PlayLevel(1) and button 4 PlayLevel(5). An empty button reference
      // leaves this false and is reported like a wrong number, and so is an argument that is not
      // an int.
      bool starts = false;
      if (button)
        for (const MethodBinding& binding : button->onClick.bindings)
          if (binding.resolved && binding.resolved->name == "PlayLevel" && binding.resolvedOn &&
              binding.resolvedOn->name == "LevelSelect")
            if (const int* arg = std::get_if<int>(&binding.argument)) starts = starts || *arg == level;
      if (!starts)
        errors.Add(built.file, "", where + ": level button " + std::to_string(i) + " does not call PlayLevel(" +
                                       std::to_string(level) + ")");
    }
  }
}

// Null both when there is no such child and when the child has no Text, so callers need a single
// test.
const Text* ChildText(const GameObject& parent, std::string_view name) {
  const GameObject* child = parent.FindChild(name);
  return child ? child->GetComponent<Text>() : nullptr;
}

}  // namespace

LoadErrors CheckFrontEndContent() {
  LoadErrors errors;
  // A broken links file is reported once, by itself, rather than again at every name it lacks.
  const std::optional<LinkTable> links = GameLinks::Load(errors);
  // Owns every component examined below, including the one gameplay points to, so it has to live
  // until the last check is done.
  const std::vector<FrontEndScene> scenes = BuildFrontEndScenes(errors);
  const LevelManager* gameplay = nullptr;
  int gameplayIndex = std::numeric_limits<int>::max();  // no gameplay scene: every listed scene is a menu
  for (const FrontEndScene& built : scenes) {
    if (built.scene->name() != LevelSelect::kGamePlayScene) continue;
    // Should several scenes bear the name, the lowest index marks where the menu scenes end.
    gameplayIndex = std::min(gameplayIndex, built.scene->buildIndex());
    if (const std::vector<LevelManager*> managers = ComponentsInScene<LevelManager>(*built.scene); !managers.empty())
      gameplay = managers.front();
  }
  // This is a second pass because level select may be listed before the gameplay scene whose
  // levels it is compared with.
  for (const FrontEndScene& built : scenes) {
    if (links) CheckSceneAddresses(built, *links, errors);
    CheckLevelButtonsAgainst(built, gameplay, errors);
    // With the gameplay scene at index 4, scenes 0 to 3 need sounds on their buttons and scenes
    // from 4 on do not.
    if (built.scene->buildIndex() < gameplayIndex) CheckButtonClicks(built, errors);
  }
  return errors;
}

// Writes nothing into the scene; it only lists each text beside its box. One box can appear many
// times: a garage with the prices 0, 1500 and 3000 gives four entries for its price line, "Owned"
// and three numbers. A component whose box is not assigned adds nothing. The box pointers belong
// to the scene, so the result must not be used after the scene is gone.
std::vector<TextShownLater> TextsShownLater(const Scene& scene) {
  std::vector<TextShownLater> out;
  for (const AssetsLoadingScript* loading : ComponentsInScene<AssetsLoadingScript>(scene)) {
    if (!loading->ShowText) continue;
    for (std::size_t i = 0; i < loading->Instructions.size(); ++i)
      out.push_back({loading->ShowText.get(), loading->Instructions[i],
                     "AssetsLoadingScript on " + loading->gameObject()->path() + ", Instructions/" + std::to_string(i)});
  }
  // The garage's price line: each vehicle's price, or "Owned".
  for (const BusSelection* garage : ComponentsInScene<BusSelection>(scene)) {
    if (!garage->price) continue;
    const std::string where = "BusSelection on " + garage->gameObject()->path();
    out.push_back({garage->price.get(), BusSelection::kOwnedText, where + ", the owned vehicle's price line"});
    for (std::size_t i = 0; i < garage->prices.size(); ++i)
      out.push_back({garage->price.get(), std::to_string(garage->prices[i]), where + ", prices/" + std::to_string(i)});
  }
  // The coin store writes each item's name and price into its button.
  for (const StoreManager* store : ComponentsInScene<StoreManager>(scene))
    for (std::size_t i = 0; i < store->VirtualItems.size(); ++i) {
      const VirtualItem& item = store->VirtualItems[i];
      // The boxes are looked up by child name under the item's button. If one is missing, only its
      // own entry is dropped and the other is still listed.
      if (!item.ItemButton) continue;
      const std::string where = "StoreManager on " + store->gameObject()->path() + ", VirtualItems/" + std::to_string(i);
      if (const Text* name = ChildText(*item.ItemButton->gameObject(), "Name")) out.push_back({name, item.Name, where + "/Name"});
      if (const Text* cost = ChildText(*item.ItemButton->gameObject(), "Price"))
        out.push_back({cost, std::to_string(item.Price), where + "/Price"});
    }
  // Each level's instruction, shown in the pausing panel when the level starts.
  for (const LevelManager* manager : ComponentsInScene<LevelManager>(scene)) {
    if (!manager->Game_Elements.InstructionText) continue;
    for (std::size_t i = 0; i < manager->Levels.size(); ++i)
      out.push_back({manager->Game_Elements.InstructionText.get(), manager->Levels[i].Instruction,
                     "LevelManager on " + manager->gameObject()->path() + ", Levels/" + std::to_string(i) + "/Instruction"});
  }
  return out;
}
