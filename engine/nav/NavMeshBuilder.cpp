/*
 * Turns triangles into Detour tile data, one square tile of the ground grid at a time. Build fixes
 * the voxel settings and the grid from the geometry's bounds, then takes each tile through
 * Recast's stages in order: voxels, filters, erosion, box interiors, regions, contours, polygons,
 * heights. Tiles that end up without polygons are left out, while a failing stage ends the whole
 * build with its reason in the error text. Key hashes the input and the format numbers, so that a
 * stored mesh can be matched to what it was built from.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// Bump whenever a tuning constant below changes, so that cached meshes are rebuilt.
constexpr uint32_t kFormat = 1;
// Detour's query filters test polygon flags, so a polygon left with 0 matches no include mask.
constexpr unsigned short kWalkableFlag = 1;
// Detour's 32-bit polygon references share these bits between tile and polygon indices.
constexpr int kReferenceBits = 22;

int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Rounds up: 5 gives 3 and 8 gives 3. For a power of two it is the exact number of index bits.
int Log2(int v) {
  int bits = 0;
  while ((1 << bits) < v) ++bits;
  return bits;
}

// A box's footprint and height range, for marking the ground inside it as not walkable.
struct SolidFootprint {
  std::vector<float> hull;  // x, y, z per corner of the convex outline
  float minY = 0, maxY = 0;
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

// Takes the convex hull of the corners seen from above; the y of a Vec2 here is the world's z. An
// upright box projects its eight corners onto four points, each twice. The <= 0 in the hull loops
// drops such duplicates as well as points on a straight edge.
SolidFootprint Footprint(const std::array<Vec3, 8>& corners) {
  std::vector<Vec2> pts;
  for (const Vec3& c : corners) pts.push_back({c.x, c.z});
  std::sort(pts.begin(), pts.end(),
            [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  // Monotone chain.
  std::vector<Vec2> hull(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The way back starts at the last point but one. `lower` keeps this pass from popping corners
  // that the first pass settled.
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The second pass ends on the starting point again, so that repeat is cut off.
  hull.resize(k > 1 ? k - 1 : k);

  SolidFootprint f;
  f.minY = f.maxY = corners[0].y;
  for (const Vec3& c : corners) {
    f.minY = std::min(f.minY, c.y);
    f.maxY = std::max(f.maxY, c.y);
  }
  f.minX = f.maxX = hull.empty() ? 0 : hull[0].x;
  f.minZ = f.maxZ = hull.empty() ? 0 : hull[0].y;
  for (const Vec2& p : hull) {
    f.hull.insert(f.hull.end(), {p.x, 0, p.y});
    f.minX = std::min(f.minX, p.x);
    f.maxX = std::max(f.maxX, p.x);
    f.minZ = std::min(f.minZ, p.y);
    f.maxZ = std::max(f.maxZ, p.y);
  }
  return f;
}

// With the free function as a template argument the pointers below release their Recast object on
// an early return or `continue` too.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

}  // namespace

uint64_t NavMeshBuilder::Key(const NavGeometry& geometry, const NavMeshSettings& settings) {
  const uint64_t version[] = {kFormat, DT_NAVMESH_VERSION, kTileCells, geometry.Hash()};
  return settings.Hash(HashBytes(version, sizeof(version)));
}

bool NavMeshBuilder::Build(const NavGeometry& geometry, const NavMeshSettings& settings,
                           NavMeshData& out, std::string& error) {
  // A failure further down can leave finished tiles in `out`, without origin or limits: use it
  // only after a true result.
  out = NavMeshData{};
  if (geometry.empty()) {
    error = "there is no static walkable geometry";
    return false;
  }
  // Recast reads counter-clockwise triangles as facing up: turn ours over.
  std::vector<float> verts;
  verts.reserve(geometry.vertices.size() * 3);
  for (const Vec3& v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  std::vector<int> tris = geometry.indices;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) std::swap(tris[t + 1], tris[t + 2]);
  const int vertCount = static_cast<int>(geometry.vertices.size());
  const int triCount = static_cast<int>(tris.size() / 3);

  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), vertCount, bmin, bmax);

  rcConfig cfg{};
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  // Rounded to the cautious side. With cells 0.3 wide and high, a height of 2 becomes 7 cells, a
  // radius of 0.5 becomes 2, and a climb of 0.4 becomes only 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas count cells: isolated regions under 64 are dropped, and those under 400 are merged into
  // a neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = kTileCells;
  // Erosion also eats inward from the field's outer edge, so the border must be wider than the
  // radius. A radius of 2 cells gives a border of 5 and a field of 138 cells a side.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  int gridW = 0, gridH = 0;
  rcCalcGridSize(bmin, bmax, cfg.cs, &gridW, &gridH);
  // Rounds up so that a partly filled last tile counts: 300 cells need 3 tiles. Flat bounds still
  // give one.
  const int tilesX = std::max(1, (gridW + kTileCells - 1) / kTileCells);
  const int tilesZ = std::max(1, (gridH + kTileCells - 1) / kTileCells);
  const float tileWorld = kTileCells * cfg.cs;
  // At least 8 of the 22 bits are held back for polygons, which leaves 14 for tiles, or 16384. A
  // grid of 200 x 100 rounds up to 32768 tiles, needs 15 bits and is refused.
  const int tileBits = Log2(NextPow2(tilesX * tilesZ));
  if (tileBits > kReferenceBits - 8) {
    error = "the world is too large: " + std::to_string(tilesX) + " x " + std::to_string(tilesZ) +
            " tiles";
    return false;
  }

  std::vector<float> triBounds(triCount * 4);  // min x, min z, max x, max z
  for (int t = 0; t < triCount; ++t) {
    float* b = &triBounds[t * 4];
    const float* v0 = &verts[tris[t * 3] * 3];
    b[0] = b[2] = v0[0];
    b[1] = b[3] = v0[2];
    for (int k = 1; k < 3; ++k) {
      const float* v = &verts[tris[t * 3 + k] * 3];
      b[0] = std::min(b[0], v[0]);
      b[1] = std::min(b[1], v[2]);
      b[2] = std::max(b[2], v[0]);
      b[3] = std::max(b[3], v[2]);
    }
  }
  std::vector<SolidFootprint> solids;
  for (const auto& corners : geometry.solids) solids.push_back(Footprint(corners));

  rcContext ctx(false);
  int maxPolys = 1;
  std::vector<int> tileTris;
  std::vector<unsigned char> areas;
  for (int tz = 0; tz < tilesZ; ++tz) {
    for (int tx = 0; tx < tilesX; ++tx) {
      // The tile with a border wide enough that its edges are carved as if it went on.
      const float border = cfg.borderSize * cfg.cs;
      cfg.bmin[0] = bmin[0] + tx * tileWorld - border;
      cfg.bmin[1] = bmin[1];
      cfg.bmin[2] = bmin[2] + tz * tileWorld - border;
      cfg.bmax[0] = bmin[0] + (tx + 1) * tileWorld + border;
      cfg.bmax[1] = bmax[1];
      cfg.bmax[2] = bmin[2] + (tz + 1) * tileWorld + border;

      tileTris.clear();
      for (int t = 0; t < triCount; ++t) {
        const float* b = &triBounds[t * 4];
        // Compared with the widened box, so a triangle near a seam goes into the tiles on both
        // sides of it.
        if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] || b[3] < cfg.bmin[2])
          continue;
        tileTris.insert(tileTris.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
      }
      const int nt = static_cast<int>(tileTris.size() / 3);
      if (nt == 0) continue;

      Heightfield solid(rcAllocHeightfield());
      if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch)) {
        error = "out of memory for the voxel field";
        return false;
      }
      // Marking only sets triangles within the slope limit, so the rest must start at 0, the null
      // area. Steep ones are still voxelised and stand as obstacles.
      areas.assign(nt, 0);
      rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vertCount,
                              tileTris.data(), nt, areas.data());
      if (!rcRasterizeTriangles(&ctx, verts.data(), vertCount, tileTris.data(), areas.data(), nt,
                                *solid, cfg.walkableClimb)) {
        error = "could not voxelise the triangles";
        return false;
      }
      // This filter gives back spans within climbing height of walkable ground, such as kerbs and
      // steps. The next two only take away, and run after it so that the spans given back are
      // tested for ledges and headroom as well.
      rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
      rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
      rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

      CompactHeightfield chf(rcAllocCompactHeightfield());
      if (!chf ||
          !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "could not compact the voxel field";
        return false;
      }
      solid.reset();
      if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        error = "could not carve the agent radius";
        return false;
      }
      // The ground under a box is inside it; its roof stays walkable.
      for (const SolidFootprint& s : solids) {
        if (s.hull.size() < 9 || s.maxX < cfg.bmin[0] || s.minX > cfg.bmax[0] ||
            s.maxZ < cfg.bmin[2] || s.minZ > cfg.bmax[2])
          continue;
        // Both limits sit two cells low. With cells 0.2 high, a box from 0 to 1 clears -0.4 to
        // 0.6: the floor at 0 goes and the roof at 1 stays. Coming after the erosion, this does
        // not widen the cleared area by the agent's radius.
        rcMarkConvexPolyArea(&ctx, s.hull.data(), static_cast<int>(s.hull.size() / 3),
                             s.minY - 2 * cfg.ch, s.maxY - 2 * cfg.ch, RC_NULL_AREA, *chf);
      }
      // The regions are grown from the distance field, so it has to be built first.
      if (!rcBuildDistanceField(&ctx, *chf) ||
          !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not split the walkable area into regions";
        return false;
      }
      ContourSet cset(rcAllocContourSet());
      if (!cset ||
          !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "could not trace the region outlines";
        return false;
      }
      if (cset->nconts == 0) continue;
      PolyMesh pmesh(rcAllocPolyMesh());
      if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "could not make polygons from the outlines";
        return false;
      }
      PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
      if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *dmesh)) {
        error = "could not sample the surface heights";
        return false;
      }
      if (pmesh->npolys == 0) continue;
      // Polygons name their vertices with 16-bit indices, and 0xffff is kept to mean no vertex.
      if (pmesh->nverts >= 0xffff) {
        error = "too many vertices in one tile";
        return false;
      }
      for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

      dtNavMeshCreateParams params{};
      params.verts = pmesh->verts;
      params.vertCount = pmesh->nverts;
      params.polys = pmesh->polys;
      params.polyAreas = pmesh->areas;
      params.polyFlags = pmesh->flags;
      params.polyCount = pmesh->npolys;
      params.nvp = pmesh->nvp;
      params.detailMeshes = dmesh->meshes;
      params.detailVerts = dmesh->verts;
      params.detailVertsCount = dmesh->nverts;
      params.detailTris = dmesh->tris;
      params.detailTriCount = dmesh->ntris;
      // These three are in world units, unlike the cell counts in cfg.
      params.walkableHeight = settings.agentHeight;
      params.walkableRadius = settings.agentRadius;
      params.walkableClimb = settings.agentMaxClimb;
      params.tileX = tx;
      params.tileY = tz;
      // rcBuildContours has already taken the border off these bounds, so neighbouring tiles meet
      // at their edges.
      rcVcopy(params.bmin, pmesh->bmin);
      rcVcopy(params.bmax, pmesh->bmax);
      params.cs = cfg.cs;
      params.ch = cfg.ch;
      params.buildBvTree = true;
      unsigned char* data = nullptr;
      int size = 0;
      if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "Detour refused the tile data";
        return false;
      }
      // Detour allocated the buffer, so the bytes are copied out and the buffer goes back through
      // dtFree.
      out.tiles.push_back({tx, tz, std::vector<unsigned char>(data, data + size)});
      dtFree(data);
      maxPolys = std::max(maxPolys, pmesh->npolys);
    }
  }
  if (out.tiles.empty()) {
    error = "no surface is wide and flat enough for an agent";
    return false;
  }
  // The fullest tile decides. With 14 bits spent on tiles, 8 remain, so a tile may hold up to 256
  // polygons.
  if (tileBits + Log2(NextPow2(maxPolys)) > kReferenceBits) {
    error = "too many polygons in one tile";
    return false;
  }
  // The origin is the corner without a border, where tile 0, 0 begins; the tile boxes above are
  // measured from it.
  rcVcopy(out.origin, bmin);
  out.tileWidth = out.tileHeight = tileWorld;
  out.maxTiles = NextPow2(tilesX * tilesZ);
  out.maxPolys = NextPow2(maxPolys);
  return true;
}

}  // namespace engine
