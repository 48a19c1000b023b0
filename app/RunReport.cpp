/*
 * Gathers the state of a run into one JSON object, then puts it into a line of text or a file.
 * BuildRunReport reads the live engine, the GameManager singleton and the scene, and takes in the
 * sections made by PlaySection and ProgressReport. Whatever is absent becomes null, zero or an
 * empty value, or its key is left out, so a run without a player still gives a report.
 * SummarizeRun and WriteRunReport work from the finished JSON alone and touch no game object.
 */
#include "app/RunReport.h"

#include <cstdio>
#include <fstream>

#include "app/FrameCost.h"
#include "app/RunTimeline.h"
#include "engine/data/Reflection.h"
#include "game/combat/Armor.h"
#include "game/combat/SpecialWeapon.h"
#include "game/combat/Weapon.h"
#include "game/core/GameManager.h"
#include "game/core/PlayRecord.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryText.h"
#include "game/items/Item.h"
#include "game/player/Player.h"
#include "game/quests/Quest.h"
#include "game/quests/StoryQuestManager.h"

namespace {

// Without a record the whole section is null. With one, a missing player or story reads as 0 for
// level, xp and storyQuest.
nlohmann::json PlaySection(const PlayRecord* record) {
  if (!record) return nullptr;
  // Made an object up front, so that a run without kills gives {} and not null.
  nlohmann::json kills = nlohmann::json::object();
  for (const auto& [type, count] : record->killsByKind) kills[engine::EnumName(type)] = count;
  const Player* player = GameManager::instance ? GameManager::instance->player.Get() : nullptr;
  const StoryQuestManager* story =
      GameManager::instance ? GameManager::instance->story.Get() : nullptr;
  // Null when no zombie was seen, which keeps that apart from one seen at 0 seconds.
  return {{"firstZombieSeenSeconds", record->firstZombieSeenSeconds
                                         ? nlohmann::json(*record->firstZombieSeenSeconds)
                                         : nlohmann::json()},
          {"killsByKind", kills},
          {"deaths", record->deaths},
          {"level", player ? player->level : 0},
          {"xp", player ? player->xp : 0},
          {"itemsPickedUp", record->itemsPickedUp},
          {"moneyEarned", record->moneyEarned},
          {"moneySpent", record->moneySpent},
          {"questsCompletedAt", record->questsCompletedAt},
          {"storyQuest", story ? story->currentQuest : 0},
          {"longestWithoutProgressSeconds", record->longestWithoutProgress()},
          {"longestStillSeconds", record->longestStill()}};
}

nlohmann::json NameOf(const Item* item) {
  return item ? nlohmann::json(item->name) : nlohmann::json();
}

}  // namespace

// Null without a player in GameManager; the scene is not searched for one here, unlike in
// BuildRunReport. Empty slots and items give null names, and a missing inventory gives an empty
// string.
nlohmann::json ProgressReport() {
  const Player* player = GameManager::instance ? GameManager::instance->player.Get() : nullptr;
  if (!player) return nullptr;
  // The instance needs no second test: a player was found through it.
  const StoryQuestManager* story = GameManager::instance->story.Get();
  nlohmann::json upgrades = nlohmann::json::array();
  if (player->upgrades)
    for (const auto& [type, unlocked] : player->upgrades->unlockedUpgrades)
      if (unlocked) upgrades.push_back(PlayerUpgrades::KeyOf(type));
  return {{"level", player->level},
          {"xp", player->xp},
          {"levelPoints", player->upgrades ? player->upgrades->levelPoints : 0},
          {"money", player->money},
          {"storyQuest", story ? story->currentQuest : 0},
          {"inventory", Inventory::instance ? InventoryText::Write(*Inventory::instance) : ""},
          {"weapon", NameOf(player->weapon ? player->weapon->item : nullptr)},
          {"special", NameOf(player->special ? player->special->item : nullptr)},
          {"armor", NameOf(player->armorSet ? player->armorSet->item : nullptr)},
          {"upgrades", upgrades}};
}

nlohmann::json BuildRunReport(engine::Engine& engine, int64_t frames, const RunStats& stats,
                              const RunTimeline* timeline) {
  nlohmann::json report;
  report["frames"] = frames;
  report["gameTime"] = engine.clock().time;
  Player* player = GameManager::instance ? GameManager::instance->player.Get() : nullptr;
  // A scene can hold a player that GameManager does not know, or run with no GameManager; the
  // search still finds it for this section.
  if (!player) player = engine.scene().FindObjectOfType<Player>();
  if (player) {
    // This assignment replaces the whole value, so position and start have to be added after it.
    report["player"] = {{"level", player->level},
                        {"xp", player->xp},
                        {"health", player->health},
                        {"maxHealth", player->maxHealth},
                        {"money", player->money}};
    const engine::Vec3 at = player->transform().position();
    const engine::Vec3 start = player->respawnLocation;
    report["player"]["position"] = {at.x, at.y, at.z};
    report["player"]["start"] = {start.x, start.y, start.z};
  } else {
    report["player"] = nullptr;
  }
  const StoryQuestManager* story =
      GameManager::instance ? GameManager::instance->story.Get() : nullptr;
  if (story) {
    // A story without a current quest has come to its end: its quest name is null and completed is
    // true.
    const Quest* quest = story->current();
    report["story"] = {{"currentQuest", story->currentQuest},
                       {"quest", quest ? nlohmann::json(quest->information.name) : nullptr},
                       {"completed", quest ? quest->completed : true}};
  } else {
    report["story"] = nullptr;
  }
  report["play"] = PlaySection(engine.scene().FindObjectOfType<PlayRecord>());
  report["progress"] = ProgressReport();
  report["timeline"] = timeline ? timeline->samples() : nlohmann::json::array();
  nlohmann::json performance = {{"rendered", stats.rendered}, {"realSeconds", stats.realSeconds}};
  // Frames over real time, so 1800 frames in 60 real seconds give 30. With no time measured the
  // value is null, which avoids dividing by zero.
  performance["framesPerSecond"] =
      stats.realSeconds > 0 ? nlohmann::json(double(frames) / stats.realSeconds) : nlohmann::json();
  if (stats.frameCost)
    performance["frameMs"] = {{"mean", stats.frameCost->mean()},
                              {"p99", stats.frameCost->p99()},
                              {"worst", stats.frameCost->worst()}};
  // Without rendering the draw call keys are left out, so a reader has to test for them.
  if (stats.rendered) {
    performance["drawCalls"] = stats.drawCalls;
    performance["uiDrawCalls"] = stats.uiDrawCalls;
  }
  report["performance"] = performance;
  return report;
}

// Expects a report with the keys BuildRunReport sets: on a const json, operator[] does not add a
// missing key, so frames, gameTime and player must be there. Each piece is formatted into the same
// buffer and appended before the next one overwrites it.
std::string SummarizeRun(const nlohmann::json& report) {
  char line[256];
  std::snprintf(line, sizeof line, "ledgerunner: %lld frames, %.2f s of game time",
                static_cast<long long>(report["frames"].get<int64_t>()),
                report["gameTime"].get<double>());
  std::string text = line;
  const nlohmann::json& p = report["player"];
  if (p.is_null()) return text + "; no player in the scene";
  std::snprintf(line, sizeof line, "; player level %d, xp %d, health %d/%d, money %d",
                p["level"].get<int>(), p["xp"].get<int>(), p["health"].get<int>(),
                p["maxHealth"].get<int>(), p["money"].get<int>());
  std::string out = text + line;
  // Position is the one player key treated as optional; the others must be present.
  if (p.contains("position")) {
    std::snprintf(line, sizeof line, ", at (%.2f, %.2f, %.2f)", p["position"][0].get<double>(),
                  p["position"][1].get<double>(), p["position"][2].get<double>());
    out += line;
  }
  return out;
}

bool WriteRunReport(const std::string& path, const nlohmann::json& report) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << report.dump(2) << "\n";
  // Closed before the test, because buffered text may reach the disk only now and a full disk
  // would show no sooner. A failed open also leaves the stream in a failed state, so the one test
  // covers both.
  out.close();
  if (!out) {
    std::fprintf(stderr, "ledgerunner: cannot write the report to %s\n", path.c_str());
    return false;
  }
  return true;
}
