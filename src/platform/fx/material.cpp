/*
 * Counts a material's changes and loads materials from JSON, all or nothing: any error in the file
 * gives a null result.
 */
#include "platform/fx/material.h"

#include "platform/content/codec.h"
#include "platform/content/content_folder.h"
#include "platform/content/context.h"

void Material::SetShader(ShaderKind shader) {
  shader_ = shader;
  // Counts up even when the same shader is set again, so a new version does not prove a visible
  // difference.
  ++version_;
}

void Material::SetColor(const Color& color) {
  color_ = color;
  ++version_;
}

std::shared_ptr<Material> Material::Load(const std::filesystem::path& file, const std::string& contentPath,
                                         LoadErrors& errors) {
  // The content is read through `contentPath`; `file` only supplies the material's name.
  std::optional<Json> json = Content::ReadJson(contentPath, errors);
  if (!json) return nullptr;
  if (!json->is_object()) {
    errors.Add(contentPath, "", "a material file holds an object");
    return nullptr;
  }
  ShaderKind shader = ShaderKind::OpaqueLit;
  Color color = Color::white();
  const std::size_t before = errors.size();
  ReadContext ctx(contentPath, errors);
  for (const auto& [key, value] : json->items()) {
    auto scope = ctx.Enter(key);
    if (key == "shader") Codec<ShaderKind>::Read(value, shader, ctx);
    else if (key == "color") Codec<Color>::Read(value, color, ctx);
    else ctx.Error("unknown key (a material has \"shader\" and \"color\")");
  }
  // Tested after the loop, so every bad key is reported in one load.
  if (errors.size() != before) return nullptr;
  // The second stem() drops a second extension: "paint.material.json" is named "paint", and
  // "paint.json" is too.
  return std::make_shared<Material>(shader, color, file.stem().stem().string());
}
