/*
 * Appends one JSON sample to a growing array each time the run passes another period, and reads
 * the process's memory for it. AfterFrame is meant to be called every frame and mostly returns
 * early, so the census and the memory read cost nothing between samples.
 */
#include "app/RunTimeline.h"

#include <cstdio>

#include <unistd.h>

#include "app/FrameCost.h"
#include "app/WorldCensus.h"
#include "engine/core/Engine.h"
#include "game/core/GameManager.h"
#include "game/core/PlayRecord.h"
#include "game/player/Player.h"
#include "game/quests/StoryQuestManager.h"

void RunTimeline::AfterFrame(engine::Engine& engine, const PlayRecord* record, FrameCost& cost) {
  // A hair under, so that float frame times summing to the period take the sample on time.
  const double t = kPeriod * (taken_ + 1);
  // The first sample is due at 30 s, as taken_ starts at 0. One call takes at most one sample:
  // after a jump to 65 s, two calls in a row take those for 30 and 60, each labelled with its due
  // time.
  if (engine.clock().unscaledTime + 1e-6 < t) return;
  ++taken_;
  const Player* player = GameManager::instance ? GameManager::instance->player.Get() : nullptr;
  const StoryQuestManager* story =
      GameManager::instance ? GameManager::instance->story.Get() : nullptr;
  const WorldCensus census = WorldCensus::Take(engine);
  samples_.push_back({{"t", t},
                      {"level", player ? player->level : 0},
                      {"kills", record ? record->kills() : 0},
                      {"deaths", record ? record->deaths : 0},
                      {"money", player ? player->money : 0},
                      {"storyQuest", story ? story->currentQuest : 0},
                      {"frameMs", cost.TakeRecentMean()},
                      {"rssMB", ResidentMegabytes()},
                      {"zombies", census.zombies},
                      {"pickups", census.pickups},
                      {"effects", census.effects}});
}

double RunTimeline::ResidentMegabytes() {
#ifdef __linux__
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  long pages = 0, resident = 0;
  // The second number is the resident size in pages: 25600 pages of 4096 bytes make 100 MB.
  const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
#else
  return 0;
#endif
}
