// Content validation: the build list's scenes, then every other file of a known kind in the
// content folder and the generated one, every error reported once.
// (The game's own content folder is validated through the game binary, which knows every type:
// tests/integration/command_line_test.cpp.)

#include <gtest/gtest.h>

#include <algorithm>

#include "content_fixture.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_kinds.h"
#include "platform/content/validate.h"
#include "platform/scene/build_list.h"

namespace {

// A small asset kind of its own, loaded by path from a field: a gain from 0 to 1.
struct Tuning {
  // LoadTuning lets through only values from 0 to 1, both ends included.
  double gain = 0;
};

// Returns null whenever the file is unusable. When ReadJson fails, no further error is added here,
// because it was handed the same error list. The file is read by its content path, so the
// filesystem path goes unused.
std::shared_ptr<Tuning> LoadTuning(const std::filesystem::path&, const std::string& contentPath, LoadErrors& errors) {
  std::optional<Json> json = Content::ReadJson(contentPath, errors);
  if (!json) return nullptr;
  // The tests run left to right, so the key is looked up only on an object that has it; a missing
  // gain or a root that is no object leaves a null pointer.
  const Json* gain = json->is_object() && json->contains("gain") ? &(*json)["gain"] : nullptr;
  // The number is fetched only once its type is known. Text, a missing value and 7 all end in the
  // same error at "/gain".
  if (!gain || !gain->is_number() || gain->get<double>() < 0 || gain->get<double>() > 1) {
    errors.Add(contentPath, "/gain", "expected a gain from 0 to 1");
    return nullptr;
  }
  return std::make_shared<Tuning>(Tuning{gain->get<double>()});
}

// Gives a scene a way to refer to a tuning file, so that one asset can be reached both through a
// scene and as a file in its folder.
class Tuner : public Script {
 public:
  Asset<const Tuning> tuning;
  static void Describe(Fields<Tuner>& f) { f.Field("tuning", &Tuner::tuning); }
};

void RegisterTuning() {
  // The fixture's constructor runs for each test but the registries outlive it, so a
  // function-local static makes the registration happen once per process.
  static const bool registered = [] {
    Assets::RegisterLoader<Tuning>("tuning", LoadTuning);
    ContentKinds::AddAsset<Tuning>("tuning", ".json");
    // Reserving the folder turns a file of another kind inside it into an error, as the
    // tuning/readme.txt case below shows; resources/ is not reserved here and may hold free text.
    ContentKinds::Reserve("tuning", {".json"});
    Registry::Global().Component<Tuner>("Tuner");
    return true;
  }();
  (void)registered;
}

class ValidateTest : public ::testing::Test {
 protected:
  // Writes a small folder that passes validation. Tests break it by writing over a file or adding
  // one, so each error they see comes from their own change.
  ValidateTest() {
    RegisterContentTestTypes();
    folder_.Write("build.json", R"({"scenes": ["scenes/Tap_to_play.json", "scenes/MainMenu.json"]})");
    folder_.Write("scenes/Tap_to_play.json", R"({"objects": [{"name": "Canvas"}]})");
    folder_.Write("scenes/MainMenu.json", R"({"objects": [{"name": "Canvas", "layer": "UI"}]})");
    folder_.Write("prefabs/spare.json", R"({"name": "Spare"})");
  }
  // As a member it is made before the constructor's body runs, so the content root is already set
  // when the files are written.
  TestContentFolder folder_;
};

TEST_F(ValidateTest, AValidFolderHasNoErrors) {
  const LoadErrors errors = ValidateContent();
  EXPECT_TRUE(errors.empty()) << errors.ToString();
}

TEST_F(ValidateTest, ABrokenCopyReportsEveryError) {
  folder_.Write("scenes/MainMenu.json", R"({"objects": [{"name": "Canvas", "layer": "Menus"}]})");
  folder_.Write("prefabs/spare.json", R"({"name": "Spare", "components": [{"type": "Nope"}]})");
  const LoadErrors errors = ValidateContent();
  ASSERT_EQ(errors.size(), 2u) << errors.ToString();
  // The order is part of the check: the scene from the build list comes first, then the prefab,
  // which no scene here uses.
  EXPECT_EQ(errors.all()[0].ToString(), R"(scenes/MainMenu.json:/objects/0/layer: unknown layer "Menus")");
  EXPECT_EQ(errors.all()[1].ToString(), R"(prefabs/spare.json:/components/0/type: unknown component type "Nope")");
}

TEST_F(ValidateTest, AnInstancesTagLayerAndAddedChildrenAreCheckedInPrefabFilesToo) {
  // Two mistakes at different depths: an unknown layer on the instance itself, and a number as the
  // tag of a child added beneath it. Both belong to yard.json, although the instance comes from
  // spare.json.
  folder_.Write("prefabs/yard.json", R"({"name": "Yard", "children": [
    {"prefab": "prefabs/spare.json", "layer": "Menus", "children": [{"name": "Sign", "tag": 3}]}]})");
  const LoadErrors errors = ValidateContent();
  ASSERT_EQ(errors.size(), 2u) << errors.ToString();
  EXPECT_EQ(errors.all()[0].ToString(), R"(prefabs/yard.json:/children/0/layer: unknown layer "Menus")");
  EXPECT_EQ(errors.all()[1].ToString(), "prefabs/yard.json:/children/0/children/0/tag: expected a tag name, got 3");
}

TEST_F(ValidateTest, ABrokenBuildListIsReported) {
  // Only the second entry is missing, hence index 1 in the pointer. Tap_to_play.json is no longer
  // listed but stays in the folder, and being valid it adds no error.
  folder_.Write("build.json", R"({"scenes": ["scenes/MainMenu.json", "scenes/Missing.json"]})");
  const LoadErrors errors = ValidateContent();
  ASSERT_EQ(errors.size(), 1u) << errors.ToString();
  EXPECT_EQ(errors.front().ToString(),
            R"(build.json:/scenes/1: scene file "scenes/Missing.json": no such file in the content folder)");
}

// One file of every kind the engine knows, in the content folder and the generated one.
class ValidateEveryFileTest : public ::testing::Test {
 protected:
  ValidateEveryFileTest() {
    // Both registrations must come before ValidateContent runs, since the files are judged by the
    // types and kinds known at that point.
    RegisterContentTestTypes();
    RegisterTuning();
    folder_.Write("build.json", R"({"scenes": ["scenes/Menu.json"]})");
    folder_.Write("scenes/Menu.json", R"({"objects": [{"name": "Canvas"}]})");
    folder_.Write("prefabs/crate.json", R"({"name": "Crate"})");
    folder_.Write("scenes/test/range.json", R"({"objects": [{"name": "Target"}]})");
    folder_.Write("scenes/test/range.input.json", R"({"events": [{"t": 1, "press": "Fire1"}]})");
    folder_.Write("tuning/quiet.json", R"({"gain": 0.2})");
    folder_.Write("resources/notes.txt", "free text");
    folder_.Write("resources/settings.json", R"({"anything": true})");
    generated_.Write("tuning/made.json", R"({"gain": 0.5})");
  }

  /// How many errors name exactly this "file:pointer:" start.
  static long CountStartingWith(const LoadErrors& errors, const std::string& start) {
    return std::count_if(errors.all().begin(), errors.all().end(),
                         [&](const LoadError& e) { return e.ToString().starts_with(start); });
  }

  TestContentFolder folder_;
  // Declared after folder_, so it is destroyed first and puts the former generated root back.
  TestContentFolder generated_{TestContentFolder::Role::Generated};
};

TEST_F(ValidateEveryFileTest, AFolderOfEveryKindIsClean) {
  // Hidden files and folders are no content, and a file of no known kind outside reserved folders is left alone.
  folder_.Write("tuning/.quiet.json.swp", "\x01");
  folder_.Write(".git/config", "[core]");
  folder_.Write("resources/icons/readme.md", "# icons");
  const LoadErrors errors = ValidateContent();
  EXPECT_TRUE(errors.empty()) << errors.ToString();
}

struct BrokenFile {
  // Picks the folder the file is written to: the generated one if true, otherwise the content
  // folder.
  bool generated;
  const char* path;
  const char* text;
  const char* error;  // the start of its one error line
};

// All seven files are broken at once, so the test also shows that validation carries on after an
// error and that one bad file does not cause errors in the others.
TEST_F(ValidateEveryFileTest, EachBrokenFileGivesOneErrorNamingIt) {
  // The malformed file shows how the position is counted: on its second line, two spaces, the ten
  // characters of the quoted key, a colon and a space put the stray brace in column 15.
  const BrokenFile broken[] = {
      {false, "prefabs/crate.json", R"({"name": "Crate", "components": [{"type": "Nope"}]})",
       "prefabs/crate.json:/components/0/type: unknown component type"},
      {false, "scenes/test/range.json", R"({"objects": [{"name": 5}]})", "scenes/test/range.json:/objects/0/name:"},
      {false, "scenes/test/range.input.json", R"({"events": 3})", "scenes/test/range.input.json:/events:"},
      {false, "tuning/quiet.json", R"({"gain": 7})", "tuning/quiet.json:/gain: expected a gain from 0 to 1"},
      // Text files are a known kind, but not among the tunings.
      {false, "tuning/readme.txt", "turn it up",
       "tuning/readme.txt: not a known kind of content file: tuning/ holds only tuning (.json) files"},
      {false, "resources/settings.json", "{\n  \"anything\": }", "resources/settings.json: malformed JSON at line 2, column 15"},
      {true, "tuning/made.json", R"({"gain": -1})", "tuning/made.json:/gain: expected a gain from 0 to 1"},
  };
  // Six of these replace valid files written by the fixture; tuning/readme.txt is new.
  for (const BrokenFile& file : broken) (file.generated ? generated_ : folder_).Write(file.path, file.text);

  const LoadErrors errors = ValidateContent();
  // The total and the counts below work together: seven errors, with each of the seven distinct
  // starts found once, leave no room for an extra or repeated error.
  EXPECT_EQ(errors.size(), std::size(broken)) << errors.ToString();
  for (const BrokenFile& file : broken) EXPECT_EQ(CountStartingWith(errors, file.error), 1) << file.error << "\n" << errors.ToString();
}

TEST_F(ValidateEveryFileTest, AFileInTheContentFolderHidesTheGeneratedOneOfThatPath) {
  folder_.Write("tuning/made.json", R"({"gain": 1})");
  // A gain of 9 would be an error if this file were read, so an empty list proves that the content
  // folder's file took its place. That file's gain of 1 is the highest allowed.
  generated_.Write("tuning/made.json", R"({"gain": 9})");
  const LoadErrors errors = ValidateContent();
  EXPECT_TRUE(errors.empty()) << errors.ToString();
}

TEST_F(ValidateEveryFileTest, ABrokenAssetASceneUsesIsReportedOnceForItsOwnFile) {
  folder_.Write("tuning/quiet.json", R"({"gain": 2})");
  // The broken tuning can now be met twice, through the scene's Tuner and as a file in tuning/.
  folder_.Write("scenes/Menu.json", R"({"objects": [{"name": "Radio", "components": [{"type": "Tuner", "tuning": "tuning/quiet.json"}]}]})");
  const LoadErrors errors = ValidateContent();
  // Counts only the lines that start with the asset's own file and pointer, so the test says
  // nothing about other errors the scene may give.
  EXPECT_EQ(CountStartingWith(errors, "tuning/quiet.json:/gain:"), 1) << errors.ToString();
}

}  // namespace
