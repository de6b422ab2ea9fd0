#pragma once
// Camera: a view of the scene, looking along its object's forward (+z) with y up. Screen points
// are pixels on the 1280 x 720 reference screen (or the target texture's size), from the bottom
// left corner; their z is the distance in front of the camera. The reference screen is stretched
// over the real one, so a screen camera's view is as wide as the real screen's shape makes it.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/fx/render_texture.h"
#include "platform/math/types.h"

template <class T>
class Fields;

class Camera : public Behaviour {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  /// Vertical field of view in degrees, 1..179.
  float fieldOfView = 60;
  /// Scene units in front of the camera where drawing starts and ends.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color clearColor{0.19f, 0.3f, 0.47f, 1};
  /// Draws into this texture instead of the screen when set.
  std::shared_ptr<RenderTexture> targetTexture;
  /// Cameras draw in ascending depth (later ones on top).
  float depth = 0;

  ~Camera() override;

  /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  /// Every enabled camera, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  float pixelWidth() const;
  float pixelHeight() const;
  /// Width over height of what the camera draws: its target texture, or the screen.
  float aspect() const;

  /// The shape of the screen the game is shown on, set by whatever shows it (16:9 headless).
  static void SetScreenAspect(float widthOverHeight);
  static float screenAspect();

  /// From world space to the camera's frame (x right, y up, z ahead).
  Matrix4x4 worldToCameraMatrix() const;
  /// From the camera's frame to clip space (x, y, z in -w..w; w is the distance ahead).
  Matrix4x4 projectionMatrix() const { return projectionMatrix(aspect()); }
  /// The same for a view `widthOverHeight` wide (what the renderer draws into).
  Matrix4x4 projectionMatrix(float widthOverHeight) const;

  /// The ray from the near plane through a screen point (z ignored).
  Ray ScreenPointToRay(const Vector3& screenPoint) const;
  /// Where a world point shows on screen; z is its distance ahead (negative behind the camera).
  Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;

  static void Describe(Fields<Camera>& f);
  void OnEnable() override;
  void OnDisable() override;
};
