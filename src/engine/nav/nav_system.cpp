/*
 * Turns a walkable floor into a Detour mesh, answers nearest-point and path queries on it, and
 * steps the agents. Build cuts the floor into polygons, converts them to Detour's grid format,
 * groups them into islands and swaps in the finished Mesh. The queries read that Mesh and give an
 * empty result without one; FindPath snaps both ends to the floor and uses the islands to choose a
 * goal it can reach before it searches. Step runs from a frame hook held from constructor to
 * destructor, and version_ moves whenever the mesh is replaced or dropped.
 */
#include "engine/nav/nav_system.hpp"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/engine.hpp"
#include "engine/nav/nav_agent.hpp"

namespace engine {

namespace {

// Marks an unused corner slot and an edge with no neighbour in Detour's polygon array, so no real
// corner may have this index.
constexpr unsigned short kNoIndex = 0xffff;
constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxSearchNodes = 2048;
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxCorners = 128;

}  // namespace

// Detour's mesh and query. Detour works in (x, height, z): the game's (x, y) is Detour's (x, 0, y).
struct NavSystem::Mesh {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    float floorMin[3] = {0, 0, 0};  // the floor's bounds, Detour axes
    float floorMax[3] = {0, 0, 0};
    int polygons = 0;
    dtPolyRef firstRef = 0;  // the single tile's polygon i is firstRef | i
    // Per polygon, the lowest polygon index it is connected to: equal values walk to each other.
    std::vector<int> island;

    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    // The query points into the mesh, so it goes first. Both calls accept null, which lets a
    // half-built Mesh clean up when Build throws.
    ~Mesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // The nearest polygon and point to `p`, however far off the floor it is: the search box
    // reaches the floor's far corners.
    bool NearestAnywhere(Vec2 p, dtPolyRef& ref, float* out) const {
        // The half extent on each axis is the distance to the farther floor bound plus 1. With a
        // floor from 0 to 10 and p.x = 25 it is max(25, 15) + 1 = 26, so the box spans -1 to 51.
        const float half[3] = {
            std::max(std::abs(p.x - floorMin[0]), std::abs(p.x - floorMax[0])) + 1, 1,
            std::max(std::abs(p.y - floorMin[2]), std::abs(p.y - floorMax[2])) + 1};
        return Nearest(p, half, ref, out);
    }

    // The nearest polygon and point to `p` within `half` extents.
    bool Nearest(Vec2 p, const float* half, dtPolyRef& ref, float* out) const {
        const float center[3] = {p.x, 0, p.y};
        ref = 0;
        // Detour also reports success when the box holds no polygon and leaves the reference at 0,
        // so both are tested.
        return dtStatusSucceed(query->findNearestPoly(center, half, &filter, &ref, out)) &&
               ref != 0;
    }
};

NavSystem::NavSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(FramePhase::BeginFrame, HookOrder::Navigation, [this] { Step(); });
}

NavSystem::~NavSystem() {
    engine_.RemoveFrameHook(hook_);
}

// Works in locals and assigns mesh_ and version_ last, so that a throw at any step leaves the
// previous mesh in use.
void NavSystem::Build(const NavFloor& floor) {
    const FloorMesh cut = BuildFloorMesh(floor);
    if (cut.polygons.empty()) {
        throw std::runtime_error("the walkable floor is empty");
    }
    // Corner indices are stored as unsigned short and 0xffff is taken by kNoIndex, so 65534
    // corners is the most that passes.
    if (cut.vertices.size() >= kNoIndex) {
        throw std::runtime_error("the walkable floor has too many corners");
    }

    float bmin[3] = {std::numeric_limits<float>::max(), 0, std::numeric_limits<float>::max()};
    float bmax[3] = {std::numeric_limits<float>::lowest(), 1, std::numeric_limits<float>::lowest()};
    for (Vec2 v : cut.vertices) {
        bmin[0] = std::min(bmin[0], v.x);
        bmin[2] = std::min(bmin[2], v.y);
        bmax[0] = std::max(bmax[0], v.x);
        bmax[2] = std::max(bmax[2], v.y);
    }
    // Detour stores corners on a 16-bit grid: the finest cell that still spans the floor.
    const float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
    // An extent of 600 gives a cell of 0.01 and grid values up to 60000, which fit 16 bits. Below
    // about 58.6 units the 1/1024 minimum takes over, which also keeps the cell above zero.
    const float cell = std::max(extent / 60000.0f, 1.0f / 1024.0f);

    std::vector<unsigned short> verts;
    verts.reserve(cut.vertices.size() * 3);
    for (Vec2 v : cut.vertices) {
        verts.push_back(static_cast<unsigned short>(std::lround((v.x - bmin[0]) / cell)));
        verts.push_back(0);
        verts.push_back(static_cast<unsigned short>(std::lround((v.y - bmin[2]) / cell)));
    }

    // Detour wants Recast's winding (clockwise in x, y): each polygon's corners reversed, then
    // for each edge the polygon across it.
    const int nvp = kMaxNavPolygonVertices;
    const size_t count = cut.polygons.size();
    // Each polygon takes 2 * nvp slots: its corners first, then the neighbour across each edge.
    // Slots left at kNoIndex are unused corners or border edges.
    std::vector<unsigned short> polys(count * 2 * nvp, kNoIndex);
    std::map<std::pair<int, int>, int> edgeOwner;
    for (size_t p = 0; p < count; ++p) {
        const auto& poly = cut.polygons[p];
        const size_t n = poly.size();
        for (size_t k = 0; k < n; ++k) {
            polys[p * 2 * nvp + k] = static_cast<unsigned short>(poly[n - 1 - k]);
        }
        // Records which polygon owns each directed edge of the reversed ring. With n = 4, k = 0 is
        // the edge poly[3] to poly[2], and k = 3 wraps round from poly[0] to poly[3].
        for (size_t k = 0; k < n; ++k) {
            const int a = poly[n - 1 - k];
            const int b = poly[(2 * n - 2 - k) % n];
            edgeOwner[{a, b}] = static_cast<int>(p);
        }
    }
    for (size_t p = 0; p < count; ++p) {
        const size_t n = cut.polygons[p].size();
        for (size_t k = 0; k < n; ++k) {
            const int a = polys[p * 2 * nvp + k];
            const int b = polys[p * 2 * nvp + (k + 1) % n];
            // Polygons of the same winding run a shared edge in opposite directions, so the
            // neighbour is the owner of {b, a}. Matching goes by corner index, not by position.
            auto it = edgeOwner.find({b, a});
            if (it != edgeOwner.end()) {
                polys[p * 2 * nvp + nvp + k] = static_cast<unsigned short>(it->second);
            }
        }
    }
    // Which polygons reach which, so that the closest reachable point to an unreachable goal can
    // be found among all of them rather than only those the search happened to visit.
    std::vector<int> island(count);
    for (size_t p = 0; p < count; ++p) {
        island[p] = static_cast<int>(p);
    }
    // Finds the representative of a polygon's group, pointing each visited entry at its
    // grandparent so that later lookups are shorter.
    auto root = [&](int p) {
        while (island[p] != p) {
            p = island[p] = island[island[p]];
        }
        return p;
    };
    for (size_t p = 0; p < count; ++p) {
        for (int k = 0; k < nvp; ++k) {
            const unsigned short across = polys[p * 2 * nvp + nvp + k];
            if (across != kNoIndex) {
                const int a = root(static_cast<int>(p)), b = root(across);
                // The lower root becomes the parent, so a group's root is its lowest index. If 0
                // and 1 both touch 2, first island[2] becomes 0, then island[1] becomes 0.
                island[std::max(a, b)] = std::min(a, b);
            }
        }
    }
    // Flattens the groups so that FindPath can compare island values directly, without following
    // parents.
    for (size_t p = 0; p < count; ++p) {
        island[p] = root(static_cast<int>(p));
    }

    std::vector<unsigned short> flags(count, kWalkableFlag);
    std::vector<unsigned char> areas(count, 0);

    dtNavMeshCreateParams params;
    // Fields not set below must be zero: Detour reads them as no detail mesh and no off-mesh
    // links.
    std::memset(&params, 0, sizeof(params));
    params.verts = verts.data();
    params.vertCount = static_cast<int>(cut.vertices.size());
    params.polys = polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = static_cast<int>(count);
    params.nvp = nvp;
    params.walkableHeight = 1;
    params.walkableRadius = 0;
    params.walkableClimb = 1;
    std::copy(bmin, bmin + 3, params.bmin);
    std::copy(bmax, bmax + 3, params.bmax);
    params.cs = cell;
    params.ch = 1;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        throw std::runtime_error("the navigation mesh could not be made from the floor");
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns and frees the data once init succeeds. On failure it is
    // still ours, hence the dtFree.
    if (!mesh->mesh || dtStatusFailed(mesh->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        throw std::runtime_error("the navigation mesh could not be loaded");
    }
    mesh->query = dtAllocNavMeshQuery();
    if (!mesh->query || dtStatusFailed(mesh->query->init(mesh->mesh, kMaxSearchNodes))) {
        throw std::runtime_error("the navigation query could not be set up");
    }
    // The filter passes only polygons that share a flag with it, so this must match the value put
    // in flags above.
    mesh->filter.setIncludeFlags(kWalkableFlag);
    mesh->filter.setExcludeFlags(0);
    std::copy(bmin, bmin + 3, mesh->floorMin);
    std::copy(bmax, bmax + 3, mesh->floorMax);
    mesh->polygons = static_cast<int>(count);
    // The public getTile that takes an index is the const one, hence the const pointer.
    const dtNavMesh* built = mesh->mesh;
    mesh->firstRef = built->getPolyRefBase(built->getTile(0));
    mesh->island = std::move(island);
    mesh_ = std::move(mesh);
    ++version_;
}

void NavSystem::Clear() {
    mesh_.reset();
    ++version_;
}

int NavSystem::polygonCount() const {
    return mesh_ ? mesh_->polygons : 0;
}

std::optional<Vec2> NavSystem::NearestWalkablePoint(Vec2 point, float radius) const {
    // Written as a negated comparison so that a NaN radius is refused along with a negative one.
    if (!mesh_ || !(radius >= 0)) {
        return std::nullopt;
    }
    const float half[3] = {radius, 1, radius};
    dtPolyRef ref = 0;
    float nearest[3];
    if (!mesh_->Nearest(point, half, ref, nearest)) {
        return std::nullopt;
    }
    const Vec2 found{nearest[0], nearest[2]};
    // The search box is square, so its corners reach past the radius: with radius 5, a point
    // offset by (4, 4) is in the box but about 5.66 away.
    if ((found - point).Length() > radius) {
        return std::nullopt;
    }
    return found;
}

std::optional<Vec2> NavSystem::ClosestWalkablePoint(Vec2 point) const {
    if (!mesh_) {
        return std::nullopt;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    if (!mesh_->NearestAnywhere(point, ref, nearest)) {
        return std::nullopt;
    }
    return Vec2{nearest[0], nearest[2]};
}

NavPath NavSystem::FindPath(Vec2 from, Vec2 to) const {
    NavPath path;
    if (!mesh_) {
        return path;
    }
    // Both ends are first placed on the floor, however far off it they are.
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (!mesh_->NearestAnywhere(from, startRef, start) ||
        !mesh_->NearestAnywhere(to, endRef, end)) {
        return path;
    }
    const dtNavMesh& nav = *mesh_->mesh;
    // decodePolyIdPoly takes the polygon's index out of the reference, which is also its index in
    // island.
    const int startIsland = mesh_->island[nav.decodePolyIdPoly(startRef)];
    if (mesh_->island[nav.decodePolyIdPoly(endRef)] != startIsland) {
        // Out of reach: aim for the point nearest the goal over every polygon that can be reached.
        path.partial = true;
        // Measured from the requested point rather than the snapped one, so the walk ends as near
        // as it can to what was asked for.
        const float goal[3] = {to.x, 0, to.y};
        float best = std::numeric_limits<float>::max();
        for (int i = 0; i < mesh_->polygons; ++i) {
            if (mesh_->island[i] != startIsland) {
                continue;
            }
            const dtPolyRef ref = mesh_->firstRef | static_cast<dtPolyRef>(i);
            float closest[3];
            if (dtStatusFailed(mesh_->query->closestPointOnPoly(ref, goal, closest, nullptr))) {
                continue;
            }
            const float dx = closest[0] - goal[0], dz = closest[2] - goal[2];
            if (dx * dx + dz * dz < best) {
                best = dx * dx + dz * dz;
                endRef = ref;
                std::copy(closest, closest + 3, end);
            }
        }
    }
    dtPolyRef corridor[kMaxPathPolygons];
    int corridorCount = 0;
    // The corridor is the chain of polygons from start to goal. When nodes or array space run out,
    // Detour still reports success with a shorter chain, which is why its last polygon is compared
    // with endRef below.
    const dtStatus status = mesh_->query->findPath(startRef, endRef, start, end, &mesh_->filter,
                                                   corridor, &corridorCount, kMaxPathPolygons);
    if (dtStatusFailed(status) || corridorCount == 0) {
        // A failed search gives a walk of one corner, the start, so the caller still gets a
        // position on the floor.
        path.corners.push_back({start[0], start[2]});
        path.partial = true;
        return path;
    }
    float target[3] = {end[0], end[1], end[2]};
    if (corridor[corridorCount - 1] != endRef) {
        // The search ran out of room: walk to the point of the last polygon reached that is
        // nearest the goal.
        path.partial = true;
        mesh_->query->closestPointOnPoly(corridor[corridorCount - 1], end, target, nullptr);
    }
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    // Pulls the walk tight through the corridor, leaving points only where it turns. The flags and
    // polygon references are not needed, hence the nulls.
    mesh_->query->findStraightPath(start, target, corridor, corridorCount, corners, nullptr,
                                   nullptr, &cornerCount, kMaxCorners);
    path.corners.reserve(static_cast<size_t>(cornerCount) + 1);
    path.corners.push_back({start[0], start[2]});
    for (int i = 0; i < cornerCount; ++i) {
        const Vec2 c{corners[i * 3], corners[i * 3 + 2]};
        // Detour's list begins with the start, which is already in the path. Dropping repeats
        // avoids zero-length legs, and a walk to its own start keeps a single corner.
        if (!(c == path.corners.back())) {
            path.corners.push_back(c);
        }
    }
    return path;
}

void NavSystem::AddAgent(NavAgent& agent) {
    agents_.push_back(Ref<NavAgent>(agent));
}

void NavSystem::Step() {
    // Done before the time check, so that dead agents leave the list even while game time is
    // frozen.
    std::erase_if(agents_, [](const Ref<NavAgent>& a) { return !a; });
    const Micros delta = engine_.time().gameDeltaMicros();
    if (delta <= 0) {
        return;
    }
    const double seconds = static_cast<double>(delta) / static_cast<double>(kMicrosPerSecond);
    for (const Ref<NavAgent>& ref : agents_) {
        NavAgent* agent = ref.get();
        // Tested again because the Advance calls of earlier agents have run since the list was
        // pruned.
        if (agent && agent->isActiveAndEnabled()) {
            agent->Advance(*this, seconds);
        }
    }
}

}  // namespace engine
