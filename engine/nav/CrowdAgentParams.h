#pragma once
// How every crowd agent steers: one place, so that the game's agents and the benchmark's bare
// DetourCrowd side are the same agents.

#include <DetourCrowd.h>

namespace engine {

// Sizes the crowd's neighbour grid (cells three times as wide): small cells, so that in a horde a
// neighbour query reaches few enough agents to find the nearest ones.
inline constexpr float kCrowdGridRadius = 0.35f;

inline dtCrowdAgentParams CrowdAgentParams(float radius, float height, float acceleration,
                                           float speed) {
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = height;
  params.maxAcceleration = acceleration;
  params.maxSpeed = speed;
  // Neighbours are looked for this far: enough to part touching agents and to steer around the
  // next ones. Farther, in a horde, the crowd's handful of candidates are not the nearest agents
  // and zombies walk into each other.
  params.collisionQueryRange = radius * 3;
  params.pathOptimizationRange = radius * 30;
  params.separationWeight = 2;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  return params;
}

}  // namespace engine
