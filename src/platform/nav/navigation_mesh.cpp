// Building the navigation mesh: Recast voxelises the geometry tile by tile (the tiles in
// parallel), Detour joins the tiles into one mesh.

#include "platform/nav/navigation_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/nav/solid_interiors.h"

namespace {

constexpr int kTileCells = 128;  // tile width in cells
constexpr int kVertsPerPoly = 6;
// Build puts this bit on walkable polygons, and the query filter demands it. A polygon left with
// flags 0 is in the mesh but closed to searches.
constexpr unsigned short kWalkableFlag = 1;

struct RecastConfig {
  rcConfig cfg{};
  float tileWorld = 0;  // tile width in units
};

// Turns settings in world units into the voxel counts Recast works with. Height and radius round
// up and climb rounds down, so rounding never lets an agent through a gap or up a step it does not
// fit. With cells 0.25 wide and 0.2 high, radius 0.6 gives 3 cells, height 1.9 gives 10 and climb
// 0.5 gives 2.
RecastConfig MakeConfig(const NavigationSettings& s) {
  RecastConfig r;
  rcConfig& c = r.cfg;
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
  c.maxSimplificationError = 1.3f;
  // Region areas are counted in cells: isolated regions under 64 cells are dropped, and those
  // under 400 are merged into a neighbour where possible.
  c.minRegionArea = 8 * 8;
  c.mergeRegionArea = 20 * 20;
  c.maxVertsPerPoly = kVertsPerPoly;
  c.tileSize = kTileCells;
  // Each tile is voxelised with a margin of its neighbours' geometry. Without it, erosion and
  // ledge filtering would take the tile's edge for a wall or a drop and leave gaps between tiles.
  // A radius of 2 cells gives a border of 5 and a grid of 128 + 10 = 138 cells a side.
  c.borderSize = c.walkableRadius + 3;
  c.width = c.tileSize + c.borderSize * 2;
  c.height = c.tileSize + c.borderSize * 2;
  c.detailSampleDist = c.cs * 6;
  c.detailSampleMaxError = c.ch;
  r.tileWorld = static_cast<float>(c.tileSize) * c.cs;
  return r;
}

// The Recast objects of one tile build, freed together.
struct TileScratch {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // TileBuilder::Build returns early at many points, so cleanup sits here. Stages not reached
  // leave null pointers, which the Recast free functions accept.
  ~TileScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

// Three outcomes: data set means built, everything null means nothing walkable, failedStep set
// means a stage gave up. The struct does not free the buffer; whoever receives it must hand it to
// Detour or call dtFree.
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
  const char* failedStep = nullptr;  // what Recast or Detour could not do; null when built or empty
};

TileData TileFailed(const char* step) { return TileData{nullptr, 0, step}; }

class TileBuilder {
 public:
  // Only references are kept, so the geometry, settings and config must outlive the builder.
  TileBuilder(const NavGeometry& g, const NavigationSettings& s, const RecastConfig& rc)
      : geometry_(g), settings_(s), rc_(rc) {
    // Each triangle's footprint, so a tile only rasterises what overlaps it.
    const auto& v = g.vertices();
    const auto& t = g.triangles();
    boxes_.resize(g.triangleCount());
    for (std::size_t i = 0; i < g.triangleCount(); ++i) {
      // Height is left out because a tile is a full column of the level. The box starts inside
      // out, so the first vertex sets all four sides.
      float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
      for (int k = 0; k < 3; ++k) {
        const float* p = &v[static_cast<std::size_t>(t[i * 3 + static_cast<std::size_t>(k)]) * 3];
        minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
        minZ = std::min(minZ, p[2]), maxZ = std::max(maxZ, p[2]);
      }
      boxes_[i] = {minX, minZ, maxX, maxZ};
    }
  }

  // Builds tile (tx, tz); empty data when nothing walkable lies in it, a failed step when a
  // Recast or Detour stage gave up (out of memory, bad input) so the caller can tell the two apart.
  TileData Build(int tx, int tz, const float* origin, float top) const {
    // Logging and timers are off. The context and config copy are local and the shared members are
    // only read, which lets several threads run Build on one builder.
    rcContext ctx(false);
    rcConfig cfg = rc_.cfg;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The bounds are the tile's own square widened by the border. With 0.25 cells, a 5-cell border
    // and origin 0, tile 1 owns 32 to 64 and is voxelised from 30.75 to 65.25.
    cfg.bmin[0] = origin[0] + static_cast<float>(tx) * rc_.tileWorld - border;
    cfg.bmin[1] = origin[1];
    cfg.bmin[2] = origin[2] + static_cast<float>(tz) * rc_.tileWorld - border;
    cfg.bmax[0] = origin[0] + static_cast<float>(tx + 1) * rc_.tileWorld + border;
    cfg.bmax[1] = top;
    cfg.bmax[2] = origin[2] + static_cast<float>(tz + 1) * rc_.tileWorld + border;

    // Triangles overlapping the tile with its border: what one may walk on, and obstacles.
    std::vector<int> ground, blocked;
    const auto& all = geometry_.triangles();
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      const auto& b = boxes_[i];
      if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2]) continue;
      std::vector<int>& into = geometry_.walkable()[i] ? ground : blocked;
      into.insert(into.end(), {all[i * 3], all[i * 3 + 1], all[i * 3 + 2]});
    }
    // Obstacles alone give nothing to stand on, so this counts as an empty tile and not a failure.
    if (ground.empty()) return {};
    const auto& verts = geometry_.vertices();
    const int nverts = static_cast<int>(verts.size() / 3);

    TileScratch s;
    // Voxelise, then keep only what an agent can stand on.
    s.solid = rcAllocHeightfield();
    if (!s.solid || !rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
      return TileFailed("making the heightfield");
    const int nground = static_cast<int>(ground.size() / 3);
    std::vector<unsigned char> areas(static_cast<std::size_t>(nground), RC_NULL_AREA);
    // Raises only triangles within the slope limit to walkable. Steeper ones keep RC_NULL_AREA but
    // are still rasterised, so they block.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, ground.data(), nground, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, ground.data(), areas.data(), nground, *s.solid, cfg.walkableClimb))
      return TileFailed("rasterising the ground");
    // Makes unwalkable spans walkable when they rise no more than the climb above a walkable one,
    // as at kerbs. It has to run before the obstacles are added, or low obstacles would gain the
    // same treatment.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.solid);
    // Obstacles go in afterwards without merging flags, so a low one is not stepped onto.
    if (!blocked.empty()) {
      const int nblocked = static_cast<int>(blocked.size() / 3);
      std::vector<unsigned char> none(static_cast<std::size_t>(nblocked), RC_NULL_AREA);
      // With a merge threshold of 0, an obstacle whose top is even one voxel above the ground
      // keeps its unwalkable area.
      if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, blocked.data(), none.data(), nblocked, *s.solid, 0))
        return TileFailed("rasterising the obstacles");
    }
    // Both filters need the obstacles in place: the first drops spans beside a fall greater than
    // the climb, the second those with less than the agent's height free above them.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.solid);

    // Shrink by the agent's radius and split into regions. Monotone partitioning skips the
    // distance field, which makes big open levels build several times faster; the straighter
    // polygons it gives cost nothing once paths are string-pulled.
    s.compact = rcAllocCompactHeightfield();
    if (!s.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.compact))
      return TileFailed("compacting the heightfield");
    // Needs the compact spans, and must come before erosion so that the agent's radius is also
    // kept clear around the interiors removed here.
    ClearSolidInteriors(geometry_.solids(), *s.compact);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.compact)) return TileFailed("eroding by the agent radius");
    // Regions inside the border are marked as border and yield no polygons, so neighbouring tiles
    // do not overlap.
    if (!rcBuildRegionsMonotone(&ctx, *s.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
      return TileFailed("splitting into regions");

    // Outlines, polygons, and the height detail on top.
    s.contours = rcAllocContourSet();
    if (!s.contours || !rcBuildContours(&ctx, *s.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.contours))
      return TileFailed("tracing the contours");
    if (s.contours->nconts == 0) return {};
    s.polys = rcAllocPolyMesh();
    if (!s.polys || !rcBuildPolyMesh(&ctx, *s.contours, cfg.maxVertsPerPoly, *s.polys))
      return TileFailed("building the polygons");
    s.detail = rcAllocPolyMeshDetail();
    if (!s.detail ||
        !rcBuildPolyMeshDetail(&ctx, *s.polys, *s.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *s.detail))
      return TileFailed("building the height detail");
    // dtCreateNavMeshData refuses a mesh without polygons, so without this check an empty tile
    // would be reported as failed.
    if (s.polys->npolys == 0) return {};
    for (int i = 0; i < s.polys->npolys; ++i) s.polys->flags[i] = s.polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // Detour's tile.
    dtNavMeshCreateParams p{};
    p.verts = s.polys->verts;
    p.vertCount = s.polys->nverts;
    p.polys = s.polys->polys;
    p.polyAreas = s.polys->areas;
    p.polyFlags = s.polys->flags;
    p.polyCount = s.polys->npolys;
    p.nvp = s.polys->nvp;
    p.detailMeshes = s.detail->meshes;
    p.detailVerts = s.detail->verts;
    p.detailVertsCount = s.detail->nverts;
    p.detailTris = s.detail->tris;
    p.detailTriCount = s.detail->ntris;
    // Detour takes these three in world units, unlike the voxel counts in cfg.
    p.walkableHeight = settings_.agentHeight;
    p.walkableRadius = settings_.agentRadius;
    p.walkableClimb = settings_.agentMaxClimb;
    p.tileX = tx;
    p.tileY = tz;
    // Recast has already taken the border off the polygon mesh's bounds. Those in cfg still
    // include it and would misplace the tile.
    rcVcopy(p.bmin, s.polys->bmin);
    rcVcopy(p.bmax, s.polys->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    TileData out;
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return TileFailed("making the Detour tile");
    return out;
  }

 private:
  const NavGeometry& geometry_;
  const NavigationSettings& settings_;
  const RecastConfig& rc_;
  std::vector<std::array<float, 4>> boxes_;  // minX, minZ, maxX, maxZ
};

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and 0 or 1 gives 1.
unsigned int NextPowerOfTwo(unsigned int v) {
  unsigned int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rounds down, so it is exact only for powers of two; 0 gives 0.
unsigned int Log2(unsigned int v) {
  unsigned int r = 0;
  while (v >>= 1) ++r;
  return r;
}

}  // namespace

void NavigationMesh::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavigationMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

// Constructor and destructor are defined here, where dtQueryFilter is a complete type; the header
// only declares it, and unique_ptr cannot delete it from there.
NavigationMesh::NavigationMesh() = default;
NavigationMesh::~NavigationMesh() = default;

std::string NavigationMesh::tileFailures() const {
  if (failedTiles_ == 0) return {};
  return std::to_string(failedTiles_) + (failedTiles_ == 1 ? " tile" : " tiles") + " could not be built (" +
         firstTileFailure_ + "); agents cannot walk there";
}

std::unique_ptr<NavigationMesh> NavigationMesh::Build(const NavGeometry& geometry, const NavigationSettings& settings,
                                                      std::string& error) {
  if (geometry.empty()) {
    error = "the scene has no static geometry to walk on";
    return nullptr;
  }
  // The negated comparisons also reject NaN, which would pass a plain "<= 0" test. Zero radius and
  // zero climb are allowed.
  if (!(settings.cellSize > 0) || !(settings.cellHeight > 0) || !(settings.agentRadius >= 0) ||
      !(settings.agentHeight > 0) || !(settings.agentMaxClimb >= 0)) {
    error = "navigation settings need positive cell sizes and agent height";
    return nullptr;
  }
  const RecastConfig rc = MakeConfig(settings);
  const Vector3 lo = geometry.boundsMin();
  const Vector3 hi = geometry.boundsMax();
  // Voxel tops round up; starting the grid just under a cell below the lowest point puts
  // surfaces that lie a whole number of cells above it at their true height.
  const float origin[3] = {lo.x, lo.y - settings.cellHeight * 0.999f, lo.z};
  const float top = hi.y + settings.agentHeight;
  // At least one tile, even when the level has no extent on an axis. A level 70 units wide with
  // 32-unit tiles needs 3.
  const int tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / rc.tileWorld)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / rc.tileWorld)));

  // Detour splits a 32-bit polygon reference between tile and polygon bits (22 of them).
  const unsigned int tileBits = std::min(Log2(NextPowerOfTwo(static_cast<unsigned int>(tilesX * tilesZ))), 14u);
  // True only once the cap of 14 bits bites, that is above 16384 tiles.
  if ((1u << tileBits) < static_cast<unsigned int>(tilesX * tilesZ)) {
    error = "the level is too large for one navigation mesh at this cell size";
    return nullptr;
  }
  dtNavMeshParams params{};
  rcVcopy(params.orig, origin);
  params.tileWidth = rc.tileWorld;
  params.tileHeight = rc.tileWorld;
  params.maxTiles = static_cast<int>(1u << tileBits);
  // Tiles and polygons share the 22 bits: 12 tiles round up to 16 slots, or 4 bits, leaving 18
  // bits or 262144 polygons a tile.
  params.maxPolys = static_cast<int>(1u << (22 - tileBits));

  std::unique_ptr<NavigationMesh> mesh(new NavigationMesh());
  mesh->settings_ = settings;
  mesh->mesh_.reset(dtAllocNavMesh());
  if (!mesh->mesh_ || dtStatusFailed(mesh->mesh_->init(&params))) {
    error = "Detour could not make a navigation mesh";
    return nullptr;
  }

  // Tiles in parallel; each worker takes the next tile index.
  const int tileCount = tilesX * tilesZ;
  // Sized before the threads start, so each worker writes to its own elements without a lock.
  std::vector<TileData> tiles(static_cast<std::size_t>(tileCount));
  const TileBuilder builder(geometry, settings, rc);
  std::atomic<int> next{0};
  auto work = [&] {
    // The atomic increment hands each index out once. Indices run along x first: with 3 tiles in
    // x, index 7 is tile (1, 2).
    for (int i = next++; i < tileCount; i = next++)
      tiles[static_cast<std::size_t>(i)] = builder.Build(i % tilesX, i / tilesX, origin, top);
  };
  const unsigned int hardware = std::max(1u, std::thread::hardware_concurrency());
  const int workers = std::clamp(static_cast<int>(hardware), 1, std::min(8, tileCount));
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread is a worker too.
  for (int w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  // All results must be in before the loop below reads them; tiles are then added on this thread
  // alone, as addTile changes the shared mesh.
  for (std::thread& t : threads) t.join();

  for (std::size_t i = 0; i < tiles.size(); ++i) {
    TileData& t = tiles[i];
    const char* failed = t.failedStep;
    // With DT_TILE_FREE_DATA the mesh owns the buffer once addTile succeeds. On failure it stays
    // ours and is freed here.
    if (t.data && dtStatusFailed(mesh->mesh_->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(t.data);
      failed = "adding the tile to the mesh";
    } else if (t.data) {
      ++mesh->tiles_;
    }
    if (!failed) continue;
    // Tiles are checked in index order, so the failure named does not depend on which thread
    // finished first.
    if (mesh->failedTiles_++ == 0)
      mesh->firstTileFailure_ = std::string(failed) + " failed at tile (" + std::to_string(static_cast<int>(i) % tilesX) +
                                ", " + std::to_string(static_cast<int>(i) / tilesX) + ")";
  }
  for (int i = 0; i < mesh->mesh_->getMaxTiles(); ++i) {
    // The cast selects the public const overload of getTile. Slots without a tile have a null
    // header.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh->mesh_.get())->getTile(i);
    if (tile && tile->header) mesh->polygons_ += tile->header->polyCount;
  }
  // Tested before the plain empty case, so a build failure is not reported as unwalkable ground.
  if (mesh->polygons_ == 0 && mesh->failedTiles_ > 0) {
    error = "nothing walkable was built: " + mesh->tileFailures();
    return nullptr;
  }
  if (mesh->polygons_ == 0) {
    error = "nothing in the scene is walkable for an agent of radius " + std::to_string(settings.agentRadius) +
            " and height " + std::to_string(settings.agentHeight);
    return nullptr;
  }

  mesh->query_.reset(dtAllocNavMeshQuery());
  // The query keeps a pointer to the mesh; mesh_ is declared before query_, so the query is
  // destroyed first. 4096 caps the search nodes, and a search that runs out returns a partial
  // path.
  if (!mesh->query_ || dtStatusFailed(mesh->query_->init(mesh->mesh_.get(), 4096))) {
    error = "Detour could not make a navigation query";
    return nullptr;
  }
  mesh->filter_ = std::make_unique<dtQueryFilter>();
  mesh->filter_->setIncludeFlags(kWalkableFlag);
  mesh->filter_->setExcludeFlags(0);
  return mesh;
}
