// The game's effect prefabs as a player sees them, measured in the drawn frame: a muzzle flash
// with a white-hot core inside warm colour (not one flat disc), an explosion that goes from
// yellow-white through orange to grey smoke, sparks drawn as streaks; and the additive blending
// they glow with. Each look is set beside the flat one it replaced, so the measure is shown to
// tell them apart.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/content/asset.h"
#include "platform/content/content_folder.h"
#include "platform/content/instantiate.h"
#include "platform/content/load_error.h"
#include "platform/fx/particle_system.h"
#include "platform/fx/register_effects_types.h"
#include "render_fixture.h"

namespace {

constexpr int kShotWidth = 640;
constexpr int kShotHeight = 360;

class EffectLook : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    RegisterEffectsTypes();
    Content::SetRoot(TRANSFORMER_SOURCE_CONTENT);
  }

  GameObject* Place(const std::string& prefabPath, Vector3 position, Vector3 eulerDegrees = Vector3(0.0f)) {
    LoadErrors errors;
    const auto prefab = Assets::Load<Prefab>(prefabPath, errors);
    EXPECT_TRUE(prefab) << errors.ToString();
    if (!prefab) return nullptr;
    return Instantiate(*prefab, position, Math::Euler(eulerDegrees));
  }

  /// One still particle at the origin, `size` across, of `blend`.
  ParticleSystem* StillParticle(float size, Color color, ParticleBlendMode blend = ParticleBlendMode::Alpha) {
    GameObject* object = engine.world().CreateGameObject("Still");
    auto* system = object->AddComponent<ParticleSystem>();
    system->main.startSpeed = 0;
    system->main.startSize = size;
    system->main.startColor = color;
    system->shape.enabled = false;
    system->emission.rateOverTime = 0;
    system->renderer.blendMode = blend;
    system->Emit(1);
    return system;
  }

  static void Play(GameObject* effect) { effect->GetComponentInChildren<ParticleSystem>()->Play(); }

  /// Every system of the effect moved on `seconds` in frames of 1/60 s, as the game does.
  static void Advance(GameObject* effect, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60.0f));
    for (int i = 0; i < frames; ++i)
      for (ParticleSystem* system : effect->GetComponentsInChildren<ParticleSystem>()) system->Simulate(1.0f / 60.0f, {0, -9.81f, 0});
  }

  /// The pixels that differ from the clear colour `background` by more than `threshold` (r+g+b).
  static std::vector<FramePixels::Rgba> Lit(const FramePixels& frame, FramePixels::Rgba background, int threshold) {
    std::vector<FramePixels::Rgba> lit;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const FramePixels::Rgba p = frame.At(x, y);
        if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > threshold)
          lit.push_back(p);
      }
    return lit;
  }
};

// How far the hue moves inside the picture: the spread of the blue share b / (r + g + b). A flat
// disc over black keeps one hue at every brightness; white in the middle of orange does not.
float HueSpread(const std::vector<FramePixels::Rgba>& pixels) {
  std::vector<float> share;
  for (const auto& p : pixels) share.push_back(static_cast<float>(p.b) / static_cast<float>(std::max(p.r + p.g + p.b, 1)));
  const float mean = std::accumulate(share.begin(), share.end(), 0.0f) / static_cast<float>(std::max<std::size_t>(share.size(), 1));
  float variance = 0;
  for (float s : share) variance += (s - mean) * (s - mean);
  return std::sqrt(variance / static_cast<float>(std::max<std::size_t>(share.size(), 1)));
}

TEST_F(EffectLook, TheMuzzleFlashIsAWhiteHotCoreInWarmLightNotAFlatDisc) {
  MakeCamera({0, 0, -2.5f}, {0, 0, 0}, Color::black());
  GameObject* flash = Place("prefabs/fx/muzzle_flash.json", {0, 0, 0}, {0, 90, 0});
  ASSERT_NE(flash, nullptr);
  Play(flash);
  Advance(flash, 1.0f / 60.0f);
  const std::vector<FramePixels::Rgba> lit = Lit(Draw(kShotWidth, kShotHeight), {0, 0, 0, 255}, 60);
  ASSERT_GT(lit.size(), 500u) << "the flash covers a good patch of the frame";
  const int hottest = std::accumulate(lit.begin(), lit.end(), 0, [](int m, const auto& p) { return std::max(m, p.r + p.g + p.b); });
  const auto warm = std::count_if(lit.begin(), lit.end(), [](const auto& p) { return p.b < 0.7 * p.r; });
  EXPECT_GE(hottest, 720) << "a white-hot core";
  EXPECT_GT(warm, static_cast<long>(lit.size() / 5)) << "in warm yellow and orange light";
  EXPECT_GT(HueSpread(lit), 0.04f);

  // The flash it replaced: one yellow disc. The same measure finds it flat.
  flash->SetActive(false);
  StillParticle(0.6f, {1, 0.9f, 0.2f, 1});
  const std::vector<FramePixels::Rgba> flat = Lit(Draw(kShotWidth, kShotHeight), {0, 0, 0, 255}, 60);
  ASSERT_GT(flat.size(), 500u);
  EXPECT_LT(HueSpread(flat), 0.01f);
}

// What the explosion shows at a moment: the mean colour of the pixels it changes, as its green
// and blue against its red, and its brightness r + g + b (0..765).
struct Moment {
  const char* looks;
  float age;  // seconds after the blast
  float greenLow, greenHigh;
  float blueLow, blueHigh;
  float brightLow, brightHigh;
};

TEST_F(EffectLook, TheExplosionBurnsFromYellowWhiteThroughOrangeToGreySmoke) {
  const FramePixels::Rgba dusk{26, 26, 31, 255};
  MakeCamera({0, 1, -9}, {0, 1, 0}, {26 / 255.0f, 26 / 255.0f, 31 / 255.0f, 1});
  const Moment moments[] = {
      {.looks = "white-hot", .age = 0.05f, .greenLow = 0.85f, .greenHigh = 1.05f, .blueLow = 0.75f, .blueHigh = 1.05f,
       .brightLow = 420, .brightHigh = 765},
      {.looks = "orange fire", .age = 0.45f, .greenLow = 0.35f, .greenHigh = 0.7f, .blueLow = 0, .blueHigh = 0.5f,
       .brightLow = 150, .brightHigh = 420},
      {.looks = "grey smoke", .age = 1.6f, .greenLow = 0.9f, .greenHigh = 1.1f, .blueLow = 0.9f, .blueHigh = 1.15f,
       .brightLow = 60, .brightHigh = 250},
  };
  GameObject* blast = Place("prefabs/fx/explosion.json", {0, 1, 0});
  ASSERT_NE(blast, nullptr);
  Play(blast);
  float elapsed = 0;
  for (const Moment& m : moments) {
    Advance(blast, m.age - elapsed);
    elapsed = m.age;
    const std::vector<FramePixels::Rgba> lit = Lit(Draw(kShotWidth, kShotHeight), dusk, 45);
    ASSERT_GT(lit.size(), 300u) << m.looks << ": there is something to see";
    double r = 0, g = 0, b = 0;
    for (const auto& p : lit) r += p.r, g += p.g, b += p.b;
    const double n = static_cast<double>(lit.size());
    const std::string mean = std::string(m.looks) + " at " + std::to_string(m.age) + " s: mean (" +
                             std::to_string(r / n) + ", " + std::to_string(g / n) + ", " + std::to_string(b / n) + ")";
    EXPECT_GE(g / r, m.greenLow) << mean;
    EXPECT_LE(g / r, m.greenHigh) << mean;
    EXPECT_GE(b / r, m.blueLow) << mean;
    EXPECT_LE(b / r, m.blueHigh) << mean;
    EXPECT_GE((r + g + b) / n, m.brightLow) << mean;
    EXPECT_LE((r + g + b) / n, m.brightHigh) << mean;
  }
}

// How long the lit patches of the frame are for their width: for each patch (4-connected, at
// least 6 pixels) the square root of the ratio of its spreads along its two principal axes.
std::vector<float> Elongations(const FramePixels& frame, int threshold) {
  const int w = frame.width, h = frame.height;
  std::vector<int> patch(static_cast<std::size_t>(w * h), -1);
  auto lit = [&](int x, int y) {
    const auto p = frame.At(x, y);
    return p.r + p.g + p.b > threshold;
  };
  std::vector<float> out;
  int next = 0;
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (!lit(x0, y0) || patch[static_cast<std::size_t>(y0 * w + x0)] >= 0) continue;
      std::vector<std::pair<int, int>> stack{{x0, y0}}, members;
      patch[static_cast<std::size_t>(y0 * w + x0)] = next;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        members.emplace_back(x, y);
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || !lit(nx, ny)) continue;
          int& mark = patch[static_cast<std::size_t>(ny * w + nx)];
          if (mark >= 0) continue;
          mark = next;
          stack.emplace_back(nx, ny);
        }
      }
      ++next;
      if (members.size() < 6) continue;
      double mx = 0, my = 0;
      for (auto [x, y] : members) mx += x, my += y;
      mx /= static_cast<double>(members.size());
      my /= static_cast<double>(members.size());
      double sxx = 0, syy = 0, sxy = 0;
      for (auto [x, y] : members) sxx += (x - mx) * (x - mx), syy += (y - my) * (y - my), sxy += (x - mx) * (y - my);
      const double mean = (sxx + syy) / 2, spread = std::sqrt((sxx - syy) * (sxx - syy) / 4 + sxy * sxy);
      out.push_back(static_cast<float>(std::sqrt((mean + spread) / std::max(mean - spread, 1e-3 * mean + 1e-9))));
    }
  return out;
}

float Median(std::vector<float> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

TEST_F(EffectLook, ImpactSparksAreStreaksAlongTheirFlightNotRoundDots) {
  MakeCamera({0, 0.6f, -3}, {0, 0.6f, 0}, Color::black());
  // The surface faces up, so the sparks fly up and across the view rather than at the camera.
  GameObject* impact = Place("prefabs/fx/impact.json", {0, 0, 0}, {-90, 0, 0});
  ASSERT_NE(impact, nullptr);
  for (const char* part : {"Flash", "Dust"}) impact->transform()->Find(part)->gameObject()->SetActive(false);
  Play(impact);
  Advance(impact, 0.1f);
  const std::vector<float> streaks = Elongations(Draw(kShotWidth, kShotHeight), 90);
  ASSERT_GE(streaks.size(), 4u);
  EXPECT_GT(Median(streaks), 3.0f);

  // The sparks they replaced: round dots, which the same measure finds round.
  auto* sparks = impact->GetComponent<ParticleSystem>();
  sparks->renderer.renderMode = ParticleRenderMode::Billboard;
  sparks->renderer.sprite = ParticleSprite::Disc;
  sparks->main.startSize = 0.08f;
  sparks->Clear();
  sparks->Play();
  Advance(impact, 0.1f);
  const std::vector<float> dots = Elongations(Draw(kShotWidth, kShotHeight), 90);
  ASSERT_GE(dots.size(), 4u);
  EXPECT_LT(Median(dots), 1.6f);
}

TEST_F(EffectLook, AdditiveParticlesAddTheirLightWhereAlphaOnesCover) {
  Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0.8f, 1});
  const std::pair<ParticleBlendMode, std::array<int, 3>> cases[] = {
      {ParticleBlendMode::Additive, {204, 0, 204}}, {ParticleBlendMode::Alpha, {204, 0, 41}}};
  for (const auto& [blend, expected] : cases) {
    ParticleSystem* glow = StillParticle(2, {1, 0, 0, 0.8f}, blend);
    EXPECT_RGB_NEAR(PixelOf(Draw(), *camera, {0, 0, 0}), expected[0], expected[1], expected[2], 4);
    glow->gameObject()->SetActive(false);
  }
}

}  // namespace
