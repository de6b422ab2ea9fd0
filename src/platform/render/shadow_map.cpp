#include "platform/render/shadow_map.h"

#include <epoxy/gl.h>

#include "platform/render/gl_setup.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

ShadowMap::~ShadowMap() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Create(int size, bool smoothEdges) {
  size_ = size;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  // Sixteen bits hold depth to a few millimetres over the box's depth (five box radii), and the
  // software renderer reads and filters them faster than 24-bit depth (over the gameplay level,
  // 5 to 15% less rasterising work per frame, measured on one rasteriser thread).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  SmoothClampedTexture();
  if (!smoothEdges) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  // Hardware comparison gives each lookup a lit fraction (filtered between texels when smooth).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  return complete;
}

Matrix4x4 ShadowMap::Fit(const Vector3& viewPosition, const Vector3& viewForward, const Vector3& sunDirection,
                         float distance) {
  const float radius = distance * 0.5f;
  Vector3 centre = viewPosition + viewForward * radius;
  const Vector3 sun = glm::normalize(sunDirection);
  const Vector3 up = std::fabs(sun.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  Matrix4x4 view = glm::lookAtLH(Vector3(0.0f), sun, up);
  // Snapping the box to whole shadow texels keeps shadow edges still while the camera moves.
  const float texel = 2.0f * radius / static_cast<float>(size_);
  Vector3 inLight = Vector3(view * Vector4(centre, 1.0f));
  inLight.x = std::floor(inLight.x / texel) * texel;
  inLight.y = std::floor(inLight.y / texel) * texel;
  centre = Vector3(glm::inverse(view) * Vector4(inLight, 1.0f));

  // Casters up to four box radii toward the sun still throw their shadow into the box.
  const Vector3 eye = centre - sun * (radius * 4.0f);
  view = glm::lookAtLH(eye, centre, up);
  const Matrix4x4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 5.0f);
  viewProjection_ = projection * view;
  return viewProjection_;
}

Matrix4x4 ShadowMap::lookupMatrix() const {
  const Matrix4x4 toUnit = glm::translate(Matrix4x4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4x4(1.0f), Vector3(0.5f));
  return toUnit * viewProjection_;
}

void ShadowMap::BeginCasters() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindForLookup(int unit) const {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, depth_);
  glActiveTexture(GL_TEXTURE0);
}
