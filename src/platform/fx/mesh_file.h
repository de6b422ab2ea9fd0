#pragma once
// Mesh files: a built-in shape ({"primitive": "Cylinder"}) or the data itself:
//   {"vertices": [[0,0,0], [1,0,0], [0,1,0]], "triangles": [0, 2, 1],
//    "normals": [...], "uv": [[0,0], ...], "colors": [[1,1,1,1], ...]}
// with "subMeshes": [[...], [...]] instead of "triangles" for one index list per material.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/load_error.h"

class Mesh;

/// Reads a mesh file; errors name the file and the JSON pointer of the bad value.
std::shared_ptr<Mesh> LoadMeshFile(const std::filesystem::path& file, const std::string& contentPath, LoadErrors& errors);
