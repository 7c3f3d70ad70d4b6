#include "platform/ai/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace wc {
namespace {

constexpr int kMaxPolys = 2048;     // polygons one route may cross
constexpr int kMaxCorners = 512;
constexpr int kMaxSearchNodes = 65535;  // a route across the whole city must not run out of search nodes

// Recast's working buffers, freed whichever way the build ends.
struct RecastBuffers {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastBuffers() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

struct NavMeshDeleter { void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); } };
struct QueryDeleter { void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); } };

bool Fail(const char* step) {
    Log::Error(std::string("NavMesh: falha ao construir: ") + step);
    return false;
}

} // namespace

struct NavMesh::Impl {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    int polygons = 0;

    dtPolyRef Nearest(Vec3 p, float snap, Vec3& onMesh) const {
        const float centre[3] = {p.x, p.y, p.z};
        const float extents[3] = {snap, std::max(4.0f, snap * 0.5f), snap};
        dtPolyRef ref = 0;
        float nearest[3] = {p.x, p.y, p.z};
        if (dtStatusFailed(query->findNearestPoly(centre, extents, &filter, &ref, nearest)) || !ref) return 0;
        onMesh = Vec3{nearest[0], nearest[1], nearest[2]};
        return ref;
    }
};

NavMesh::NavMesh(Scene&) : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::ready() const { return impl_->query != nullptr; }
int NavMesh::polygonCount() const { return impl_->polygons; }

bool NavMesh::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const NavMeshSettings& s) {
    impl_->mesh.reset();
    impl_->query.reset();
    impl_->polygons = 0;
    if (vertices.empty() || indices.size() < 3) return Fail("geometria vazia");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Short polygon edges: Detour's search costs polygon to polygon, and long polygons lead it round the block.
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 16;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Roads are flat or evenly sloped: sparse height samples are close enough.
    cfg.detailSampleDist = cfg.cs * 16;
    cfg.detailSampleMaxError = cfg.ch * 4;
    const float* flat = &vertices[0].x;
    const int nverts = static_cast<int>(vertices.size());
    const int ntris = static_cast<int>(indices.size() / 3);
    rcCalcBounds(flat, nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastBuffers b;
    b.solid = rcAllocHeightfield();
    if (!b.solid || !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("campo de alturas");
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, flat, nverts, indices.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, flat, nverts, indices.data(), areas.data(), ntris, *b.solid, cfg.walkableClimb))
        return Fail("rasterização");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    // No ledge filter: the input is only what may be driven on, so its edges are eroded anyway.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

    b.chf = rcAllocCompactHeightfield();
    if (!b.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf))
        return Fail("campo compacto");
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf)) return Fail("erosão");
    // Watershed regions: compact pieces whose shared edges are short, so that Detour's search, which
    // costs a route from edge middle to edge middle, finds the shortest way rather than one round the block.
    if (!rcBuildDistanceField(&ctx, *b.chf)) return Fail("campo de distâncias");
    if (!rcBuildRegions(&ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("regiões");
    b.contours = rcAllocContourSet();
    if (!b.contours || !rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours))
        return Fail("contornos");
    b.poly = rcAllocPolyMesh();
    if (!b.poly || !rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.poly)) return Fail("polígonos");
    b.detail = rcAllocPolyMeshDetail();
    if (!b.detail || !rcBuildPolyMeshDetail(&ctx, *b.poly, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.detail))
        return Fail("detalhe");
    if (b.poly->npolys == 0) return Fail("malha sem polígonos");
    for (int i = 0; i < b.poly->npolys; ++i) b.poly->flags[i] = 1;

    dtNavMeshCreateParams params{};
    params.verts = b.poly->verts;
    params.vertCount = b.poly->nverts;
    params.polys = b.poly->polys;
    params.polyAreas = b.poly->areas;
    params.polyFlags = b.poly->flags;
    params.polyCount = b.poly->npolys;
    params.nvp = b.poly->nvp;
    params.detailMeshes = b.detail->meshes;
    params.detailVerts = b.detail->verts;
    params.detailVertsCount = b.detail->nverts;
    params.detailTris = b.detail->tris;
    params.detailTriCount = b.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    std::copy(b.poly->bmin, b.poly->bmin + 3, params.bmin);
    std::copy(b.poly->bmax, b.poly->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("dados de navegação");

    impl_->mesh.reset(dtAllocNavMesh());
    if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        impl_->mesh.reset();
        return Fail("malha de navegação");
    }
    impl_->query.reset(dtAllocNavMeshQuery());
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh.get(), kMaxSearchNodes))) {
        impl_->query.reset();
        impl_->mesh.reset();
        return Fail("consulta");
    }
    impl_->polygons = b.poly->npolys;
    return true;
}

bool NavMesh::NearestPoint(Vec3 p, Vec3& out, float snap) const {
    if (!ready()) return false;
    return impl_->Nearest(p, snap, out) != 0;
}

bool NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, float snap) const {
    corners.clear();
    if (!ready()) return false;
    Vec3 start, end;
    const dtPolyRef startRef = impl_->Nearest(from, snap, start);
    const dtPolyRef endRef = impl_->Nearest(to, snap, end);
    if (!startRef || !endRef) return false;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    const float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    if (dtStatusFailed(impl_->query->findPath(startRef, endRef, s, e, &impl_->filter, polys, &polyCount, kMaxPolys)) ||
        polyCount == 0)
        return false;
    float endOnPath[3] = {e[0], e[1], e[2]};
    // A partial path (the destination is on an island of its own) ends at the closest reachable point.
    if (polys[polyCount - 1] != endRef) {
        bool overPoly = false;
        impl_->query->closestPointOnPoly(polys[polyCount - 1], e, endOnPath, &overPoly);
    }
    float straight[kMaxCorners * 3];
    int count = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(s, endOnPath, polys, polyCount, straight, nullptr, nullptr, &count,
                                                      kMaxCorners)))
        return false;
    corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) corners.push_back(Vec3{straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return count > 0;
}

} // namespace wc
