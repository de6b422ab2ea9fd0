#pragma once
// CombineChildren: joins the meshes of its object and its active descendants into one mesh per
// material before the first frame, so static scenery draws in a few meshes. The pieces' own
// renderers are switched off. With one material the combined mesh is drawn by the combiner's
// object itself; with several, each goes to a new child named "Combined mesh". A renderer with
// more materials than its mesh has sub-meshes gives its last sub-mesh to the extra materials.
// Pieces with a disabled renderer or no mesh are left as they are.

#include "platform/core/script.h"

template <class T>
class Fields;

class CombineChildren : public Script {
 public:
  bool generateTriangleStrips = true;

  void Start() override;

  static void Describe(Fields<CombineChildren>& f);
};
