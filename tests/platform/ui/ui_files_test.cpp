// UI read from files: pictures and fonts decoded once from the content folder (a broken or
// missing file reported at the field that names it), out-of-range values, and slider values
// that do not depend on the order their range and value were read in.

#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/content/asset.h"
#include "platform/content/engine_types.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_content_folder.h"
#include "ui_fixture.h"

namespace {

// A PNG file's bytes for a width x height RGBA picture.
std::string PngBytes(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::string out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
      &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

std::string SceneWith(const std::string& component) {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Icon", "components": [)" + component + R"(]}]}]})";
}

class UiFilesTest : public UiTest {
 protected:
  UiContentFolder folder;
};

// "type" names the component, so a file gives an image's own kind as imageType: a loading bar
// is a filled image that starts empty.
TEST_F(UiFilesTest, AFileMakesAFilledImageByImageType) {
  LoadErrors errors;
  auto scene = folder.BuildSceneText(
      SceneWith(R"({"type": "Image", "imageType": "Filled", "fillMethod": "Vertical", "fillAmount": 0})"), errors);
  ASSERT_NE(scene, nullptr) << errors.ToString();
  const Image* image = scene->FindPath("/Canvas/Icon")->GetComponent<Image>();
  EXPECT_EQ(image->type, ImageType::Filled);
  EXPECT_EQ(image->fillMethod, FillMethod::Vertical);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(UiFilesTest, AnImageLoadsItsSpriteFromAPngContentPath) {
  // 2 x 2: red, green / blue, half-transparent white (top row first).
  const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  folder.Write("sprites/coin.png", PngBytes(2, 2, pixels));
  LoadErrors errors;
  auto scene = folder.BuildSceneText(SceneWith(R"({"type": "Image", "sprite": "sprites/coin.png"})"), errors);
  ASSERT_NE(scene, nullptr) << errors.ToString();
  const Image* image = scene->FindPath("/Canvas/Icon")->GetComponent<Image>();
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite->width, 2);
  EXPECT_EQ(image->sprite->height, 2);
  EXPECT_EQ(image->sprite->rgba, pixels);

  // A second image naming the same file shares the one decoded sprite.
  LoadErrors again;
  auto shared = Assets::Load<Sprite>("sprites/coin.png", again);
  EXPECT_EQ(shared.get(), image->sprite.get());
}

struct BrokenCase {
  std::string name;
  std::string component;
  std::string message;
};

TEST_F(UiFilesTest, ABrokenOrMissingPictureOrFontIsALoadErrorAtItsField) {
  folder.Write("sprites/broken.png", "\x89PNG\r\n\x1a\n this is not the rest of a picture");
  folder.Write("sprites/empty.png", "");
  folder.Write("fonts/notes.ttf", "plain words, not a font");
  const std::vector<BrokenCase> cases = {
      {"damaged png", R"({"type": "Image", "sprite": "sprites/broken.png"})", "not a readable PNG or JPEG image"},
      {"empty file", R"({"type": "Image", "sprite": "sprites/empty.png"})", "the image file is empty"},
      {"missing file", R"({"type": "Image", "sprite": "sprites/nothing.png"})", "sprites/nothing.png"},
      {"outside the content folder", R"({"type": "Image", "sprite": "../secret.png"})", "../secret.png"},
      {"not a font", R"({"type": "Text", "font": "fonts/notes.ttf"})", "not a TrueType or OpenType font"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadErrors errors;
    EXPECT_EQ(folder.BuildSceneText(SceneWith(c.component), errors), nullptr);
    EXPECT_NE(errors.ToString().find(c.message), std::string::npos) << errors.ToString();
  }
}

TEST_F(UiFilesTest, ATextTakesAFontFileThatLooksLikeOne) {
  folder.Write("fonts/face.ttf", std::string("\0\1\0\0", 4) + std::string(60, '\0'));
  LoadErrors errors;
  auto scene = folder.BuildSceneText(
      SceneWith(R"({"type": "Text", "text": "Reach the flag", "fontSize": 28, "alignment": "MiddleCenter", "font": "fonts/face.ttf"})"),
      errors);
  ASSERT_NE(scene, nullptr) << errors.ToString();
  const Text* text = scene->FindPath("/Canvas/Icon")->GetComponent<Text>();
  ASSERT_NE(text->font, nullptr);
  EXPECT_EQ(text->font->file, folder.root() / "fonts/face.ttf");
  EXPECT_EQ(text->fontSize, 28);
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
}

TEST_F(UiFilesTest, OutOfRangeValuesInAFileAreLoadErrorsNamingTheField) {
  const std::vector<BrokenCase> cases = {
      {"fill above one", R"({"type": "Image", "fillAmount": 1.5})", "fillAmount"},
      {"group alpha below zero", R"({"type": "CanvasGroup", "alpha": -0.1})", "alpha"},
      {"zero font size", R"({"type": "Text", "fontSize": 0})", "fontSize"},
      {"unknown fill method", R"({"type": "Image", "fillMethod": "Diagonal"})", "Radial360"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadErrors errors;
    EXPECT_EQ(folder.BuildSceneText(SceneWith(c.component), errors), nullptr);
    EXPECT_NE(errors.ToString().find(c.message), std::string::npos) << errors.ToString();
  }
}

TEST_F(UiFilesTest, ASliderKeepsAValueThatAnOverrideBringsIntoRange) {
  RegisterEngineTypes();  // prefabs
  // The prefab's value is beyond its own range until the placed copy widens the range.
  folder.Write("prefabs/health_bar.json", R"({"name": "HealthBar", "components": [{"type": "Slider", "value": 150}]})");
  LoadErrors errors;
  auto scene = folder.BuildSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"prefab": "prefabs/health_bar.json", "set": {"Slider.maxValue": 200}},
    {"prefab": "prefabs/health_bar.json", "name": "Narrow", "set": {"Slider.maxValue": 100}}]}]})",
                                     errors);
  ASSERT_NE(scene, nullptr) << errors.ToString();
  EXPECT_FLOAT_EQ(scene->FindPath("/Canvas/HealthBar")->GetComponent<Slider>()->value(), 150);
  EXPECT_FLOAT_EQ(scene->FindPath("/Canvas/Narrow")->GetComponent<Slider>()->value(), 100);
}

}  // namespace
