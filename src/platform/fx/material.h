#pragma once
// Material: how a surface is drawn, a colour and a shader kind. Loaded from JSON
// ("materials/robot_paint.json": {"shader": "OpaqueLit", "color": [0.8, 0.1, 0.1, 1]}) or made
// at run time; shared by every renderer that uses it, so a change shows on all of them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/load_error.h"
#include "platform/math/types.h"

enum class ShaderKind {
  OpaqueLit,               // lit by the scene's lights, depth-tested and -written
  Unlit,                   // the colour as it is (sky, glow, UI in the world)
  TransparentVertexColor,  // colour x vertex colours, alpha-blended, both sides (light beams)
};

class Material {
 public:
  explicit Material(ShaderKind shader = ShaderKind::OpaqueLit, Color color = Color::white(), std::string name = "Material")
      : name_(std::move(name)), shader_(shader), color_(color) {}

  const std::string& name() const { return name_; }
  ShaderKind shader() const { return shader_; }
  void SetShader(ShaderKind shader);
  /// Multiplies the surface (and the vertex colours for TransparentVertexColor).
  const Color& color() const { return color_; }
  void SetColor(const Color& color);
  /// Grows on every change (for the renderer).
  std::uint32_t version() const { return version_; }

  /// Reads a material file: {"shader": name, "color": [r, g, b(, a)]}, both optional; unknown
  /// keys and bad values are errors naming the file and key.
  static std::shared_ptr<Material> Load(const std::filesystem::path& file, const std::string& contentPath,
                                        LoadErrors& errors);

 private:
  std::string name_;
  ShaderKind shader_;
  Color color_;
  std::uint32_t version_ = 0;
};
