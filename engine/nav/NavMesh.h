#pragma once
// The scene's navigation mesh and the crowd of agents walking on it. The mesh is built from
// the scene's static colliders when something first needs it (or by BuildFromScene at load).
// A shipped level brings its mesh baked with the game (app/navbake); one changed since, or
// any other scene, is built and kept in a cache folder, so that it is built only once.
// Agents are DetourCrowd agents; the crowd steps after the per-frame calls and moves each
// agent's object along the surface.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavSurface.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class NavMeshAgent;

// Corner points from the start to the end. Not complete when the end cannot be reached: the
// path then ends at the reachable point nearest to it.
struct NavPath {
  std::vector<Vec3> corners;
  bool complete = false;
};

struct NavHit {
  Vec3 position{0.0f};
  Vec3 normal{0.0f};
  float distance = 0;
};

enum class NavMeshSource { None, Built, Cache, Baked };

class NavMesh : public EngineSystem {
 public:
  static constexpr int kOrder = 20;

  NavMesh();
  ~NavMesh() override;

  // Where built meshes are kept. Empty means <saveDirectory>/navcache, and no cache at all
  // while the engine keeps progress in memory.
  std::string cacheDirectory;
  // Where the meshes baked with the game are read from. Empty means <assetsDirectory>/nav, or
  // the build's own bake for the source tree's assets, and none at all while the engine has no
  // assets folder.
  std::string bakedDirectory;
  // What Build uses; BuildFromScene reads them from the scene's settings first.
  NavMeshSettings settings;

  // Builds (or loads) the mesh of the scene's static colliders. Throws LoadError when the
  // scene's navigation settings are broken; false when nothing in it is walkable.
  bool BuildFromScene();
  // Builds (or loads) the mesh of `geometry`, cached under `cacheName`.
  bool Build(const NavGeometry& geometry, const std::string& cacheName = "navmesh");
  void Unload();
  // Builds the current scene's mesh unless it has one (or failed to get one) already.
  bool EnsureBuilt();

  bool isBuilt() const { return navMesh_ != nullptr; }
  NavMeshSource source() const { return source_; }
  int buildCount() const { return buildCount_; }
  int cacheLoadCount() const { return cacheLoadCount_; }
  int polygonCount() const;
  int agentCount() const;  // agents standing on the mesh

  // The nearest point of the mesh within `maxDistance` of `point`.
  std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance);
  // Empty when either end is off the mesh.
  NavPath FindPath(const Vec3& from, const Vec3& to);
  // Walks the surface straight from `from` toward `to`; true when an edge of the mesh stops
  // the walk, with where and the edge's normal in `hit`.
  bool Raycast(const Vec3& from, const Vec3& to, NavHit& hit);

  void BeginFrame() override;
  void AfterUpdate() override;

 private:
  friend class NavMeshAgent;
  struct Deleter {
    void operator()(dtNavMesh* p) const;
    void operator()(dtNavMeshQuery* p) const;
    void operator()(dtCrowd* p) const;
  };

  // Reads the mesh of `key` from a file and takes it up.
  NavMeshCache::Result Load(const std::string& path, uint64_t key, std::string& why);
  bool Adopt(const NavMeshData& data, std::string& why);
  void ResetCrowd(int capacity);
  std::string CacheFolder() const;
  std::string BakedFolder() const;
  // The real ground under a point of the mesh, which sits up to a few voxels above it.
  Vec3 OnGround(const Vec3& meshPoint) const;

  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  bool Place(NavMeshAgent& agent, const Vec3& position);
  void RemoveFromCrowd(NavMeshAgent& agent);
  bool RequestDestination(NavMeshAgent& agent);
  void ResetPath(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, const Vec3& position);
  dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
  float RemainingDistance(const NavMeshAgent& agent) const;
  Vec3 Velocity(const NavMeshAgent& agent) const;
  bool HasPath(const NavMeshAgent& agent) const;
  bool PathPending(const NavMeshAgent& agent) const;
  void FollowTransform(NavMeshAgent& agent, dtCrowdAgent& ag);
  void ApplyParameters(NavMeshAgent& agent, dtCrowdAgent& ag);
  void OverrideVelocity(NavMeshAgent& agent, dtCrowdAgent& ag, float dt);
  void MoveObject(NavMeshAgent& agent, const dtCrowdAgent& ag, float dt);

  std::unique_ptr<dtNavMesh, Deleter> navMesh_;
  std::unique_ptr<dtNavMeshQuery, Deleter> query_;
  std::unique_ptr<dtCrowd, Deleter> crowd_;
  NavSurface surface_;
  // The last destination looked up: a crowd chasing one player asks for the same point.
  Vec3 lastTarget_{NAN};
  unsigned int lastTargetRef_ = 0;
  Vec3 lastTargetOnMesh_{0.0f};
  int crowdCapacity_ = 0;
  std::vector<NavMeshAgent*> agents_;  // enabled agents, on the mesh or waiting for it
  uint64_t builtFor_ = 0;              // serial of the scene the mesh was built for
  uint64_t failedFor_ = 0;             // a scene whose automatic build failed: not retried
  NavMeshSource source_ = NavMeshSource::None;
  int buildCount_ = 0;
  int cacheLoadCount_ = 0;
};

}  // namespace engine
