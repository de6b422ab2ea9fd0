#pragma once
// A window of our own on a private Xvfb server, a renderer on its context and an engine to
// build scenes in; helpers that place a camera and objects and read pixels of the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/camera.h"
#include "platform/fx/create_primitive.h"
#include "platform/fx/light.h"
#include "platform/fx/material.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"
#include "platform/math/conventions.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_overlay.h"
#include "platform/render/window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "support/ui_rect.h"
#include "xvfb_display.h"

class RenderTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

 protected:
  void SetUp() override {
    const XvfbDisplay& x = XvfbDisplay::Shared();
    ASSERT_TRUE(x.running()) << x.error();
    std::string error;
    window = Window::Open({.width = kWidth, .height = kHeight, .vsync = false, .hidden = true}, error);
    ASSERT_TRUE(window) << error;
    renderer = Renderer::Create(options, error);
    ASSERT_TRUE(renderer) << error;
  }
  ~RenderTest() override { Canvas::SetScreenAspect(0); }

  /// A main camera at `position` looking at `target`, clearing to `clear`.
  Camera* MakeCamera(Vector3 position, Vector3 target, Color clear = {0.2f, 0.4f, 0.8f, 1}) {
    GameObject* object = engine.world().CreateGameObject("Main Camera");
    object->SetTag("MainCamera");
    object->transform()->SetPosition(position);
    object->transform()->LookAt(target);
    auto* camera = object->AddComponent<Camera>();
    camera->clearColor = clear;
    return camera;
  }

  /// A built-in shape with its own material.
  GameObject* MakeShape(PrimitiveType type, Vector3 position, ShaderKind shader, Color color,
                        const std::string& name = "Shape") {
    GameObject* object = engine.world().CreateGameObject(name);
    object->transform()->SetPosition(position);
    object->AddComponent<MeshFilter>()->SetPrimitive(type);
    object->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>(shader, color));
    return object;
  }

  Light* MakeSun(Vector3 travelling, float intensity = 1) {
    GameObject* object = engine.world().CreateGameObject("Sun");
    object->transform()->SetForward(travelling);
    auto* light = object->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = intensity;
    return light;
  }

  FramePixels Draw(int width = kWidth, int height = kHeight) {
    // The canvases are laid out for the frame's shape, as the window does each frame.
    Canvas::SetScreenAspect(static_cast<float>(width) / static_cast<float>(height));
    renderer->DrawFrame({width, height}, GatherUiOverlay(&ui));
    return renderer->ReadFrame();
  }

  /// The frame pixel where a world point shows through `camera` (frame of width x height).
  static FramePixels::Rgba PixelOf(const FramePixels& frame, const Camera& camera, Vector3 world) {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x / Camera::kReferenceWidth * static_cast<float>(frame.width));
    const int y = static_cast<int>((1.0f - screen.y / Camera::kReferenceHeight) * static_cast<float>(frame.height));
    return frame.At(std::clamp(x, 0, frame.width - 1), std::clamp(y, 0, frame.height - 1));
  }

  static int Brightness(FramePixels::Rgba p) { return p.r + p.g + p.b; }

  RendererOptions options;
  Engine engine{EngineConfig{}};
  UiSystem ui;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;  // after the window: it goes first
};

/// Each channel within `tolerance` of the expected 0..255 value.
#define EXPECT_RGB_NEAR(pixel, R, G, B, tolerance)                                                        \
  do {                                                                                                    \
    const FramePixels::Rgba p_ = (pixel);                                                                 \
    EXPECT_TRUE(std::abs(p_.r - (R)) <= (tolerance) && std::abs(p_.g - (G)) <= (tolerance) &&            \
                std::abs(p_.b - (B)) <= (tolerance))                                                      \
        << "got (" << p_.r << ", " << p_.g << ", " << p_.b << "), expected (" << (R) << ", " << (G) << ", " \
        << (B) << ") +- " << (tolerance);                                                                 \
  } while (false)
