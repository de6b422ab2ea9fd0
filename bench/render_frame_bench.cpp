// The window's frame under load: a scene of 300 objects (crates, barrels, rocks, glass), 8 lights
// with the sun's shadows, two smoke plumes and a full HUD (joystick, look pad, six labelled
// buttons, a health bar, texts, a minimap with 20 blips, an ad banner), drawn in a 1280 x 720
// window. On a machine without a display it starts its own Xvfb, so the figures are those of
// Mesa's software renderer. Counters: frames per second; this thread's CPU milliseconds per
// frame (our code and the share of the driver's work it does on this thread: with the software
// renderer that is all vertex processing); the renderer's own CPU milliseconds (gathering,
// sorting, effect and UI geometry); all threads' CPU milliseconds (with the rasteriser's
// threads); and draw calls by pass.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/camera.h"
#include "platform/fx/fx_system.h"
#include "platform/fx/light.h"
#include "platform/fx/material.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"
#include "platform/fx/particle_system.h"
#include "platform/math/random.h"
#include "platform/render/cpu_clock.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/services/ads_service.h"
#include "platform/services/minimap.h"
#include "platform/services/minimap_item.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/look_pad.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "xvfb_display.h"

namespace {

// Opens a window, fills a world and a HUD, and keeps the result as one shared scene, so repeated
// calls of the benchmark function do not build it again. Start works in a fixed order: display,
// window, renderer, engine and systems, world, HUD, then some untimed frames. BuildWorld has to
// run before BuildHud, which hands the camera transform stored in player_ to the minimap. The
// benchmark then drives the scene through Frame and reads the renderer's statistics.
class HudScene {
 public:
  static HudScene* Get(std::string& error) {
    static std::unique_ptr<HudScene> scene;
    static std::string failure;
    // A failure is remembered: later calls return null with the same message instead of starting
    // again. This relies on Start leaving a message whenever it returns false.
    if (!scene && failure.empty()) {
      // The constructor is private, so make_unique could not call it.
      auto made = std::unique_ptr<HudScene>(new HudScene());
      // Start has to run before the exit handler is registered. Handlers and static destructors
      // run in reverse order of registration, so the reset comes before the destruction of the X
      // server's static, which Start may have created.
      if (made->Start(failure)) scene = std::move(made);
      // The window closes while the private X server it shows on (a static made first) still runs.
      std::atexit([] { scene.reset(); });
    }
    error = failure;
    return scene.get();
  }

  // The step is fixed whatever a frame really costs, so a slow machine simulates the same motion
  // per frame as a fast one.
  void Frame() { engine_->Tick(1.0f / 60.0f); }
  bool SaveScreenshot(const std::string& file, std::string& error) { return render_->SaveScreenshot(file, error); }
  const FrameStats& stats() { return render_->renderer().stats(); }

 private:
  HudScene() = default;

  bool Start(std::string& error) {
    // A display that is already set is used as it is; otherwise the private server must be running
    // before the window opens.
    if (!std::getenv("DISPLAY")) {
      const XvfbDisplay& x = XvfbDisplay::Shared();
      if (!x.running()) {
        error = x.error();
        return false;
      }
    }
    // With vsync on, the frame rate would be held to the display's refresh and the wall time would
    // include waiting.
    window_ = Window::Open({.width = 1280, .height = 720, .vsync = false}, error);
    if (!window_) return false;
    // The renderer takes the window and a pointer to the UI system, so both must exist before it
    // and outlive it.
    render_ = RenderSystem::Create(*window_, &ui_, {}, error);
    if (!render_) return false;
    EngineConfig config;
    config.headless = false;
    engine_ = std::make_unique<Engine>(config);
    engine_->AddSystem(ui_);
    engine_->AddSystem(effects_);
    engine_->AddSystem(ads_);
    engine_->AddSystem(*render_);
    BuildWorld();
    BuildHud();
    ads_.ShowBanner(BannerPosition::Top);
    for (int i = 0; i < 30; ++i) Frame();  // smoke plumes filled, caches warm
    return true;
  }

  // The yaw comes from the same random sequence as the positions and sizes in BuildWorld, so
  // adding or moving a draw changes the objects placed after it.
  GameObject* Shape(const std::string& name, PrimitiveType type, Vector3 position, Vector3 scale,
                    const std::shared_ptr<Material>& material) {
    GameObject* object = engine_->world().CreateGameObject(name);
    object->transform()->SetPosition(position);
    object->transform()->SetLocalScale(scale);
    object->transform()->SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
    object->AddComponent<MeshFilter>()->SetPrimitive(type);
    object->AddComponent<MeshRenderer>()->SetMaterial(material);
    return object;
  }

  void BuildWorld() {
    World& world = engine_->world();
    GameObject* camera = world.CreateGameObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 7, -28});
    camera->transform()->LookAt({0, 0, 8});
    camera->AddComponent<Camera>()->clearColor = {0.45f, 0.65f, 0.9f, 1};
    // The camera doubles as the player: the minimap centres on this transform.
    player_ = camera->transform();

    auto lit = [](Color c) { return std::make_shared<Material>(ShaderKind::OpaqueLit, c); };
    // The props share these materials instead of owning one each, so a change to one shows on
    // every prop that uses it.
    const std::shared_ptr<Material> materials[] = {lit({0.6f, 0.45f, 0.3f, 1}), lit({0.7f, 0.7f, 0.75f, 1}),
                                                   lit({0.8f, 0.2f, 0.15f, 1}), lit({0.3f, 0.5f, 0.8f, 1}),
                                                   lit({0.5f, 0.5f, 0.45f, 1}), lit({0.9f, 0.8f, 0.3f, 1})};
    // Same shader kind as the solid materials; the alpha of 0.4 is what sets it apart.
    const auto glass = std::make_shared<Material>(ShaderKind::OpaqueLit, Color{0.6f, 0.8f, 1.0f, 0.4f});
    Shape("Ground", PrimitiveType::Plane, {0, 0, 0}, {12, 1, 12}, lit({0.4f, 0.55f, 0.3f, 1}));

        // A level's mix: crates and walls, barrels, boulders and robots standing about.
    for (int i = 0; i < 300; ++i) {
      // The thresholds give 160 cubes, 60 cylinders, 40 spheres and 40 capsules.
      const PrimitiveType kind = i < 160 ? PrimitiveType::Cube
                               : i < 220 ? PrimitiveType::Cylinder
                               : i < 260 ? PrimitiveType::Sphere
                                         : PrimitiveType::Capsule;
      const Vector3 at(Random::Range(-45.0f, 45.0f), 0, Random::Range(-15.0f, 55.0f));
      const float size = Random::Range(0.6f, 2.2f);
      // Ten props are glass, and every kind of shape gets at least one.
      const bool isGlass = i % 30 == 0;
      // Half the height of the unscaled shape, which puts its base on the ground: a cylinder of
      // size 2 is centred at y = 2, a cube of size 2 at y = 1.
      const float lift = kind == PrimitiveType::Cube || kind == PrimitiveType::Sphere ? 0.5f : 1.0f;
      GameObject* object = Shape("Prop " + std::to_string(i), kind, at + Vector3(0, size * lift, 0), Vector3(size),
                                 isGlass ? glass : materials[i % 6]);
      // Multiples of 15 below 300 give the minimap its 20 blips.
      if (i % 15 == 0) object->AddComponent<MinimapItem>();
    }

    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles({45, -30, 0});
    auto* sunLight = sun->AddComponent<Light>();
    sunLight->type = LightType::Directional;
    for (int i = 0; i < 7; ++i) {
      GameObject* lamp = world.CreateGameObject("Lamp " + std::to_string(i));
      // Lamps stand 10 m apart in x while z cycles through 5, 11 and 17: lamp 4 is at (10, 4, 11).
      lamp->transform()->SetPosition({-30.0f + 10.0f * static_cast<float>(i), 4, static_cast<float>(5 + 6 * (i % 3))});
      // The direction and the spotAngle below matter to the three spot lights; a point light
      // shines all round.
      lamp->transform()->SetForward({0, -1, 0.2f});
      auto* light = lamp->AddComponent<Light>();
      light->type = i < 4 ? LightType::Point : LightType::Spot;
      light->color = {1, 0.8f, 0.5f, 1};
      light->range = 12;
      light->spotAngle = 50;
    }
    for (float x : {-12.0f, 14.0f}) {
      GameObject* smoke = world.CreateGameObject("Smoke");
      smoke->transform()->SetPosition({x, 0.5f, 10});
      // Forward is turned straight up so that the smoke rises.
      smoke->transform()->SetForward({0, 1, 0});
      auto* system = smoke->AddComponent<ParticleSystem>();
      system->main.startSpeed = 2;
      system->main.startLifetime = 4;
      system->main.startSize = 1.5f;
      system->main.startColor = {0.5f, 0.5f, 0.5f, 0.6f};
      // At 30 particles a second living 4 seconds each, a plume levels off near 120 particles.
      system->emission.rateOverTime = 30;
    }
  }

  // One anchor serves as both anchors and the pivot, so position is the offset from that point of
  // the parent to the same point of the element. Anchor {1, 1} with position {-30, -30} puts the
  // minimap's top right corner 30 units in from the canvas's top right corner. Because the two
  // anchors coincide, sizeDelta is the size itself.
  GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* object = engine_->world().CreateGameObject(name);
    object->transform()->SetParent(parent->transform(), false);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
  }

  // The anchors span the whole parent and sizeDelta adds nothing, so the text box follows the
  // parent's size. The text is centred; the pointer is returned so that a caller can change that,
  // as the mission text does.
  Text* Label(GameObject* parent, const std::string& text, int size) {
    GameObject* object = engine_->world().CreateGameObject("Label");
    object->transform()->SetParent(parent->transform(), false);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = TextAnchor::MiddleCenter;
    return label;
  }

  void BuildHud() {
    GameObject* canvas = engine_->world().CreateGameObject("Hud");
    canvas->AddComponent<Canvas>();
    // The pad is made before the buttons, whose positions all fall inside its 640 x 720 area.
    GameObject* pad = Element("LookPad", canvas, {1, 0}, {0, 0}, {640, 720});
    pad->AddComponent<Image>()->color = {1, 1, 1, 0.03f};
    pad->AddComponent<LookPad>();
    GameObject* stick = Element("Joystick", canvas, {0, 0}, {60, 60}, {220, 220});
    stick->AddComponent<Image>()->color = {0, 0, 0, 0.35f};
    stick->AddComponent<Joystick>();
    Element("Knob", stick, {0.5f, 0.5f}, {0, 0}, {90, 90})->AddComponent<Image>()->color = {1, 1, 1, 0.7f};

    const char* buttons[] = {"FIRE", "JUMP", "BIKE", "UNICORN", "AIM", "PAUSE"};
    for (int i = 0; i < 6; ++i) {
      // Three to a row, running left from the bottom right corner with gaps of 20: AIM, at index
      // 4, sits at (-190, 160).
      GameObject* button = Element(buttons[i], canvas, {1, 0}, {-40.0f - 150.0f * static_cast<float>(i % 3), 40.0f + 120.0f * static_cast<float>(i / 3)}, {130, 100});
      button->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.6f};
      button->AddComponent<Button>();
      Label(button, buttons[i], 24);
    }
    GameObject* health = Element("Health", canvas, {0, 1}, {40, -40}, {360, 30});
    health->AddComponent<Image>()->color = {0.15f, 0.15f, 0.15f, 0.8f};
    auto* bar = health->AddComponent<Slider>();
    bar->fillColor = {0.9f, 0.2f, 0.2f, 1};
    bar->SetValue(0.65f);
    Label(Element("Score", canvas, {0.5f, 1}, {0, -30}, {400, 50}), "SCORE 12450", 36);
    Label(Element("Timer", canvas, {0.5f, 1}, {0, -80}, {200, 40}), "01:29", 30);
    auto* mission = Label(Element("Mission", canvas, {0, 1}, {40, -90}, {420, 120}), "Destroy the patrol robots and reach the flag before the time runs out", 22);
    mission->alignment = TextAnchor::UpperLeft;
    GameObject* map = Element("Minimap", canvas, {1, 1}, {-30, -30}, {220, 220});
    map->AddComponent<Image>()->color = {0.05f, 0.1f, 0.05f, 0.7f};
    auto* minimap = map->AddComponent<Minimap>();
    minimap->target = player_;
    minimap->range = 60;
  }

  // Members are destroyed in reverse order, so the engine goes while its systems still exist, and
  // the renderer goes before the UI and the window it was created with.
  std::unique_ptr<Window> window_;
  UiSystem ui_;
  FxSystem effects_;
  AdsService ads_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<Engine> engine_;  // last: it goes first
  Transform* player_ = nullptr;
};

void BM_HudSceneFrame(benchmark::State& state) {
  std::string error;
  HudScene* scene = HudScene::Get(error);
  if (!scene) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The clocks start after Get, so building the scene on the first call is not counted.
  const auto wallStart = std::chrono::steady_clock::now();
  const double threadStart = CpuSpan::Now(CLOCK_THREAD_CPUTIME_ID);
  // This clock adds up the time of all threads, so its figure can exceed the wall time when
  // several run at once.
  const double processStart = CpuSpan::Now(CLOCK_PROCESS_CPUTIME_ID);
  double prepareMs = 0;  // the renderer's own work, summed over the frames
  for (auto _ : state) {
    scene->Frame();
    prepareMs += scene->stats().prepareMs;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double frames = static_cast<double>(state.iterations());
  state.counters["fps"] = frames / wall;
  state.counters["cpu_ms"] = (CpuSpan::Now(CLOCK_THREAD_CPUTIME_ID) - threadStart) * 1000 / frames;
  state.counters["all_threads_cpu_ms"] = (CpuSpan::Now(CLOCK_PROCESS_CPUTIME_ID) - processStart) * 1000 / frames;
  const FrameStats& stats = scene->stats();
  // The draw figures are read once, as the last frame left them, whereas the renderer's own time
  // is averaged over the run.
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["scene_calls"] = stats.sceneDrawCalls;
  state.counters["shadow_calls"] = stats.shadowDrawCalls;
  state.counters["ui_calls"] = stats.uiDrawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["renderer_own_cpu_ms"] = prepareMs / frames;
  // Transparent items are counted apart from the instances, so the total needs both.
  state.counters["objects_drawn"] = stats.instances + stats.transparentItems;
  // RENDER_BENCH_SCREENSHOT=file.png keeps a picture of the measured frame.
  if (const char* shot = std::getenv("RENDER_BENCH_SCREENSHOT"); shot && !scene->SaveScreenshot(shot, error))
    state.SkipWithError(error.c_str());
}
// Part of a frame's work runs on other threads, so wall time, not this thread's CPU time, has to
// set the reported time and the iteration count.
BENCHMARK(BM_HudSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
