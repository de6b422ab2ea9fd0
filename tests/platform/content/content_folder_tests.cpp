// The content folder: which paths may be read, resources by name, and the layer names file.

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/resources.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"

namespace {

class ContentFolderTest : public ContentFixture {};

TEST_F(ContentFolderTest, OnlyRelativePathsInsideTheFolderResolve) {
  folder.Write("audio/fire.wav", "RIFF");
  struct Case {
    // A string_view and not a C string, because one path holds a NUL in its middle. That case
    // passes its length by hand: 14 characters of "audio/fire.wav", the NUL and 4 of ".png" make
    // 19. Without the length the path would end at the NUL and name a file that exists.
    std::string_view path;
    const char* error;  // "" when it resolves
  };
  const Case cases[] = {
      {"audio/fire.wav", ""},
      {std::string_view("audio/fire.wav\0.png", 19), "a content path may not hold a NUL character"},
      {"./audio/fire.wav", ""},
      {"", "empty content path"},
      {"/etc/passwd", "content paths are relative to the content folder, not absolute"},
      {"../outside.json", "content paths may not leave the content folder (\"..\")"},
      {"audio/../../outside.json", "content paths may not leave the content folder (\"..\")"},
      {"audio\\fire.wav", "content paths use '/', not '\\'"},
      {"audio/missing.wav", "no such file in the content folder"},
      {"audio", "no such file in the content folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LoadErrors errors;
    auto file = Content::Resolve(c.path, errors);
    if (std::string(c.error).empty()) {
      ASSERT_TRUE(file) << errors.ToString();
      // Compares the files themselves and not the spelling of their paths, so "./audio/fire.wav"
      // passes too. Each case that resolves must therefore name this one file.
      EXPECT_TRUE(std::filesystem::equivalent(*file, folder.root() / "audio/fire.wav"));
    } else {
      EXPECT_FALSE(file);
      ASSERT_EQ(errors.size(), 1u);
      // The error repeats the path as it was asked for, not a cleaned-up form.
      EXPECT_EQ(errors.front().file, c.path);
      EXPECT_EQ(errors.front().message, c.error);
    }
  }
}

TEST_F(ContentFolderTest, ALinkOutOfTheFolderDoesNotResolve) {
  TestContentFolder outside;  // also becomes the root; set ours back
  outside.Write("secret.txt", "no");
  // Without this the lookup would run in `outside`, where secret.txt is an ordinary file, and the
  // link would not be tested.
  Content::SetRoot(folder.root());
  std::filesystem::create_symlink(outside.root() / "secret.txt", folder.root() / "secret.txt");
  LoadErrors errors;
  EXPECT_FALSE(Content::Resolve("secret.txt", errors));
  EXPECT_EQ(errors.front().message, "the file lies outside the content folder");
  Content::SetRoot(folder.root());
}

// "Coin" fits two files, and a/ wins over b/ by sort order although b/ was written first. "Gem"
// finds Gem.data.txt, so the name may stop at the first dot, and "b/Coin" uses a folder to pick
// the other file. "Co" finds nothing: the start of a name is not enough.
TEST_F(ContentFolderTest, ResourcesAreFoundByNameInSortedOrder) {
  folder.Write("resources/b/Coin.txt", "second");
  folder.Write("resources/a/Coin.txt", "first");
  folder.Write("resources/Gem.data.txt", "gem");
  folder.Write("resources/icons/coin.txt", "lower case");
  EXPECT_EQ(Resources::FindPath("Coin"), "resources/a/Coin.txt");
  EXPECT_EQ(Resources::FindPath("Gem"), "resources/Gem.data.txt");
  EXPECT_EQ(Resources::FindPath("icons/coin"), "resources/icons/coin.txt");
  EXPECT_EQ(Resources::FindPath("b/Coin"), "resources/b/Coin.txt");
  EXPECT_EQ(Resources::FindPath("Co"), std::nullopt);

  auto text = Resources::Load<TextAsset>("Coin");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "first");
  LogCapture capture;
  EXPECT_EQ(Resources::Load<TextAsset>("Diamond"), nullptr);
  EXPECT_TRUE(capture.ContainsError("Resources: nothing named \"Diamond\" under resources/"));
}

TEST_F(ContentFolderTest, LayerNamesComeFromLayersJson) {
  // Replaces the file the fixture loaded, which had "Player" on layer 10. Layer 31 is the highest
  // number allowed.
  folder.Write("layers.json", R"({"layers": {"8": "Ragdoll", "9": "Bike", "31": "Last"}})");
  LoadErrors errors;
  ASSERT_TRUE(LoadLayers(errors)) << errors.ToString();
  EXPECT_EQ(Layers::NameToLayer("Bike"), 9);
  EXPECT_EQ(Layers::NameToLayer("Last"), 31);
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Player"), -1);  // named by the fixture's file, gone with the new one
}

TEST_F(ContentFolderTest, ABrokenLayersFileNamesNothing) {
  struct Case {
    const char* text;
    const char* pointer;
    const char* message;
  };
  const Case cases[] = {
      {R"({"layers": {"3": "Low"}})", "/layers/3", R"(expected a layer number from 8 to 31 (0 to 7 are built in), got "3")"},
      {R"({"layers": {"32": "High"}})", "/layers/32", R"(expected a layer number from 8 to 31 (0 to 7 are built in), got "32")"},
      {R"({"layers": {"eight": "Word"}})", "/layers/eight",
       R"(expected a layer number from 8 to 31 (0 to 7 are built in), got "eight")"},
      {R"({"layers": {"8": ""}})", "/layers/8", R"(expected a layer name, got "")"},
      {R"({"layers": {"8": "UI"}})", "/layers/8", R"(layer name "UI" is used twice)"},
      {R"({"layers": {"8": "Bike", "9": "Bike"}})", "/layers/9", R"(layer name "Bike" is used twice)"},
      {R"({"layer": {}})", "/layer", R"(unknown key "layer" (layers.json has "layers"))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Loads a good file first for each case. Otherwise "Ground" would be unknown from the start,
    // and the check that a failed load drops earlier names would prove nothing.
    folder.Write("layers.json", std::string(R"({"layers": {"12": "Ground"}})"));
    LoadErrors ignored;
    ASSERT_TRUE(LoadLayers(ignored));
    folder.Write("layers.json", c.text);
    LoadErrors errors;
    EXPECT_FALSE(LoadLayers(errors));
    // A case may give more than one error, but the first is the one compared.
    ASSERT_GE(errors.size(), 1u);
    EXPECT_EQ(errors.front().ToString(), std::string("layers.json:") + c.pointer + ": " + c.message);
    EXPECT_EQ(Layers::NameToLayer("Ground"), -1) << "a broken file leaves only the built-in names";
    // Matters for the case with "Bike" on both 8 and 9: the entry for 8 is valid by itself, yet it
    // must not stay once 9 is refused.
    EXPECT_EQ(Layers::NameToLayer("Bike"), -1);
  }
}

}  // namespace
