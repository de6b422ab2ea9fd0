#pragma once
// OpenGL takes a byte offset into the bound buffer where it asks for a pointer (vertex attributes).

#include <cstddef>

inline const void* GlBufferOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
