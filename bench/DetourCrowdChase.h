#pragma once
// A crowd chasing one target, made straight on DetourCrowd with nothing of the engine around
// it: the yardstick that the navigation layer and the zombies are measured against. Agents
// search again when the target has moved far since their last search and otherwise move their
// path's end, as NavMesh does.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/CrowdAgentParams.h"
#include "engine/nav/NavMeshData.h"

namespace bench {

struct CrowdAgentSize {
  float radius = 0.5f;
  float height = 2;
  float acceleration = 8;
  float speed = 3.5f;
};

class DetourCrowdChase {
 public:
  static constexpr float kReplanDistance = 1.5f;  // as NavMesh uses it
  static constexpr float kReaimShare = 0.05f;     // as DefaultZombie::Pursue uses it

  DetourCrowdChase(const engine::NavMeshData& data, const std::vector<engine::Vec3>& starts,
                   const CrowdAgentSize& size = {}) {
    mesh_ = dtAllocNavMesh();
    dtNavMeshParams params{};
    dtVcopy(params.orig, data.origin);
    params.tileWidth = data.tileWidth;
    params.tileHeight = data.tileHeight;
    params.maxTiles = data.maxTiles;
    params.maxPolys = data.maxPolys;
    mesh_->init(&params);
    for (const engine::NavTileData& t : data.tiles) {
      auto* bytes = static_cast<unsigned char*>(dtAlloc(t.bytes.size(), DT_ALLOC_PERM));
      std::memcpy(bytes, t.bytes.data(), t.bytes.size());
      mesh_->addTile(bytes, int(t.bytes.size()), DT_TILE_FREE_DATA, 0, nullptr);
    }
    query_ = dtAllocNavMeshQuery();
    query_->init(mesh_, 4096);
    const int count = int(starts.size());
    crowd_ = dtAllocCrowd();
    crowd_->init(count, engine::kCrowdGridRadius, mesh_);
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);

    const float reach[3] = {2, size.height, 2};
    for (const engine::Vec3& at : starts) {
      dtCrowdAgentParams p =
          engine::CrowdAgentParams(size.radius, size.height, size.acceleration, size.speed);
      dtPolyRef ref;
      float nearest[3];
      // Off the mesh (inside a house) a zombie stays out of the chase, as in the game.
      if (dtStatusFailed(query_->findNearestPoly(&at.x, reach, &filter_, &ref, nearest)) || !ref)
        continue;
      if (crowd_->addAgent(nearest, &p) < 0) continue;
      planned_.push_back(engine::Vec3(NAN));
      destination_.push_back(engine::Vec3(NAN));
    }
  }
  ~DetourCrowdChase() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
  }
  DetourCrowdChase(const DetourCrowdChase&) = delete;
  DetourCrowdChase& operator=(const DetourCrowdChase&) = delete;

  // One frame of the chase: every agent heads for `target`, then the crowd moves.
  void Step(const engine::Vec3& target, float dt) {
    dtPolyRef ref;
    float nearest[3];
    const float destinationReach[3] = {2, 3.6f, 2};
    query_->findNearestPoly(&target.x, destinationReach, &filter_, &ref, nearest);
    for (int i = 0; i < int(planned_.size()); ++i) {
      dtCrowdAgent* ag = crowd_->getEditableAgent(i);
      if (!ag->active || !ref) continue;
      // As a chasing zombie does: the path's end stays until the target is 5 % of the way off.
      const bool hasPath =
          ag->targetState == DT_CROWDAGENT_TARGET_VALID || Pending(ag->targetState);
      if (hasPath &&
          glm::length(target - destination_[i]) <= kReaimShare * dtVdist(ag->npos, &target.x))
        continue;
      destination_[i] = target;
      if (glm::length(target - planned_[i]) < kReplanDistance) {
        const bool valid = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
        if (Pending(ag->targetState) || (valid && ag->partial)) continue;
        if (valid && ag->corridor.moveTargetPosition(nearest, query_, &filter_) &&
            dtVdist2DSqr(ag->corridor.getTarget(), nearest) < 1e-4f) {
          ag->targetRef = ag->corridor.getLastPoly();
          dtVcopy(ag->targetPos, ag->corridor.getTarget());
          continue;
        }
      }
      planned_[i] = target;
      crowd_->requestMoveTarget(i, ref, nearest);
    }
    crowd_->update(dt, nullptr);
  }

  // Where each agent placed is headed this frame, and where it stands.
  std::vector<engine::Vec3> velocities() const { return Gather(&dtCrowdAgent::vel); }
  std::vector<engine::Vec3> positions() const { return Gather(&dtCrowdAgent::npos); }

  int activeCount() const {
    int n = 0;
    for (int i = 0; i < crowd_->getAgentCount(); ++i) n += crowd_->getAgent(i)->active ? 1 : 0;
    return n;
  }

 private:
  std::vector<engine::Vec3> Gather(float (dtCrowdAgent::*field)[3]) const {
    std::vector<engine::Vec3> out;
    for (int i = 0; i < int(planned_.size()); ++i) {
      const float* v = crowd_->getAgent(i)->*field;
      out.emplace_back(v[0], v[1], v[2]);
    }
    return out;
  }
  static bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  }

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  const dtQueryFilter filter_;
  std::vector<engine::Vec3> planned_;
  std::vector<engine::Vec3> destination_;  // the last target each agent was given
};

}  // namespace bench
