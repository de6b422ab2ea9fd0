/*
 * Turns a JSON mesh file into a Mesh, or returns nullptr with the reasons added to the error list.
 * A file with a "primitive" key takes a short path of its own; otherwise the arrays are read, then
 * checked against each other, and only then moved into a mesh. Each stage compares the error count
 * with the one at the start, so later stages work on data that read without errors.
 */
#include "platform/fx/mesh_file.h"

#include "platform/content/codec.h"
#include "platform/content/content_folder.h"
#include "platform/content/context.h"
#include "platform/fx/mesh.h"
#include "platform/fx/primitive_mesh.h"

namespace {

// Index lists must fit the vertices and hold whole triangles.
void CheckIndices(const std::vector<int>& indices, std::size_t vertexCount, ReadContext& ctx) {
  if (indices.size() % 3 != 0) ctx.Error(std::to_string(indices.size()) + " indices do not make whole triangles");
  // Stops at the first bad index, so a list made for other vertices gives one error instead of
  // hundreds.
  for (std::size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertexCount) {
      auto scope = ctx.Enter(i);
      ctx.Error("index " + std::to_string(indices[i]) + " is not one of the " + std::to_string(vertexCount) +
                " vertices");
      return;
    }
}

// Goes by the key and not by the list being empty: leaving out "normals" passes, but "normals": []
// beside 3 vertices is an error.
template <class T>
void CheckPerVertex(const Json& json, const char* key, const std::vector<T>& values, std::size_t vertexCount,
                    ReadContext& ctx) {
  if (!json.contains(key) || values.size() == vertexCount) return;
  auto scope = ctx.Enter(key);
  ctx.Error("expected one per vertex (" + std::to_string(vertexCount) + "), got " + std::to_string(values.size()));
}

}  // namespace

std::shared_ptr<Mesh> LoadMeshFile(const std::filesystem::path& file, const std::string& contentPath, LoadErrors& errors) {
  std::optional<Json> json = Content::ReadJson(contentPath, errors);
  if (!json) return nullptr;
  if (!json->is_object()) {
    errors.Add(contentPath, "", "a mesh file holds an object");
    return nullptr;
  }
  // The list may already hold errors from other files, so failure here means growth past this
  // count, not a list that isn't empty.
  const std::size_t before = errors.size();
  ReadContext ctx(contentPath, errors);

  if (json->contains("primitive")) {
    PrimitiveType type = PrimitiveType::None;
    auto scope = ctx.Enter("primitive");
    Codec<PrimitiveType>::Read(json->at("primitive"), type, ctx);
    if (json->size() != 1) ctx.Error("a built-in shape takes no other keys");
    // Asked only when nothing has failed yet, because type also starts as None and a failed read
    // could otherwise be reported twice.
    if (errors.size() == before && type == PrimitiveType::None) ctx.Error("\"None\" is no shape");
    if (errors.size() != before) return nullptr;
    auto mesh = MakePrimitiveMesh(type);
    // Two stems take off two extensions: "ramp.mesh.json" and "ramp.json" both give "ramp".
    mesh->SetName(file.stem().stem().string());
    return mesh;
  }

  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<std::vector<int>> subMeshes;
  for (const auto& [key, value] : json->items()) {
    auto scope = ctx.Enter(key);
    if (key == "vertices") Codec<std::vector<Vector3>>::Read(value, vertices, ctx);
    else if (key == "normals") Codec<std::vector<Vector3>>::Read(value, normals, ctx);
    else if (key == "uv") Codec<std::vector<Vector2>>::Read(value, uv, ctx);
    else if (key == "colors") Codec<std::vector<Color>>::Read(value, colors, ctx);
    else if (key == "triangles") {
      // A single list becomes sub-mesh 0, so the steps after reading handle both forms alike.
      subMeshes.resize(1);
      Codec<std::vector<int>>::Read(value, subMeshes[0], ctx);
    }
    else if (key == "subMeshes") Codec<std::vector<std::vector<int>>>::Read(value, subMeshes, ctx);
    else ctx.Error("unknown key (a mesh has \"primitive\", or \"vertices\", \"triangles\" or \"subMeshes\", \"normals\", \"uv\", \"colors\")");
  }
  // Both keys fill the same subMeshes, so with both present the result would depend on the order
  // they are read in.
  if (json->contains("triangles") && json->contains("subMeshes"))
    ctx.Error("give either \"triangles\" or \"subMeshes\", not both");
  if (!json->contains("vertices")) ctx.Error("missing \"vertices\"");
  // The checks below compare with the vertex count, which means nothing if the vertices failed to
  // read.
  if (errors.size() != before) return nullptr;

  CheckPerVertex(*json, "normals", normals, vertices.size(), ctx);
  CheckPerVertex(*json, "uv", uv, vertices.size(), ctx);
  CheckPerVertex(*json, "colors", colors, vertices.size(), ctx);
  if (json->contains("subMeshes")) {
    auto scope = ctx.Enter("subMeshes");
    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
      auto inner = ctx.Enter(s);
      CheckIndices(subMeshes[s], vertices.size(), ctx);
    }
  } else if (!subMeshes.empty()) {
    auto scope = ctx.Enter("triangles");
    CheckIndices(subMeshes[0], vertices.size(), ctx);
  }
  if (errors.size() != before) return nullptr;

  auto mesh = std::make_shared<Mesh>(file.stem().stem().string());
  const bool hasNormals = !normals.empty();
  mesh->SetVertices(std::move(vertices));
  // With no index list at all the count is 0, and the mesh still keeps one empty sub-mesh.
  mesh->SetSubMeshCount(subMeshes.size());
  for (std::size_t s = 0; s < subMeshes.size(); ++s) mesh->SetTriangles(std::move(subMeshes[s]), s);
  // Recalculating needs the triangles, so this comes after the sub-meshes are set. An empty list
  // counts as no normals.
  if (hasNormals) mesh->SetNormals(std::move(normals));
  else mesh->RecalculateNormals();
  mesh->SetUV(std::move(uv));
  mesh->SetColors(std::move(colors));
  return mesh;
}
