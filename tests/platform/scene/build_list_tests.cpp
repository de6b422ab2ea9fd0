// content/build.json: the scenes in build order, and what is wrong with a broken list.

#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/content/test_content_folder.h"
#include "platform/scene/build_list.h"

namespace {

// The name is the file name without folders or extension, so scenes/menus/MainMenu.json is just
// "MainMenu", while `file` keeps the whole path. The position in the array is the build index, and
// a name not in the list gives -1.
TEST(BuildList, ListsScenesInOrderNamedByTheirFiles) {
  TestContentFolder folder;
  folder.Write("scenes/Tap_to_play.json", "{}");
  folder.Write("scenes/menus/MainMenu.json", "{}");
  folder.Write("build.json", R"({"scenes": ["scenes/Tap_to_play.json", "scenes/menus/MainMenu.json"]})");
  LoadErrors errors;
  auto list = BuildList::Load(errors);
  ASSERT_TRUE(list) << errors.ToString();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(list->at(0).name, "Tap_to_play");
  EXPECT_EQ(list->at(1).name, "MainMenu");
  EXPECT_EQ(list->at(1).file, "scenes/menus/MainMenu.json");
  EXPECT_EQ(list->IndexOf("MainMenu"), 1);
  EXPECT_EQ(list->IndexOf("GamePlay"), -1);
}

// The full message is compared, so a change of wording in the loader has to be made here too. The
// part after "build.json:" is the JSON pointer to the value at fault.
TEST(BuildList, ABrokenListNamesWhereAndWhat) {
  struct Case {
    const char* text;  // nullptr: no build.json at all
    const char* error;
  };
  const Case cases[] = {
      {nullptr, "build.json: no such file in the content folder"},
      {"[]", R"(build.json: expected an object {"scenes": ["scenes/Name.json", ...]}, got an array)"},
      {R"({"scenes": {}})", "build.json:/scenes: expected a non-empty array of scene files, got an object"},
      {R"({"scenes": []})", "build.json:/scenes: expected a non-empty array of scene files, got an array"},
      {R"({"scenes": ["scenes/A.json", 4]})",
       R"(build.json:/scenes/1: expected a scene file such as "scenes/MainMenu.json", got 4)"},
      {R"({"scenes": ["scenes/A.txt"]})",
       R"(build.json:/scenes/0: expected a scene file such as "scenes/MainMenu.json", got "scenes/A.txt")"},
      {R"({"scenes": ["scenes/Nope.json"]})",
       R"(build.json:/scenes/0: scene file "scenes/Nope.json": no such file in the content folder)"},
      {R"({"scenes": ["../A.json"]})",
       R"(build.json:/scenes/0: scene file "../A.json": content paths may not leave the content folder (".."))"},
      {R"({"scenes": ["scenes/A.json", "other/A.json"]})", R"(build.json:/scenes/1: duplicate scene name "A" (also at /scenes/0))"},
      {R"({"scenes": ["scenes/A.json"], "first": 0})", R"(build.json:/first: unknown key "first" (build.json has "scenes"))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(no file)");
    TestContentFolder folder;
    // Both files exist in every case, so a row fails only for the mistake it is about. The second
    // one is there for the duplicate name: A in two folders would give two scenes called "A".
    folder.Write("scenes/A.json", "{}");
    folder.Write("other/A.json", "{}");
    if (c.text) folder.Write("build.json", c.text);
    LoadErrors errors;
    EXPECT_FALSE(BuildList::Load(errors));
    // One mistake gives exactly one error, with no follow-up complaints. ASSERT rather than
    // EXPECT, because front() below needs an element.
    ASSERT_EQ(errors.size(), 1u) << errors.ToString();
    EXPECT_EQ(errors.front().ToString(), c.error);
  }
}

// A bad list does not stop the engine from being built: the error is kept for the caller to read,
// and the list counts as empty rather than half filled.
TEST(BuildList, AnEngineOnABrokenListReportsItAndHasNoScenes) {
  TestContentFolder folder;
  folder.Write("build.json", R"({"scenes": [1]})");
  EngineConfig config;
  config.contentDir = folder.root();
  Engine engine(config);
  ASSERT_EQ(engine.loadErrors().size(), 1u);
  EXPECT_EQ(engine.loadErrors().front().pointer, "/scenes/0");
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
}

}  // namespace
