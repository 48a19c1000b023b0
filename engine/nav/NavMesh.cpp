/*
 * Gives the current scene a Detour navigation mesh, answers position, path and ray queries on it,
 * and moves agents over it with a DetourCrowd. Build tries the shipped file, then the cache, then
 * a fresh build; Adopt turns the resulting tile data into the live mesh and query, and ResetCrowd
 * puts the registered agents on it. Queries and AfterUpdate call EnsureBuilt, so the mesh is made
 * on first use. The scene's serial number ties a mesh to its scene: BeginFrame unloads it when the
 * serial changes. AfterUpdate then carries object positions into the crowd, steps it, and writes
 * the results back.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/nav/CrowdAgentParams.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"

namespace engine {

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "polygon references are kept as 32 bits");

namespace {

// Size of the node pool for one path search. A search that runs out of nodes returns the best path
// it has so far, which FindPath reports as not complete.
constexpr int kQueryNodes = 4096;
// Place doubles this whenever the crowd is full: 128, 256, 512 and so on.
constexpr int kFirstCrowdCapacity = 128;
// How far from the mesh an agent or a destination may be and still be put on it.
constexpr float kReach = 2;
// A destination that moved less than this from the last searched one moves the end of the
// path instead of searching again.
constexpr float kReplanDistance = 1.5f;
// Moves of the object shorter than this are walked along the surface; longer ones jump.
constexpr float kFollowReach = 2;

// A default Detour filter accepts polygons that have at least one flag set and weighs all areas
// alike. The queries and the agents' corridors here share it, so they agree on what is walkable.
const dtQueryFilter& Filter() {
  static const dtQueryFilter filter;
  return filter;
}

std::string Describe(const Vec3& p) {
  char text[64];
  std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

// Leaves out height, so a difference in y alone counts as no distance.
float FlatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}
Vec3 ToVec3(const float* p) {
  return {p[0], p[1], p[2]};
}
bool IsPending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Cache file names come from scene names: keep them plain.
std::string FileName(const std::string& name) {
  // A scene path of "levels/Level 1.json" reaches this as "Level 1" and becomes "Level_1".
  std::string out;
  for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
  return out.empty() ? "navmesh" : out;
}

}  // namespace

void NavMesh::Deleter::operator()(dtNavMesh* p) const {
  dtFreeNavMesh(p);
}
void NavMesh::Deleter::operator()(dtNavMeshQuery* p) const {
  dtFreeNavMeshQuery(p);
}
void NavMesh::Deleter::operator()(dtCrowd* p) const {
  dtFreeCrowd(p);
}

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() {
  // Agents may outlive the mesh, so their link back to it is cut here.
  for (NavMeshAgent* a : agents_) {
    a->navMesh_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

// ---- Building ----

bool NavMesh::BuildFromScene() {
  const Scene& scene = Engine::Current().scene();
  const std::string file = scene.sourcePath.empty() ? "the scene" : scene.sourcePath;
  settings = NavMeshSettings::FromSceneSettings(scene.settings, file);
  std::string name = std::filesystem::path(scene.sourcePath).stem().string();
  return Build(NavGeometry::FromScene(scene), name.empty() ? "scene" : name);
}

bool NavMesh::Build(const NavGeometry& geometry, const std::string& cacheName) {
  Unload();
  // Unload has just zeroed this. Setting it before the work starts marks the scene as handled,
  // whatever the outcome.
  if (Engine::HasCurrent()) builtFor_ = Engine::Current().scene().serial();
  // Derived from the geometry and the settings; a stored mesh whose key differs is stale and is
  // not used.
  const uint64_t key = NavMeshBuilder::Key(geometry, settings);
  // Made from the source geometry even when the mesh comes from a file, because OnGround needs the
  // real surface and the mesh data does not hold it.
  surface_.Build(geometry, settings.agentMaxSlope);
  const std::string file = "/" + FileName(cacheName) + ".navmesh";
  const std::string bakedFolder = BakedFolder();
  const std::string cacheFolder = CacheFolder();
  const std::string baked = bakedFolder.empty() ? "" : bakedFolder + file;
  const std::string path = cacheFolder.empty() ? "" : cacheFolder + file;

  std::string why;
  // A shipped mesh that does not fit its level is a fault of the build that shipped it: said
  // once the level's mesh is found elsewhere.
  std::string bakedFault;
  if (!baked.empty()) {
    const NavMeshCache::Result r = Load(baked, key, why);
    if (r == NavMeshCache::Result::Loaded) {
      source_ = NavMeshSource::Baked;
      Log::Info("Navigation mesh loaded from the shipped " + baked);
      ResetCrowd(kFirstCrowdCapacity);
      return true;
    }
    if (r == NavMeshCache::Result::Stale)
      bakedFault =
          "Shipped navigation mesh " + baked + " was baked from other geometry or settings";
    if (r == NavMeshCache::Result::Corrupt)
      bakedFault = "Shipped navigation mesh " + baked + " is unreadable (" + why + ")";
  }

  // A stale cache is passed over without a message, since it is normal after a level was edited;
  // the save further down writes to the same path.
  if (!path.empty()) {
    const NavMeshCache::Result r = Load(path, key, why);
    if (r == NavMeshCache::Result::Loaded) {
      if (!bakedFault.empty()) Log::Warning(bakedFault + "; loaded the cache " + path);
      source_ = NavMeshSource::Cache;
      ++cacheLoadCount_;
      Log::Info("Navigation mesh loaded from the cache " + path);
      ResetCrowd(kFirstCrowdCapacity);
      return true;
    }
    if (r == NavMeshCache::Result::Corrupt)
      Log::Warning("Navigation cache " + path + " is unreadable (" + why + "); rebuilding it");
  }
  if (!bakedFault.empty()) Log::Warning(bakedFault + "; building it again");

  NavMeshData built;
  if (!NavMeshBuilder::Build(geometry, settings, built, why) || !Adopt(built, why)) {
    // Clears the surface and whatever else is left. As that also resets builtFor_, it is set
    // again, so that EnsureBuilt does not repeat the failing build on each call.
    Unload();
    if (Engine::HasCurrent()) builtFor_ = Engine::Current().scene().serial();
    Log::Error("Navigation mesh not built: " + why);
    return false;
  }
  source_ = NavMeshSource::Built;
  ++buildCount_;
  Log::Info("Navigation mesh built: " + std::to_string(built.tiles.size()) + " tiles, " +
            std::to_string(polygonCount()) + " polygons");
  // The mesh is already in use at this point, so a failed save costs a rebuild next time and is a
  // warning, not an error.
  if (!path.empty() && !NavMeshCache::Save(path, key, built, why))
    Log::Warning("Navigation mesh not cached: " + why);
  ResetCrowd(kFirstCrowdCapacity);
  return true;
}

// A file that reads well but that Detour refuses counts as corrupt too, which lets Build go on to
// its next source.
NavMeshCache::Result NavMesh::Load(const std::string& path, uint64_t key, std::string& why) {
  NavMeshData data;
  NavMeshCache::Result r = NavMeshCache::Load(path, key, data, why);
  if (r == NavMeshCache::Result::Loaded && !Adopt(data, why)) r = NavMeshCache::Result::Corrupt;
  return r;
}

// Works on local pointers and hands them to the members at the very end, so a failure halfway
// leaves the members untouched and frees the partial mesh.
bool NavMesh::Adopt(const NavMeshData& data, std::string& why) {
  std::unique_ptr<dtNavMesh, Deleter> mesh(dtAllocNavMesh());
  dtNavMeshParams params{};
  dtVcopy(params.orig, data.origin);
  params.tileWidth = data.tileWidth;
  params.tileHeight = data.tileHeight;
  params.maxTiles = data.maxTiles;
  params.maxPolys = data.maxPolys;
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    why = "bad tile grid";
    return false;
  }
  for (const NavTileData& tile : data.tiles) {
    // addTile reads a header from the start of the data, so anything shorter must be turned away
    // first.
    if (tile.bytes.size() < sizeof(dtMeshHeader)) {
      why = "tile " + std::to_string(tile.x) + "," + std::to_string(tile.y) + " is too short";
      return false;
    }
    // With DT_TILE_FREE_DATA the mesh takes ownership and releases the block with dtFree, so the
    // bytes are copied into memory from dtAlloc rather than passed from the vector.
    auto* copy = static_cast<unsigned char*>(dtAlloc(tile.bytes.size(), DT_ALLOC_PERM));
    std::memcpy(copy, tile.bytes.data(), tile.bytes.size());
    if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(tile.bytes.size()), DT_TILE_FREE_DATA,
                                     0, nullptr))) {
      // A refused tile still belongs to the caller.
      dtFree(copy);
      why = "Detour refused tile " + std::to_string(tile.x) + "," + std::to_string(tile.y);
      return false;
    }
  }
  std::unique_ptr<dtNavMeshQuery, Deleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
    why = "out of memory for path searches";
    return false;
  }
  navMesh_ = std::move(mesh);
  query_ = std::move(query);
  return true;
}

// Agents stay registered and are placed again by the next crowd. The crowd and the query hold
// plain pointers to the mesh, so they go before it.
void NavMesh::Unload() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    // NaN differs from every value, itself included, so the next MoveObject is certain to look up
    // the ground again. lastTarget_ below uses the same trick to force a new target lookup.
    a->groundedFrom_ = Vec3(NAN);
  }
  crowd_.reset();
  crowdCapacity_ = 0;
  query_.reset();
  navMesh_.reset();
  surface_.Clear();
  lastTarget_ = Vec3(NAN);
  builtFor_ = 0;
  source_ = NavMeshSource::None;
}

// Builds at most once per scene, so it is cheap to call before each query. A build that returned
// false has set builtFor_, and the first test answers for it; failedFor_ covers a LoadError thrown
// before Build was reached.
bool NavMesh::EnsureBuilt() {
  const uint64_t scene = Engine::Current().scene().serial();
  if (builtFor_ == scene) return isBuilt();
  if (failedFor_ == scene) return false;
  try {
    if (BuildFromScene()) return true;
  } catch (const LoadError& e) {
    Log::Error(std::string("Navigation mesh not built: ") + e.what());
  }
  failedFor_ = scene;
  return false;
}

std::string NavMesh::CacheFolder() const {
  if (!cacheDirectory.empty()) return cacheDirectory;
  if (Engine::HasCurrent() && !Engine::Current().saveDirectory.empty())
    return Engine::Current().saveDirectory + "/navcache";
  return "";
}

std::string NavMesh::BakedFolder() const {
  if (!bakedDirectory.empty()) return bakedDirectory;
  if (!Engine::HasCurrent() || Engine::Current().assetsDirectory.empty()) return "";
  const std::string& assets = Engine::Current().assetsDirectory;
#ifdef LR_BAKED_NAV_DIR
  // Builds with other compiler options bake meshes that do not fit one another: each bakes
  // the source tree's levels into its own folder.
  std::error_code notThere;
  // Given an error code, equivalent returns false for a folder that does not exist instead of
  // throwing, and the usual folder is used.
  if (std::filesystem::equivalent(assets, LR_SOURCE_ASSETS_DIR, notThere)) return LR_BAKED_NAV_DIR;
#endif
  return assets + "/nav";
}

// Corrects the height of a mesh point to the real surface, since the mesh follows the ground only
// roughly. The search window reaches further down than up: with a cell height of 0.1 and p.y of 2
// it spans 1.65 to 2.1. If no surface lies in it, the height stays as given.
Vec3 NavMesh::OnGround(const Vec3& p) const {
  const float ch = settings.cellHeight;
  std::optional<float> y = surface_.HeightAt(p.x, p.z, p.y - 3 * ch - 0.05f, p.y + ch);
  return {p.x, y ? *y : p.y, p.z};
}

int NavMesh::polygonCount() const {
  if (!navMesh_) return 0;
  const dtNavMesh& mesh = *navMesh_;
  int count = 0;
  // getMaxTiles counts slots, not tiles; an empty slot has no header.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header)
      count += tile->header->polyCount;
  return count;
}

// ---- Queries ----

std::optional<Vec3> NavMesh::SamplePosition(const Vec3& point, float maxDistance) {
  if (!EnsureBuilt() || maxDistance < 0) return std::nullopt;
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(&point.x, extents, &Filter(), &ref, nearest);
  if (!ref) return std::nullopt;
  const Vec3 found = OnGround(ToVec3(nearest));
  // The search covers a box, whose corners lie farther off than its half-width: with a maxDistance
  // of 1, up to about 1.73. This trims it to a sphere, measured to the grounded point that is
  // returned.
  if (Distance(found, point) > maxDistance) return std::nullopt;
  return found;
}

// Returns an empty path when there is no mesh or when either end is too far from it. If the goal
// cannot be reached, the path leads to the nearest place the search found, and complete is false.
NavPath NavMesh::FindPath(const Vec3& from, const Vec3& to) {
  NavPath path;
  if (!EnsureBuilt()) return path;
  const float extents[3] = {kReach, settings.agentHeight, kReach};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  query_->findNearestPoly(&from.x, extents, &Filter(), &startRef, start);
  query_->findNearestPoly(&to.x, extents, &Filter(), &endRef, end);
  if (!startRef || !endRef) return path;

  constexpr int kMaxPolys = 2048;
  dtPolyRef polys[kMaxPolys];
  int polyCount = 0;
  dtStatus status =
      query_->findPath(startRef, endRef, start, end, &Filter(), polys, &polyCount, kMaxPolys);
  if (dtStatusFailed(status) || polyCount == 0) return path;
  path.complete = polys[polyCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  // The search stopped short of the goal. The end is pulled onto the last polygon reached, so that
  // the straight path finishes inside the corridor and not beyond it.
  if (polys[polyCount - 1] != endRef)
    query_->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);

  constexpr int kMaxCorners = 256;
  float corners[kMaxCorners * 3];
  int cornerCount = 0;
  query_->findStraightPath(start, end, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                           kMaxCorners);
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(OnGround(ToVec3(&corners[i * 3])));
  return path;
}

// True means that the edge of the mesh blocks the way. False means that the way is clear, with hit
// set to the target, or that there was no mesh or start point, with hit left as it was.
bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavHit& hit) {
  if (!EnsureBuilt()) return false;
  const float extents[3] = {kReach, settings.agentHeight, kReach};
  dtPolyRef startRef = 0;
  float start[3];
  query_->findNearestPoly(&from.x, extents, &Filter(), &startRef, start);
  if (!startRef) return false;
  float t = 0, normal[3] = {0, 0, 0};
  constexpr int kMaxPolys = 256;
  dtPolyRef polys[kMaxPolys];
  int polyCount = 0;
  query_->raycast(startRef, start, &to.x, &Filter(), &t, normal, polys, &polyCount, kMaxPolys);
  // Detour sets t to a huge value when the ray reaches its end; otherwise t is the fraction
  // travelled. From x = 0 to x = 10, a t of 0.4 puts the hit at x = 4.
  if (t > 1) {
    hit = {to, Vec3(0.0f), Distance(ToVec3(start), to)};
    return false;
  }
  Vec3 p = ToVec3(start) + (to - ToVec3(start)) * t;
  float h = p.y;
  // The ray is followed in plan view, so the height interpolated between its ends may be off the
  // slope; the height of the last polygon crossed replaces it.
  if (polyCount > 0 && dtStatusSucceed(query_->getPolyHeight(polys[polyCount - 1], &p.x, &h)))
    p.y = h;
  p = OnGround(p);
  hit = {p, ToVec3(normal), Distance(ToVec3(start), p)};
  return true;
}

// ---- The crowd ----

int NavMesh::agentCount() const {
  // Agents still waiting for a mesh, or too far from it, are registered but not counted.
  return static_cast<int>(
      std::count_if(agents_.begin(), agents_.end(), [](auto* a) { return a->crowdIndex_ >= 0; }));
}

// Replaces the crowd, which cannot grow in place. Pointers to crowd agents obtained earlier are
// invalid afterwards. If the new crowd cannot be made, crowd_ is null and all agents are left
// without an index.
void NavMesh::ResetCrowd(int capacity) {
  // Agents keep their place and their destination in the new crowd.
  std::vector<std::pair<NavMeshAgent*, Vec3>> placed;
  for (NavMeshAgent* a : agents_) {
    // Read before the index is cleared and the old crowd freed, since both are needed to find the
    // agent.
    if (dtCrowdAgent* ag = CrowdAgent(*a)) placed.push_back({a, ToVec3(ag->npos)});
    a->crowdIndex_ = -1;
  }
  crowd_.reset(dtAllocCrowd());
  crowdCapacity_ = capacity;
  if (!crowd_->init(capacity, kCrowdGridRadius, navMesh_.get())) {
    Log::Error("Navigation crowd could not be made for " + std::to_string(capacity) + " agents");
    crowd_.reset();
    return;
  }
  // Avoidance of the middle quality: 22 velocity samples an agent and frame.
  dtObstacleAvoidanceParams avoidance;
  // Slot 0 is the one that CrowdAgentParams selects through obstacleAvoidanceType. The copy keeps
  // the crowd's defaults for the values not set below.
  std::memcpy(&avoidance, crowd_->getObstacleAvoidanceParams(0), sizeof(avoidance));
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);

  for (auto& [a, position] : placed) Place(*a, position);
  // Agents that were not in the old crowd join at their object's position. If they fill the new
  // one, Place calls ResetCrowd again with twice the room; that call places the rest, and this
  // loop then skips them.
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ < 0) Place(*a, a->transform().position());
}

// Null for an agent outside the crowd. The pointer is good until the crowd is replaced, so fetch
// it again after any call that may place an agent.
dtCrowdAgent* NavMesh::CrowdAgent(const NavMeshAgent& agent) const {
  if (!crowd_ || agent.crowdIndex_ < 0) return nullptr;
  return crowd_->getEditableAgent(agent.crowdIndex_);
}

void NavMesh::Register(NavMeshAgent& agent) {
  agent.navMesh_ = this;
  agent.crowdIndex_ = -1;
  // Kept as a plain pointer, so an agent must be unregistered before it is destroyed.
  agents_.push_back(&agent);
  // Before the mesh exists, the agent waits for the first crowd step to build it, so that
  // every object of a scene being loaded is there by then.
  if (crowd_ && builtFor_ == Engine::Current().scene().serial())
    Place(agent, agent.transform().position());
}

void NavMesh::Unregister(NavMeshAgent& agent) {
  RemoveFromCrowd(agent);
  std::erase(agents_, &agent);
  agent.navMesh_ = nullptr;
}

void NavMesh::RemoveFromCrowd(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

bool NavMesh::Place(NavMeshAgent& agent, const Vec3& position) {
  // Recorded even if placing fails: AfterUpdate compares against it and does not retry an agent
  // off the mesh until its object has moved.
  agent.lastPosition_ = agent.transform().position();
  if (!crowd_) return false;
  const float extents[3] = {kReach, settings.agentHeight, kReach};
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(&position.x, extents, &Filter(), &ref, nearest);
  if (!ref) {
    if (!agent.warnedOffMesh_)
      Log::Warning("NavMeshAgent on '" + agent.name() + "' is not close enough to the " +
                   "navigation mesh at " + Describe(position));
    // Limits the warning to one per stay off the mesh; a successful placement clears the flag.
    agent.warnedOffMesh_ = true;
    return false;
  }
  dtCrowdAgentParams params =
      CrowdAgentParams(agent.radius, agent.height, agent.acceleration, agent.speed);
  int index = crowd_->addAgent(nearest, &params);
  // A negative index means that the crowd is full.
  if (index < 0) {
    ResetCrowd(crowdCapacity_ * 2);  // places this agent too
    return agent.crowdIndex_ >= 0;
  }
  agent.crowdIndex_ = index;
  agent.warnedOffMesh_ = false;
  // A new crowd agent has no target, so a destination set earlier, or before the mesh existed, is
  // requested now.
  if (agent.hasDestination_) RequestDestination(agent);
  return true;
}

bool NavMesh::RequestDestination(NavMeshAgent& agent) {
  dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag) return false;
  const Vec3& target = agent.destination_;
  // The last target looked up is shared by all agents: a hundred of them chasing the same point
  // cost one lookup. A target off the mesh is remembered as well, with a zero reference.
  if (target != lastTarget_) {
    const float extents[3] = {kReach, settings.agentHeight * 2, kReach};
    dtPolyRef ref = 0;
    query_->findNearestPoly(&target.x, extents, &Filter(), &ref, &lastTargetOnMesh_.x);
    lastTarget_ = target;
    lastTargetRef_ = ref;
  }
  const dtPolyRef ref = lastTargetRef_;
  const float* nearest = &lastTargetOnMesh_.x;
  if (!ref) return false;

  // A target that keeps moving a little (a walking player) must not restart the search each
  // frame, or a long search never finishes: move the path's end, or let the search run on.
  if (Distance(target, agent.plannedDestination_) < kReplanDistance) {
    if (IsPending(ag->targetState) ||
        (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial))
      return true;
    // moveTargetPosition slides the path's end along the surface and can be stopped by a wall. The
    // result counts if it came within 0.01 of the wanted point; otherwise a new search is needed.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        ag->corridor.moveTargetPosition(nearest, query_.get(), &Filter()) &&
        dtVdist2DSqr(ag->corridor.getTarget(), nearest) < 0.01f * 0.01f) {
      // The crowd keeps its own record of the target beside the corridor, and the two must agree.
      ag->targetRef = ag->corridor.getLastPoly();
      dtVcopy(ag->targetPos, ag->corridor.getTarget());
      return true;
    }
  }
  agent.plannedDestination_ = target;
  return crowd_->requestMoveTarget(agent.crowdIndex_, ref, nearest);
}

void NavMesh::ResetPath(NavMeshAgent& agent) {
  if (CrowdAgent(agent)) crowd_->resetMoveTarget(agent.crowdIndex_);
}

// Changes nothing when it finds no mesh near the position. On success the destination and any
// velocity override are dropped, so that Place does not send the agent back to its old goal.
bool NavMesh::Warp(NavMeshAgent& agent, const Vec3& position) {
  if (!EnsureBuilt() || !crowd_) return false;
  const float extents[3] = {kReach, settings.agentHeight, kReach};
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(&position.x, extents, &Filter(), &ref, nearest);
  if (!ref) return false;
  agent.hasDestination_ = false;
  agent.hasVelocityOverride_ = false;
  RemoveFromCrowd(agent);
  // Comes before Place, which takes the object's position as the last known one; otherwise the
  // warp would look like an outside move in the next frame.
  agent.transform().SetPosition(OnGround(ToVec3(nearest)));
  return Place(agent, ToVec3(nearest));
}

// Zero without a destination, and infinite while the path is pending or has failed, so that a
// waiting agent is not taken for one that has arrived.
float NavMesh::RemainingDistance(const NavMeshAgent& agent) const {
  if (!agent.hasDestination_) return 0;
  dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return INFINITY;
  constexpr int kMaxCorners = 32;
  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef polys[kMaxCorners];
  int n = ag->corridor.findCorners(corners, flags, polys, kMaxCorners, query_.get(), &Filter());
  float total = 0;
  const float* from = ag->npos;
  for (int i = 0; i < n; ++i) {
    total += dtVdist(from, &corners[i * 3]);
    from = &corners[i * 3];
  }
  // The corners may stop before the end of the path, when there are more than fit or none at all.
  // The rest is then added as a straight line, which can be shorter than the real way.
  if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END))
    total += dtVdist(from, ag->corridor.getTarget());
  return total;
}

Vec3 NavMesh::Velocity(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  return ag ? ToVec3(ag->vel) : Vec3(0.0f);
}

bool NavMesh::HasPath(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  return ag && agent.hasDestination_ &&
         (ag->targetState == DT_CROWDAGENT_TARGET_VALID || IsPending(ag->targetState));
}

bool NavMesh::PathPending(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  return ag && agent.hasDestination_ && IsPending(ag->targetState);
}

void NavMesh::FollowTransform(NavMeshAgent& agent, dtCrowdAgent& ag) {
  // Something else moved the object (a push, a teleport): the agent goes with it.
  const Vec3 now = agent.transform().position();
  // Where the agent put it, as nearly every frame, there is no distance to measure.
  if (now.x == agent.lastPosition_.x && now.z == agent.lastPosition_.z) return;
  // Ignores shifts of less than a millimetre, and a change of height alone.
  if (FlatDistance(now, agent.lastPosition_) < 0.001f) return;
  if (FlatDistance(now, ToVec3(ag.npos)) < kFollowReach) {
    // Moves along the surface and stops at its edges, keeping the path. The crowd position is then
    // taken from the corridor, because the two must stay the same.
    ag.corridor.movePosition(&now.x, query_.get(), &Filter());
    dtVcopy(ag.npos, ag.corridor.getPos());
    agent.lastPosition_ = now;
    return;
  }
  RemoveFromCrowd(agent);
  // May fail, or may replace the whole crowd, so the caller must not go on using `ag` or assume
  // that the index is still valid.
  Place(agent, now);
}

void NavMesh::ApplyParameters(NavMeshAgent& agent, dtCrowdAgent& ag) {
  bool arrived = false;
  if (agent.stoppingDistance > 0 && agent.hasDestination_) {
    // Brake early enough to come to rest at the stopping distance.
    const float speedNow = glm::length(Vec2(ag.vel[0], ag.vel[2]));
    // Distance needed to stop from the current speed, v² / 2a. At speed 4 and acceleration 8 it is
    // 1, so with a stopping distance of 1.5 the agent starts to brake 2.5 before its goal.
    const float braking =
        agent.acceleration > 0 ? speedNow * speedNow / (2 * agent.acceleration) : 0;
    arrived = RemainingDistance(agent) <= agent.stoppingDistance + braking;
  }
  // A maximum speed of zero makes the crowd slow the agent within its acceleration, rather than
  // halt it at once, and leaves its path in place.
  const float maxSpeed = agent.isStopped || arrived ? 0 : std::max(0.0f, agent.speed);
  const float maxAcceleration = std::max(0.0f, agent.acceleration);
  const float radius = std::max(0.0f, agent.radius);
  const float height = std::max(0.01f, agent.height);
  const dtCrowdAgentParams& old = ag.params;
  // Usually nothing has changed, and the crowd's parameters need not be written again.
  if (maxSpeed == old.maxSpeed && maxAcceleration == old.maxAcceleration && radius == old.radius &&
      height == old.height)
    return;
  const dtCrowdAgentParams params = CrowdAgentParams(radius, height, maxAcceleration, maxSpeed);
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavMesh::OverrideVelocity(NavMeshAgent& agent, dtCrowdAgent& ag, float dt) {
  // The given velocity replaces the agent's own steering, not the crowd's push out of its
  // neighbours: an agent held still is still shouldered aside, as the others are.
  const Vec3 v = agent.velocityOverride_;
  // What the step moved the agent beyond its own velocity. On one axis: starting at 0 and ending
  // at 0.12 with velocity 1 and dt 0.1, the push is 0.02; an override of 3 then aims for 0.02 +
  // 0.3 = 0.32.
  const Vec3 push = ToVec3(ag.npos) - agent.stepStart_ - ToVec3(ag.vel) * dt;
  const Vec3 target = agent.stepStart_ + push + v * dt;
  ag.corridor.movePosition(&target.x, query_.get(), &Filter());
  dtVcopy(ag.npos, ag.corridor.getPos());
  // The next step accelerates from these values, and MoveObject turns the object by vel, so all
  // three must hold the override.
  dtVcopy(ag.vel, &v.x);
  dtVcopy(ag.dvel, &v.x);
  dtVcopy(ag.nvel, &v.x);
}

void NavMesh::MoveObject(NavMeshAgent& agent, const dtCrowdAgent& ag, float dt) {
  Transform& t = agent.transform();
  // The ground is looked up when the crowd position has changed; an agent standing still reuses
  // the last result.
  if (const Vec3 meshPoint = ToVec3(ag.npos); meshPoint != agent.groundedFrom_) {
    agent.groundedFrom_ = meshPoint;
    agent.ground_ = OnGround(meshPoint);
  }
  const Vec3 position = agent.ground_;
  if (position != t.position()) t.SetPosition(position);
  // Tells the next FollowTransform that this position came from the agent and is no outside move.
  agent.lastPosition_ = position;
  if (!agent.updateRotation || !(dt > 0)) return;
  const Vec3 flat(ag.vel[0], 0, ag.vel[2]);
  // Compares squared speed, so turning stops below 0.01 per second, where the direction means
  // little and a zero vector has none.
  if (glm::dot(flat, flat) > 1e-4f)
    t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat), agent.angularSpeed * dt));
}

void NavMesh::BeginFrame() {
  // A new scene brings its own geometry: the old scene's mesh goes with it.
  const uint64_t scene = Engine::Current().scene().serial();
  if (builtFor_ && builtFor_ != scene) Unload();
  // Forgets a failure once another scene is current.
  if (failedFor_ != scene) failedFor_ = 0;
}

// The order matters: outside moves and new parameters go in before the step, and overrides and
// object positions are worked out from its result.
void NavMesh::AfterUpdate() {
  if (agents_.empty() || !EnsureBuilt() || !crowd_) return;
  const float dt = Time::deltaTime();

  // The crowd keeps its agents in one array: an agent's is found there without a call, from
  // the array's start, taken again whenever placing an agent made a new crowd.
  const dtCrowd* crowd = nullptr;
  dtCrowdAgent* first = nullptr;
  auto crowdAgent = [&](const NavMeshAgent& a) {
    if (crowd_.get() != crowd) {
      crowd = crowd_.get();
      first = crowd ? crowd_->getEditableAgent(0) : nullptr;
    }
    return first + a.crowdIndex_;
  };
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0) {
      // Waiting for the mesh, or off it: try again once it has been moved.
      if (!a.warnedOffMesh_ || FlatDistance(a.transform().position(), a.lastPosition_) >= 0.001f)
        Place(a, a.transform().position());
      if (a.crowdIndex_ < 0) continue;
    }
    FollowTransform(a, *crowdAgent(a));
    if (a.crowdIndex_ < 0) continue;
    dtCrowdAgent& ag = *crowdAgent(a);  // the agent may have been placed again
    ApplyParameters(a, ag);
    // Taken after FollowTransform and before the step, so that OverrideVelocity measures the
    // movement of the step alone.
    if (a.hasVelocityOverride_) a.stepStart_ = ToVec3(ag.npos);
  }

  if (!crowd_) return;  // no room could be made for a new crowd
  // With no time passing, the crowd stands still, but the loop below still sets objects onto the
  // ground.
  if (dt > 0) crowd_->update(dt, nullptr);

  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    dtCrowdAgent& ag = *crowdAgent(*a);
    if (a->hasVelocityOverride_) {
      OverrideVelocity(*a, ag, dt);
      // An override lasts for one frame and has to be given again for the next.
      a->hasVelocityOverride_ = false;
    }
    MoveObject(*a, ag, dt);
  }
}

}  // namespace engine
