/*
 * Gives each test an assets folder of its own and an engine that can be launched again and again
 * on one store file, so what one launch saves the next can read. The constructor links the shipped
 * assets and writes the quest files. Launch then parses the scene text, lets the test edit it,
 * loads it, keeps pointers to the story and the player and runs one frame. The other helpers work
 * on that running scene, so they need a Launch first. A relaunch destroys the former engine, and
 * with it whatever pointers and references a test took from its scene.
 */
#pragma once
// A small story world: the hub, the inventory with its pickup cards, the save manager, a floor, the
// player at the origin and the base 6 m ahead with a chain of three quests (defeat two runners for
// nothing; collect three scrap metal, taken on completion, for money, experience and three items;
// buy a medkit), its story panel, reward preview, next-quest preview and marker. The quests are
// written to an assets folder of the test's own that borrows everything else from the shipped one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalEventManager.h"
#include "game/items/InvPreviewItem.h"
#include "game/items/InvPreviewManager.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/quests/AcceptQuestPreviewManager.h"
#include "game/quests/OffscreenMarker.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestGoal.h"
#include "game/quests/RewPreviewItem.h"
#include "game/quests/StoryQuestManager.h"
#include "support/Stepping.h"
#include "support/TestFolder.h"

namespace storytest {

using namespace engine;
using EnemyType = GlobalEnemyManager::EnemyType;
namespace fs = std::filesystem;

// Distances matter here. The floor's top is at -0.5 + 0.5 = 0, and the player's capsule ends at
// 0.03 + 0.87 - 0.9 = 0, so it starts standing on the floor. The base's trigger spans z 4.5 to
// 7.5, well clear of the player at the origin. References such as "Canvas/Story/Title" are object
// paths, so renaming an object means changing them too. "onQuestStartEvents" has one empty list
// for each of the three quests.
inline const char* kStoryWorld = R"({
  "objects": [
    {"name": "Hub", "components": [{"type": "GameManager", "player": "Player", "story": "Base",
      "marker": "Base", "rarityColors": [[0.8, 0.8, 0.8, 1], [0.25, 0.55, 1, 1],
                                         [0.7, 0.3, 0.95, 1], [1, 0.65, 0.1, 1]]}]},
    {"name": "Inventory", "components": [
      {"type": "Inventory", "preview": "Inventory"},
      {"type": "InvPreviewManager", "uiItem": {"template": "pickup_card"},
       "container": "Canvas/Cards", "moneyIcon": "item_cash", "xpIcon": "item_xp"},
      {"type": "SaveManager", "itemDatabase": "item_database.json"}]},
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Player", "tag": "Player", "position": [0, 0.03, 0],
     "components": [
       {"type": "Rigidbody", "constraints": "FreezeRotation"},
       {"type": "CapsuleCollider", "center": [0, 0.87, 0], "radius": 0.3, "height": 1.8},
       {"type": "Player", "maxHealth": 10, "controller": "Player"},
       {"type": "PlayerController", "player": "Player"}]},
    {"name": "Base", "layer": 2, "position": [0, 0, 6],
     "components": [
       {"type": "BoxCollider", "isTrigger": true, "center": [0, 1.5, 0], "size": [3, 3, 3]},
       {"type": "StoryQuestManager",
        "quests": ["quests/defeat.json", "quests/collect.json", "quests/buy.json"],
        "onQuestStartEvents": [[], [], []],
        "storyQuestTitle": "Canvas/Story/Title", "storyQuestDescription": "Canvas/Story/Line",
        "rewardPreviewManager": "Canvas/Reward", "acceptQuestPreviewManager": "Canvas/Next",
        "storyQuestIcons": ["Canvas/Story/Icon", "Canvas/Next/Icon"], "panel": "Canvas/Story",
        "activeColor": [0, 0, 1, 1], "completedColor": [0, 1, 0, 1]},
       {"type": "OffscreenMarker", "Icon": "marker_base", "Arrow": "marker_arrow"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [
       {"name": "Cards", "components": [{"type": "RectTransform"}]},
       {"name": "Story", "components": [{"type": "RectTransform"}, {"type": "Image"}],
        "children": [
          {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Line", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
       {"name": "Reward", "active": false,
        "components": [{"type": "RectTransform"},
          {"type": "RewPreviewManager", "container": "Canvas/Reward/Rows",
           "uiReward": {"template": "quest_reward_row"}, "expReward": {"template": "quest_xp_row"},
           "moneyReward": {"template": "quest_money_row"}}],
        "children": [{"name": "Rows", "components": [{"type": "RectTransform"}]}]},
       {"name": "Next", "active": false,
        "components": [{"type": "RectTransform"},
          {"type": "AcceptQuestPreviewManager", "container": "Canvas/Next/Rows",
           "questName": "Canvas/Next/Name", "questDescription": "Canvas/Next/Description",
           "uiReward": {"template": "quest_reward_row"}, "expReward": {"template": "quest_xp_row"},
           "moneyReward": {"template": "quest_money_row"}}],
        "children": [
          {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Description", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "Rows", "components": [{"type": "RectTransform"}]}]}]}
  ]})";

// The test's quests and goals, file by file.
inline const std::vector<std::pair<std::string, std::string>> kStoryAssets = {
    {"quests/defeat.json",
     R"({"type": "Quest", "isStoryQuest": true, "goal": "quests/goals/runners.json",
         "information": {"name": "Runners", "description": "Stop two runners.",
                         "icon": "quest_defeat"}})"},
    {"quests/goals/runners.json",
     R"({"type": "DefeatEnemyGoal", "requiredEnemyType": "ZOMBIE_RUNNER",
         "enemyName": "Runners", "requiredAmount": 2})"},
    {"quests/collect.json",
     R"({"type": "Quest", "isStoryQuest": true, "goal": "quests/goals/scrap.json",
         "information": {"name": "Scrap", "description": "Bring scrap.", "icon": "quest_collect"},
         "reward": {"money": 15, "xp": 5,
                    "items": ["items/medkit.json", "items/cloth.json", "items/grenade.json"]}})"},
    {"quests/goals/scrap.json",
     R"({"type": "CollectItemGoal", "requiredItem": "items/scrap_metal.json",
         "itemName": "Scrap Metal", "requiredAmount": 3, "getItems": true})"},
    {"quests/buy.json",
     R"({"type": "Quest", "isStoryQuest": true, "goal": "quests/goals/medkit.json",
         "information": {"name": "Medkit", "description": "Buy one.", "icon": "quest_buy"},
         "reward": {"money": 10, "xp": 10, "items": ["items/riot_gear.json"]}})"},
    {"quests/goals/medkit.json",
     R"({"type": "BuyItemGoal", "requiredItem": "items/medkit.json", "itemName": "Medkit"})"},
};

// The test framework builds a new fixture for each test, so the folder and its store start fresh
// there, while launches within one test share them.
class StoryWorld : public ::testing::Test {
 protected:
  // Builds the assets folder once; launches only read from it, so a test that wants other quest
  // data can rewrite files under `assets` before calling Launch.
  StoryWorld() : folder("story") {
    assets = folder.path / "assets";
    // Creates both levels at once, since an output stream does not create the directories of the
    // file it opens.
    fs::create_directories(assets / "quests" / "goals");
    // Each entry is linked rather than copied. The shipped "quests" is left out because a real
    // directory of that name already stands here, and making a link over it would throw.
    for (const auto& entry : fs::directory_iterator(fs::path(LR_SOURCE_DIR) / "assets"))
      if (entry.path().filename() != "quests")
        fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    // The stream is a temporary, so each file is flushed and closed at the end of its own
    // statement, before a launch can read it.
    for (const auto& [path, text] : kStoryAssets) std::ofstream(assets / path) << text;
  }
  // Ends the engine while the folder with its store and assets still exists.
  void TearDown() override { game.reset(); }

  // One launch of the game on the test's store, up to and through its first frame; a store
  // holding `storedQuest` when given.
  void Launch(std::optional<int> storedQuest = std::nullopt,
              const std::function<void()>& beforeFirstFrame = nullptr) {
    // The old engine owns its store, so it goes first: the file is then free to be opened below,
    // and two engines never live side by side.
    game.reset();
    // Launch() keeps whatever the store holds from an earlier launch, while Launch(0) writes a
    // zero over it; a plain int could not tell the two apart.
    if (storedQuest) {
      // This store lives only in this block: it writes its value to the file and is gone before
      // the engine opens the same path.
      KeyValueStore store(StorePath());
      store.SetInt("currentQuest", *storedQuest);
      store.Save();
    }
    game = std::make_unique<Engine>();
    // The folder and the store are set before the scene loads, since the scene names quests,
    // templates and icons by paths in that folder.
    game->assetsDirectory = assets.string();
    game->SetSystem(std::make_unique<KeyValueStore>(StorePath()));
    // Parsed anew each time, so the changes `editWorld` makes in one launch do not pile up in the
    // next.
    Json world = Json::parse(kStoryWorld);
    if (editWorld) editWorld(world);
    LoadSceneJson(*game, world, "story.json");
    // Both objects belong to the scene; these pointers are only borrowed and are replaced at the
    // next launch.
    story = GameManager::instance->story.Get();
    player = GameManager::instance->player.Get();
    // Runs with the scene loaded and `story` and `player` already set, but before a frame has
    // passed, so a test can add listeners or change state ahead of the first update.
    if (beforeFirstFrame) beforeFirstFrame();
    Step(1);
  }
  std::string StorePath() const { return (folder.path / "store.db").string(); }

  void Step(long frames) { support::StepFrames(*game, frames); }
  // Dereferences the result unchecked, so the path must exist. The helpers below that fetch a
  // component need that component on the object as well.
  GameObject& Find(const std::string& path) { return *game->scene().Find(path); }
  std::string TextAt(const std::string& path) { return Find(path).GetComponent<Text>()->text; }
  Image& PanelImage() { return *Find("Canvas/Story").GetComponent<Image>(); }
  OffscreenMarker& Marker() { return *Find("Base").GetComponent<OffscreenMarker>(); }
  GameObject& RewardPreview() { return Find("Canvas/Reward"); }
  GameObject& NextPreview() { return Find("Canvas/Next"); }
  // The path is written as in the quest files, for example "items/medkit.json".
  Item& ItemAt(const std::string& path) { return *game->System<AssetDatabase>().Load<Item>(path); }
  Quest& Current() { return *story->current(); }
  // Counts lines that contain the text anywhere; a line holding it twice still counts once.
  int LogCount(const std::string& line) const {
    int n = 0;
    for (const std::string& l : game->log().lines()) n += l.find(line) != std::string::npos;
    return n;
  }

  // The player walks into the base (teleported beside it, then stepping in), and out again.
  void EnterBase() {
    // z 6 is the middle of the trigger. Moving the player is immediate, and the frames after it
    // let the scene respond to the overlap.
    player->transform().SetPosition(Vec3(0, 0.03, 6));
    Step(5);
  }
  void LeaveBase() {
    // The origin is 4.5 m from the trigger's near face, far more than the capsule's radius of 0.3.
    player->transform().SetPosition(Vec3(0, 0.03, 0));
    Step(5);
  }
  // Sends the kill events directly, with no enemies in the scene and no frame stepped.
  // KillRunners(2) reaches the amount the first quest requires; zero sends nothing.
  void KillRunners(int n) {
    for (int i = 0; i < n; ++i) GlobalEventManager::SendEnemyKilled(EnemyType::ZOMBIE_RUNNER);
  }
  // The rows' names in a preview's container, in order, once destroyed rows are gone.
  std::vector<std::string> RowNames(const std::string& preview) {
    std::vector<std::string> names;
    // Children without a RewPreviewItem are skipped, so the result can be shorter than the
    // container's list of children.
    for (Transform* row : Find(preview + "/Rows").transform().children())
      if (auto* item = row->gameObject().GetComponent<RewPreviewItem>())
        names.push_back(item->name->text);
    return names;
  }

  // Changes the world's data before each launch.
  std::function<void(Json&)> editWorld;
  // Declared before `game`, so that on destruction the engine goes first and the folder after it.
  support::TestFolder folder;
  fs::path assets;
  // Null until the first Launch and again after TearDown.
  std::unique_ptr<Engine> game;
  StoryQuestManager* story = nullptr;
  Player* player = nullptr;
};

}  // namespace storytest
