/*
 * Counts the scene's passing objects by type at the moment of the call and keeps nothing between
 * calls. Each count is a fresh search of the scene.
 */
#include "app/WorldCensus.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/DamageIndicator.h"
#include "game/enemies/Zombie.h"
#include "game/items/WorldPickup.h"

WorldCensus WorldCensus::Take(engine::Engine& engine) {
  const engine::Scene& scene = engine.scene();
  WorldCensus census;
  census.zombies = int(scene.FindObjectsOfType<Zombie>().size());
  census.pickups = int(scene.FindObjectsOfType<WorldPickup>().size());
  census.effects = int(scene.FindObjectsOfType<engine::ParticleBurst>().size() +
                       scene.FindObjectsOfType<engine::TrailRenderer>().size() +
                       scene.FindObjectsOfType<DamageIndicator>().size());
  // Sounds are voices of the mixer and not found by the searches above; without a mixer they add
  // nothing. Three emitters, two trails, four indicators and five voices give 14.
  if (auto* mixer = engine.FindSystem<engine::AudioMixer>())
    census.effects += int(mixer->voiceCount());
  return census;
}
