/*
 * Keeps the enabled cameras in a shared list and converts between world space, clip space and
 * screen pixels. The view matrix comes from the object's position and rotation, the projection
 * from the clamped field of view and clip planes. The two point conversions do the same
 * perspective by hand, from the tangent of half the vertical angle. Without a target texture,
 * pixels are counted on the fixed reference size while the aspect follows the screen shape shared
 * by all cameras.
 */
#include "platform/fx/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/enabled_list.h"
#include "platform/math/conventions.h"

// Leaves here as well as in OnDisable, so a camera destroyed while enabled leaves no dangling
// pointer in the list.
Camera::~Camera() { EnabledList<Camera>::Leave(this); }

void Camera::Describe(Fields<Camera>& f) {
  f.Field("fieldOfView", &Camera::fieldOfView).Range(1, 179).Unit("degrees").Help("vertical");
  f.Field("nearClipPlane", &Camera::nearClipPlane).Min(0.001).Unit("units");
  f.Field("farClipPlane", &Camera::farClipPlane).Min(0.001).Unit("units");
  f.Field("clearColor", &Camera::clearColor);
  f.Field("targetTexture", &Camera::targetTexture);
  f.Field("depth", &Camera::depth);
}

void Camera::OnEnable() { EnabledList<Camera>::Join(this); }
void Camera::OnDisable() { EnabledList<Camera>::Leave(this); }

Camera* Camera::main() {
  for (Camera* camera : EnabledList<Camera>::All())
    if (camera->CompareTag("MainCamera")) return camera;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return EnabledList<Camera>::All(); }

namespace {

constexpr float kReferenceAspect = Camera::kReferenceWidth / Camera::kReferenceHeight;
float screenAspect_ = kReferenceAspect;

}  // namespace

void Camera::SetScreenAspect(float widthOverHeight) {
  // Zero, negative, infinite and NaN ratios fall back to 16:9, because the projection and
  // WorldToScreenPoint divide by the aspect.
  screenAspect_ = std::isfinite(widthOverHeight) && widthOverHeight > 0 ? widthOverHeight : kReferenceAspect;
}

float Camera::screenAspect() { return screenAspect_; }

// The screen's aspect is not pixelWidth() / pixelHeight(): on a 2:1 screen the pixels still run
// over 1280 x 720, but the view is twice as wide as high.
float Camera::aspect() const { return targetTexture ? pixelWidth() / pixelHeight() : screenAspect_; }

float Camera::pixelWidth() const { return targetTexture ? static_cast<float>(targetTexture->width()) : kReferenceWidth; }
float Camera::pixelHeight() const {
  return targetTexture ? static_cast<float>(targetTexture->height()) : kReferenceHeight;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = *transform();
  // The scale is fixed at one, so a scaled object does not stretch its camera's view.
  return glm::inverse(Math::TRS(t.position(), t.rotation(), Vec3::one));
}

Matrix4x4 Camera::projectionMatrix(float widthOverHeight) const {
  const float fov = Math::Clamp(fieldOfView, 1.0f, 179.0f) * Math::Deg2Rad;
  const float nearPlane = std::max(nearClipPlane, 0.001f);
  // The far plane is kept beyond the near one, since equal planes would make the depth terms
  // divide by zero.
  return glm::perspectiveLH_NO(fov, widthOverHeight, nearPlane, std::max(farClipPlane, nearPlane * 1.001f));
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
  // At 90 degrees tanHalf is 1, so on a 16:9 screen the pixel (1280, 360) lies at (1.78, 0, 1) in
  // the camera's frame.
  const float tanHalf = std::tan(Math::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * Math::Deg2Rad);
  // The point on the plane one unit ahead, in the camera's frame.
  const Vector3 ahead((2 * screenPoint.x / pixelWidth() - 1) * tanHalf * aspect(),
                      (2 * screenPoint.y / pixelHeight() - 1) * tanHalf, 1);
  const Quaternion rotation = transform()->rotation();
  Ray ray;
  ray.origin = transform()->position() + rotation * (ahead * nearClipPlane);
  ray.direction = Math::Normalized(rotation * ahead);
  return ray;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
  const Vector3 p = Vector3(worldToCameraMatrix() * Vector4(worldPoint, 1.0f));
  const float tanHalf = std::tan(Math::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * Math::Deg2Rad);
  // A point level with the camera has no projection; the screen centre stands in for a division by
  // almost zero.
  if (std::fabs(p.z) < 1e-6f) return {pixelWidth() * 0.5f, pixelHeight() * 0.5f, p.z};
  // Behind the camera p.z is negative, which mirrors x and y about the centre, so check the
  // returned z before using them.
  const float x = p.x / (p.z * tanHalf * aspect());
  const float y = p.y / (p.z * tanHalf);
  return {(x + 1) * 0.5f * pixelWidth(), (y + 1) * 0.5f * pixelHeight(), p.z};
}
