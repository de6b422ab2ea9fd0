// How a content file's kind is found: its full extension and the deepest folder with that
// extension, and which files a reserved folder turns away.

#include <gtest/gtest.h>

#include "platform/content/content_kinds.h"

namespace {

ContentKind Kind(std::string folder, std::string extension, std::string name) {
  return {std::move(folder), std::move(extension), std::move(name), [](const std::string&, LoadErrors&) {}};
}

struct ExtensionCase {
  const char* path;
  const char* extension;
};

TEST(ContentKinds, TheExtensionRunsFromTheFileNamesFirstDot) {
  for (const ExtensionCase& c : {ExtensionCase{"anim/humanoid.controller.json", ".controller.json"},
                                 ExtensionCase{"materials/steel.json", ".json"},
                                 ExtensionCase{"v1.2/notes", ""},
                                 ExtensionCase{"README", ""},
                                 ExtensionCase{"audio/index.txt", ".txt"}})
    EXPECT_EQ(ContentKinds::ExtensionOf(c.path), c.extension) << c.path;
}

TEST(ContentKinds, TheDeepestFolderWithTheWholeExtensionDecides) {
  ContentKinds::Add(Kind("", ".kt_tune.json", "tune anywhere"));
  ContentKinds::Add(Kind("kt_levels", ".json", "level data"));
  ContentKinds::Add(Kind("kt_levels/bonus", ".json", "bonus data"));

  EXPECT_EQ(ContentKinds::Find("kt_levels/one.json")->name, "level data");
  EXPECT_EQ(ContentKinds::Find("kt_levels/bonus/deep/two.json")->name, "bonus data");
  EXPECT_EQ(ContentKinds::Find("kt_levels/bonus/fast.kt_tune.json")->name, "tune anywhere");
  // A folder's name is matched whole, and a plain ".json" kind is no catch-all for double extensions.
  EXPECT_FALSE(ContentKinds::Find("kt_levels_old/one.json"));
  EXPECT_FALSE(ContentKinds::Find("kt_levels/one.other.json"));
  EXPECT_FALSE(ContentKinds::Find("kt_elsewhere/one.json"));
}

TEST(ContentKinds, AddingTheSameFolderAndExtensionAgainReplacesTheKind) {
  ContentKinds::Add(Kind("kt_again", ".json", "first"));
  ContentKinds::Add(Kind("kt_again", ".json", "second"));
  EXPECT_EQ(ContentKinds::Find("kt_again/a.json")->name, "second");
}

TEST(ContentKinds, AReservedFolderTurnsAwayOtherExtensionsNamingWhatBelongsThere) {
  ContentKinds::Add(Kind("kt_paint", ".json", "paint"));
  ContentKinds::Reserve("kt_paint", {".json", ".kt_swatch"});
  ContentKinds::Reserve("kt_paint/photos", {".kt_photo"});

  EXPECT_FALSE(ContentKinds::MisplacedReason("kt_paint/red.json"));
  EXPECT_FALSE(ContentKinds::MisplacedReason("kt_open/notes.md"));
  EXPECT_EQ(ContentKinds::MisplacedReason("kt_paint/sub/notes.md"),
            "kt_paint/ holds only paint (.json), .kt_swatch files");
  // The deepest reserved folder decides on its own.
  EXPECT_FALSE(ContentKinds::MisplacedReason("kt_paint/photos/a.kt_photo"));
  EXPECT_EQ(ContentKinds::MisplacedReason("kt_paint/photos/red.json"), "kt_paint/photos/ holds only .kt_photo files");
}

}  // namespace
