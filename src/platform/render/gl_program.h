#pragma once
// A linked pair of GLSL shaders. Sources are written in the language both OpenGL 3.3 core and
// OpenGL ES 3.0 accept; Build puts the version line in front for the running context.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/types.h"

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; nullopt with the driver's log in `error` (naming `name` and the stage).
  /// `defines` ("#define LIGHTS 3\n") goes after the version line of both stages.
  static std::optional<GlProgram> Build(std::string_view name, std::string_view vertexSource,
                                        std::string_view fragmentSource, std::string& error,
                                        std::string_view defines = {});

  void Use() const;
  /// -1 when the program has no such uniform (the driver drops unused ones). Asked of the driver
  /// once per name: a threaded driver has to stop and catch up to answer.
  int Uniform(const char* name) const;

  // Setters for the program in use; a location of -1 is ignored.
  static void Set(int location, int value);
  static void Set(int location, float value);
  static void Set(int location, const Vector3& value);
  static void Set(int location, const Vector4& value);
  static void Set(int location, const Color& value);
  static void Set(int location, const Matrix4x4& value);

 private:
  explicit GlProgram(std::uint32_t id) : id_(id) {}
  std::uint32_t id_ = 0;
  mutable std::unordered_map<std::string, int> uniforms_;
};
