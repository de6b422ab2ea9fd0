#pragma once
// Small OpenGL set-up steps the renderer's buffers and textures share.

#include <epoxy/gl.h>

#include <cstddef>

/// OpenGL takes a byte offset into the bound buffer where it asks for a pointer.
inline const void* GlBufferOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

/// Enables vertex attribute `location` as `components` floats, `offset` bytes into each `stride`.
inline void FloatAttribute(GLuint location, GLint components, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), GlBufferOffset(offset));
}

/// The bound 2D texture filters linearly and clamps at its edges.
inline void SmoothClampedTexture() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
