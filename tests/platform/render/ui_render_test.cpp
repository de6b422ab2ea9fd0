// The UI as the renderer draws it over the scene: widgets at their anchored places in any window
// size, the looks of pressed and disabled controls, sliders, sprites, text, and the services'
// overlays.

#include <fstream>

#include "platform/core/log.h"
#include "platform/services/ads_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "render_fixture.h"
#include "support/scratch_dir.h"

namespace {

class UiRenderTest : public RenderTest {
 protected:
  // The base fixture comes first, because the lines after it use its engine. The camera clears to
  // black, so a pixel that no widget covers reads 0, 0, 0, and the tests rely on that for "nothing
  // drawn here".
  void SetUp() override {
    RenderTest::SetUp();
    engine.AddSystem(ui);
    MakeCamera({0, 0, -5}, {0, 0, 1}, Color::black());
    canvas = engine.world().CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override { engine.RemoveSystem(ui); }

  /// An element whose rectangle starts at `min` (reference pixels from the bottom left) with `size`.
  GameObject* MakeElement(const std::string& name, Vector2 min, Vector2 size) {
    return MakeUiRect(engine.world(), name, canvas, min, size);
  }

  /// Pixels with every channel above 180 within [x0, x1) x [y0, y1).
  static int BrightPixels(const FramePixels& frame, int x0, int y0, int x1, int y1) {
    // The box is clamped to the frame, so one that reaches past the edges is cut and one wholly
    // outside counts 0.
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, frame.height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, frame.width); ++x)
        if (const auto p = frame.At(x, y); p.r > 180 && p.g > 180 && p.b > 180) ++count;
    return count;
  }

  // Parent of every element from MakeElement; made anew in SetUp for each test.
  GameObject* canvas = nullptr;
};

struct WindowSize {
  int width;
  int height;
};
void PrintTo(const WindowSize& c, std::ostream* os) { *os << c.width << "x" << c.height; }

// Takes the window size as a parameter on top of the UI fixture, so one test body runs once per
// size.
class ButtonAnchors : public UiRenderTest, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(ButtonAnchors, ARedButtonStaysAtItsAnchoredPlaceWhateverTheWindowSize) {
  // Pinned to the top right corner, 20 reference pixels in from both edges, 200 x 100.
  GameObject* object = engine.world().CreateGameObject("Pause");
  object->transform()->SetParent(canvas->transform(), false);
  auto* rect = object->AddComponent<RectTransform>();
  // With both anchors on the same corner the size is sizeDelta alone, and with the pivot there too
  // anchoredPosition is the distance from the window's corner to the button's.
  rect->anchorMin = rect->anchorMax = rect->pivot = Vector2{1, 1};
  rect->anchoredPosition = {-20, -20};
  rect->sizeDelta = {200, 100};
  object->AddComponent<Image>()->color = Color::red();
  object->AddComponent<Button>();

  // One factor for both directions (the smaller of the window's two), so in a window of another
  // shape the button keeps its 2:1 shape and sits 20 scaled units in from the corner.
  const auto [w, h] = GetParam();
  const FramePixels frame = Draw(w, h);
  // Example: 1000 x 360 gives min(0.78, 0.5) = 0.5, so the button spans x 890..990 and y 10..60.
  // 400 x 600 gives 0.3125, and the button spans x 331..393 and y 6..37. The y values here count
  // down from the top, as the frame's rows do.
  const float k = std::min(static_cast<float>(w) / 1280, static_cast<float>(h) / 720);
  const int left = static_cast<int>(static_cast<float>(w) - 220 * k), right = static_cast<int>(static_cast<float>(w) - 20 * k);
  const int top = static_cast<int>(20 * k), bottom = static_cast<int>(120 * k);
  EXPECT_RGB_NEAR(frame.At((left + right) / 2, (top + bottom) / 2), 255, 0, 0, 2);
  // Probes stay 2 pixels inside the edges and 3 outside them, because the edges were cut to whole
  // pixels and may be off by one.
  EXPECT_RGB_NEAR(frame.At(left + 2, top + 2), 255, 0, 0, 2);
  EXPECT_RGB_NEAR(frame.At(right - 2, bottom - 2), 255, 0, 0, 2);
  EXPECT_RGB_NEAR(frame.At(left - 3, (top + bottom) / 2), 0, 0, 0, 2);
  EXPECT_RGB_NEAR(frame.At(right + 3, (top + bottom) / 2), 0, 0, 0, 2);
  EXPECT_RGB_NEAR(frame.At((left + right) / 2, bottom + 3), 0, 0, 0, 2);
}

// Half the reference size, the reference size itself, a window that is too wide and one that is
// too tall, so each direction gets to be the one that sets the factor.
INSTANTIATE_TEST_SUITE_P(Sizes, ButtonAnchors,
                         ::testing::Values(WindowSize{640, 360}, WindowSize{1280, 720}, WindowSize{1000, 360},
                                           WindowSize{400, 600}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

// Two white buttons share the window, left and right, so one frame shows the normal and the
// disabled look side by side.
TEST_F(UiRenderTest, PressedButtonsAreDarkerAndDisabledOnesGreyedOut) {
  GameObject* play = MakeElement("Play", {0, 0}, {640, 720});
  play->AddComponent<Image>();
  play->AddComponent<Button>();
  GameObject* store = MakeElement("Store", {640, 0}, {640, 720});
  store->AddComponent<Image>();
  store->AddComponent<Button>()->interactable = false;

  FramePixels frame = Draw();
  EXPECT_RGB_NEAR(frame.At(kWidth / 4, kHeight / 2), 255, 255, 255, 2);
  // 0.6 * 0.5 * 255 = 76.5, with the black background behind it adding nothing.
  EXPECT_RGB_NEAR(frame.At(3 * kWidth / 4, kHeight / 2), 77, 77, 77, 3);  // 0.6 grey at half strength

  // The point is the middle of Play's rectangle. The tick gives the engine a frame to act on the
  // press before the next picture is taken; no PointerUp follows, so the button is still held when
  // it is drawn.
  ui.PointerDown(0, {320, 360});
  engine.Tick(0.02f);
  frame = Draw();
  // 179 is 0.7 of full white: 0.7 * 255 = 178.5.
  EXPECT_RGB_NEAR(frame.At(kWidth / 4, kHeight / 2), 179, 179, 179, 3);
}

// The Image gives the bar's grey background (0.3 * 255 = 76.5) and the Slider draws its fill over
// it, so each probe tells which of the two is on top there.
TEST_F(UiRenderTest, ASliderIsFilledToItsValue) {
  GameObject* health = MakeElement("Health", {100, 100}, {400, 40});
  health->AddComponent<Image>()->color = {0.3f, 0.3f, 0.3f, 1};
  auto* slider = health->AddComponent<Slider>();
  slider->fillColor = Color::green();
  slider->SetMaxValue(200);
  slider->SetValue(50);  // a quarter

  const FramePixels frame = Draw(640, 360);
  const int y = 360 - 60;  // the bar's middle, 120 reference pixels up
  // At half scale the bar spans x 50..250, and a quarter of it ends at x 100. The probes at 97 and
  // 103 close in on that edge from both sides; those at 52 and 245 check the bar's two ends.
  EXPECT_RGB_NEAR(frame.At(52, y), 0, 255, 0, 2);
  EXPECT_RGB_NEAR(frame.At(97, y), 0, 255, 0, 2);
  EXPECT_RGB_NEAR(frame.At(103, y), 77, 77, 77, 2);
  EXPECT_RGB_NEAR(frame.At(245, y), 77, 77, 77, 2);
}

// Each corner has its own colour, so every wrong orientation shows: upside down swaps red with
// blue, mirrored swaps red with green.
TEST_F(UiRenderTest, SpritesAreDrawnTheRightWayUpAndTinted) {
  auto sprite = std::make_shared<Sprite>();
  sprite->width = sprite->height = 2;
  // Top row first: red, green / blue, white.
  sprite->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto* image = MakeElement("Picture", {0, 0}, {1280, 720})->AddComponent<Image>();
  image->sprite = sprite;
  FramePixels frame = Draw();
  // Sampled close to the corners, far from the middle of the picture, where neighbouring colours
  // of a stretched 2 x 2 sprite may blend.
  EXPECT_RGB_NEAR(frame.At(10, 10), 255, 0, 0, 3);
  EXPECT_RGB_NEAR(frame.At(kWidth - 10, 10), 0, 255, 0, 3);
  EXPECT_RGB_NEAR(frame.At(10, kHeight - 10), 0, 0, 255, 3);
  EXPECT_RGB_NEAR(frame.At(kWidth - 10, kHeight - 10), 255, 255, 255, 3);
  // The tint multiplies each channel: white times (1, 1, 0) loses its blue and becomes yellow. The
  // white corner is the one to sample, since it has all three channels to lose.
  image->color = {1, 1, 0, 1};
  frame = Draw();
  EXPECT_RGB_NEAR(frame.At(kWidth - 10, kHeight - 10), 255, 255, 0, 3);
}

TEST_F(UiRenderTest, ARadialFillShowsOnlyItsShareOfThePie) {
  auto* ring = MakeElement("Cooldown", {0, 0}, {1280, 720})->AddComponent<Image>();
  ring->type = ImageType::Filled;
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = 2;  // from the top
  ring->fillClockwise = true;
  ring->SetFillAmount(0.25f);
  const FramePixels frame = Draw();
  // A quarter clockwise from the top ends at three o'clock and covers the upper right. The next
  // probe, upper left, would light up if the fill ran the other way; the last, lower right, if it
  // ran on too far.
  EXPECT_RGB_NEAR(frame.At(3 * kWidth / 4, kHeight / 4), 255, 255, 255, 2);  // top right: filled
  EXPECT_RGB_NEAR(frame.At(kWidth / 4, kHeight / 4), 0, 0, 0, 2);
  EXPECT_RGB_NEAR(frame.At(3 * kWidth / 4, 3 * kHeight / 4), 0, 0, 0, 2);
}

// No colour is set on the label, so the bright-pixel counts rely on text being drawn in a light
// colour by default.
TEST_F(UiRenderTest, TextIsDrawnInsideItsRectangleWithItsAlignment) {
  auto* label = MakeElement("Title", {100, 500}, {600, 120})->AddComponent<Text>();
  label->text = "Transformer";
  label->fontSize = 48;
  // The rectangle in a 640 x 360 frame: x 50..350, y 50..110 from the top.
  FramePixels frame = Draw(640, 360);
  // Reference y 500..620 counts from the bottom of 720: from the top that is 100..220, halved to
  // 50..110. The count only asks for a fair amount of ink, so it does not depend on the exact
  // letter shapes.
  EXPECT_GT(BrightPixels(frame, 50, 50, 350, 110), 300);
  EXPECT_EQ(BrightPixels(frame, 0, 0, 640, 50), 0);
  EXPECT_EQ(BrightPixels(frame, 0, 110, 640, 360), 0);
  // No alignment has been set yet, so this also pins the default one.
  EXPECT_GT(BrightPixels(frame, 50, 50, 100, 80), 0) << "upper left: the first letter starts at the left edge";

  label->alignment = TextAnchor::MiddleRight;
  frame = Draw(640, 360);
  EXPECT_EQ(BrightPixels(frame, 50, 50, 150, 110), 0) << "right aligned: nothing at the left";
  EXPECT_GT(BrightPixels(frame, 300, 50, 350, 110), 0);
  // Letters of 48 reference pixels are about 24 rows here, in a box of 60. Centred, they leave
  // roughly 18 rows free above, so the first 12 must be empty.
  EXPECT_EQ(BrightPixels(frame, 50, 50, 350, 62), 0) << "vertically centred: nothing at the very top";
}

TEST_F(UiRenderTest, LongTextWrapsAtItsRectangle) {
  auto* label = MakeElement("Instructions", {0, 400}, {300, 320})->AddComponent<Text>();
  label->text = "Destroy every enemy robot before the countdown runs out";
  label->fontSize = 40;
  const FramePixels frame = Draw(640, 360);
  // 300 reference pixels wide is 150 here; several lines of 20 pixels each.
  EXPECT_EQ(BrightPixels(frame, 152, 0, 640, 360), 0);
  // The rectangle's top is the window's top, so two lines of about 20 rows end near row 40. Ink
  // between rows 45 and 80 means the text went on to another line instead of being cut off.
  EXPECT_GT(BrightPixels(frame, 0, 45, 150, 80), 0) << "a third line";
}

TEST_F(UiRenderTest, AButtonLabelStaysOneWordInAFourByThreeWindow) {
  // A 190 x 70 transform button; in an 800 x 600 window its label scales with the button.
  GameObject* button = MakeElement("Transform", {1000, 300}, {190, 70});
  button->AddComponent<Image>()->color = {0.8f, 0.1f, 0.1f, 1};
  // The label is a child of the button, so its {0, 0} is the button's own corner, and with the
  // button's size it covers it exactly.
  auto* label = MakeUiRect(engine.world(), "Label", button, {0, 0}, {190, 70})->AddComponent<Text>();
  label->text = "TRANSFORM";
  label->fontSize = 26;
  label->alignment = TextAnchor::MiddleCenter;
  const FramePixels frame = Draw(800, 600);
  // The factor is 800 / 1280: the button is x 625..744, y 375..419 from the top; text 16 px high.
  int firstRow = frame.height, lastRow = -1;
  // Looks at one row at a time for the first and last with text in it. The button's red has little
  // green and blue, so only the label counts as bright. Without any bright row lastRow keeps its
  // -1, which the assertion below catches.
  for (int y = 0; y < frame.height; ++y)
    if (BrightPixels(frame, 0, y, frame.width, y + 1) > 0) {
      firstRow = std::min(firstRow, y);
      lastRow = std::max(lastRow, y);
    }
  ASSERT_GE(lastRow, 0) << "no label drawn";
  // One line is 26 * 0.625, about 16 rows. A word broken in two would take at least twice that, so
  // a limit of 20 tells the cases apart.
  EXPECT_LT(lastRow - firstRow, 20) << "one line of text, rows " << firstRow << ".." << lastRow;
  EXPECT_GE(firstRow, 375);
  EXPECT_LE(lastRow, 419);
  // The button's left edge is at 1000 * 0.625 = 625, so the columns before it must hold no text.
  EXPECT_EQ(BrightPixels(frame, 0, 0, 624, 600), 0) << "nothing runs out of the button's left";
}

TEST_F(UiRenderTest, AFontFileThatIsNoFontIsReportedAndTheDefaultFaceStandsIn) {
  const ScratchDir scratch;
  const std::filesystem::path file = scratch.path() / "not-a-font.ttf";
  // The length is given because the text starts with a zero byte, at which a plain C string would
  // end: 4 bytes and 23 letters and spaces make 27. The temporary stream closes at the end of the
  // statement, so the file is complete before the font is read.
  std::ofstream(file, std::ios::binary) << std::string("\x00\x01\x00\x00garbage garbage garbage", 27);
  auto* label = MakeElement("Score", {0, 600}, {1280, 120})->AddComponent<Text>();
  label->text = "SCORE 100";
  label->fontSize = 60;
  label->font = std::make_shared<Font>(Font{file});
  // Has to exist before Draw: the font file is opened while drawing, and that is when the error is
  // logged.
  LogCapture log;
  const FramePixels frame = Draw(640, 360);
  EXPECT_TRUE(log.ContainsError("UI text: font " + file.string())) << "no error line";
  // The label fills the top 120 reference pixels, 60 rows here, and must still have text in it
  // although its own font is unusable.
  EXPECT_GT(BrightPixels(frame, 0, 0, 640, 60), 100);
}

// The overlay is built by hand and given straight to the renderer, so no minimap component is
// involved.
TEST_F(UiRenderTest, MinimapBlipsAreDrawnInsideTheMap) {
  UiOverlay overlay;
  MinimapView map;
  map.rect = {{0, 0}, {360, 360}};
  MinimapBlip enemy;
  enemy.position = {180, 180};
  enemy.size = 40;
  enemy.color = Color::red();
  MinimapBlip outside = enemy;  // beyond the map's rectangle: clipped
  outside.position = {600, 180};
  map.blips = {enemy, outside};
  overlay.minimaps.push_back(map);
  renderer->DrawFrame({640, 360}, overlay);
  const FramePixels frame = renderer->ReadFrame();
  // The blip's centre (180, 180) from the bottom left becomes column 90 and row 360 - 90 = 270.
  // The other blip would be at column 300, well past the map's right edge at 180.
  EXPECT_RGB_NEAR(frame.At(90, 270), 255, 0, 0, 2);
  EXPECT_RGB_NEAR(frame.At(300, 270), 0, 0, 0, 2);
}

TEST_F(UiRenderTest, TheAdBannerAndTheRewardedVideoAreDrawnOverEverything) {
  AdsService ads;
  ads.ShowBanner(BannerPosition::Bottom);
  // The banner reaches the overlay although `ads` is not passed in, so the service has to exist
  // and show it before this call.
  UiOverlay overlay = GatherUiOverlay(&ui);
  ASSERT_TRUE(overlay.banner.visible);
  renderer->DrawFrame({640, 360}, overlay);
  FramePixels frame = renderer->ReadFrame();
  // A point 8 reference pixels inside the banner's lower left corner. Below it is halved for the
  // 640 x 360 window, and y is turned round because the frame's rows count from the top.
  const Vector2 corner = overlay.banner.rect.min + Vector2(8, 8);
  EXPECT_RGB_NEAR(frame.At(static_cast<int>(corner.x / 2), 360 - static_cast<int>(corner.y / 2)), 26, 26, 33, 3);

  // White behind everything, so the dark layer over it shows as grey; over the black background it
  // could not be seen at all.
  MakeElement("Backdrop", {0, 0}, {1280, 720})->AddComponent<Image>();
  overlay = GatherUiOverlay(&ui);
  // The banner is turned off by hand and the video's state set directly, so only the video's layer
  // can darken the backdrop.
  overlay.banner.visible = false;
  overlay.video = {true, 3.5f};
  renderer->DrawFrame({640, 360}, overlay);
  frame = renderer->ReadFrame();
  EXPECT_RGB_NEAR(frame.At(10, 10), 38, 38, 38, 3);  // white under 85% black
}

}  // namespace
