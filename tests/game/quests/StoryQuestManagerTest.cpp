// The story at the base: restoring the position at start, the panel and the marker, the
// reward preview when the player walks in, claiming, the next quest and its acceptance, and
// the end of the story.

#include "game/quests/StoryWorld.h"

#include "engine/tween/Tween.h"

namespace storytest {
namespace {

using StoryTest = StoryWorld;

TEST_F(StoryTest, AStoredPositionReplaysTheEarlierQuestsInOrderThenAssignsTheCurrentWithoutSaving) {
  // Each entry records a start event's index and then one mark per quest, x when it is already
  // completed and a dot when not. "start 1 x.." says that quest 0 was complete and quest 1 still
  // open when the second event fired, so one list proves the order of starts and completions
  // together.
  std::vector<std::string> heard;
  // The listeners go in through the callback because the replay happens during the launch itself;
  // added afterwards they would hear nothing.
  Launch(2, [&] {
    for (int i = 0; i < 3; ++i)
      story->onQuestStartEvents[i].AddListener([this, &heard, i] {
        std::string done;
        for (Quest* q : story->quests) done += q->completed ? "x" : ".";
        heard.push_back("start " + std::to_string(i) + " " + done);
      });
  });
  // Each earlier quest's start comes before its completion, and the current one's last.
  EXPECT_EQ(heard, (std::vector<std::string>{"start 0 ...", "start 1 x..", "start 2 xx."}));
  EXPECT_EQ(story->currentQuest, 2);
  EXPECT_EQ(LogCount("Quest \"Medkit\" assigned!"), 1);
  // The bare word matches any quest's line, so with the count above it shows that the two replayed
  // quests logged no assignment of their own.
  EXPECT_EQ(LogCount("assigned!"), 1);
  EXPECT_EQ(TextAt("Canvas/Story/Title"), "Medkit");
  EXPECT_EQ(TextAt("Canvas/Story/Line"), "Buy a Medkit in shop");
  EXPECT_EQ(Find("Canvas/Story/Icon").GetComponent<Image>()->sprite, "quest_buy");
  // Restoring must not write back what it has just read: no change is pending and no save was
  // made.
  EXPECT_FALSE(game->System<KeyValueStore>().hasChanges());
  EXPECT_EQ(game->System<KeyValueStore>().savesWritten(), 0u);
}

TEST_F(StoryTest, EnteringTheBaseInProgressDoesNothingAndDoneOpensThePreviewUntilClaimed) {
  Launch();
  // The first visit comes with none of the two runners killed, so the player keeps control and
  // sees no preview.
  EnterBase();
  EXPECT_FALSE(RewardPreview().activeSelf());
  EXPECT_TRUE(player->controller->isActive);
  LeaveBase();

  KillRunners(2);
  // Two visits without claiming show that leaving neither takes the reward nor withdraws the
  // offer.
  for (int visit = 0; visit < 2; ++visit) {
    EnterBase();
    EXPECT_TRUE(RewardPreview().activeSelf()) << "visit " << visit;
    EXPECT_FALSE(player->controller->isActive);
    // This quest pays nothing, yet the money and experience rows are still there with zeros.
    EXPECT_EQ(RowNames("Canvas/Reward"), (std::vector<std::string>{"0$", "0 XP"}));
    LeaveBase();
  }
  story->GiveReward();
  support::StepSeconds(*game, 0.6);
  EXPECT_FALSE(RewardPreview().activeSelf());
  EXPECT_EQ(story->currentQuest, 1);
  // Quest 1 is now current but not done, so walking in again has nothing to offer.
  EnterBase();
  EXPECT_FALSE(RewardPreview().activeSelf());
}

TEST_F(StoryTest, ThePanelTurnsOnceAndTheMarkerShowsExactlyWhileTheQuestIsDone) {
  Launch();
  support::StepSeconds(*game, 0.5);
  EXPECT_EQ(PanelImage().color, Color(0, 0, 1, 1));
  EXPECT_FALSE(Marker().enabled());
  EXPECT_EQ(TextAt("Canvas/Story/Line"), "Runners left: 2");

  KillRunners(1);
  EXPECT_EQ(TextAt("Canvas/Story/Line"), "Runners left: 1");
  EXPECT_FALSE(Marker().enabled());
  KillRunners(1);
  EXPECT_TRUE(Marker().enabled());
  EXPECT_EQ(TextAt("Canvas/Story/Line"), "Visit base for reward!");
  support::StepSeconds(*game, 0.5);
  EXPECT_EQ(PanelImage().color, Color(0, 1, 0, 1));
  // Later kills refresh the panel but start no second turn.
  PanelImage().color = Color(1, 0, 1, 1);
  // The magenta painted above is neither end colour of the turn. A turn started again by these
  // kills would leave blue or green after half a second.
  KillRunners(3);
  support::StepSeconds(*game, 0.5);
  EXPECT_EQ(PanelImage().color, Color(1, 0, 1, 1));
  EXPECT_TRUE(Marker().enabled());
  EXPECT_EQ(TextAt("Canvas/Story/Line"), "Visit base for reward!");

  // Claimed: the marker goes with the next quest's acceptance, the panel turns back.
  EnterBase();
  story->GiveReward();
  story->ShowNewQuest();
  support::StepSeconds(*game, 1);
  story->AssignQuest(false);
  EXPECT_FALSE(Marker().enabled());
  support::StepSeconds(*game, 0.5);
  EXPECT_EQ(PanelImage().color, Color(0, 0, 1, 1));
  EXPECT_EQ(TextAt("Canvas/Story/Line"), "Scrap Metal left: 3");
}

TEST_F(StoryTest, ClaimingPaysShowsTheNextQuestAndAcceptingSavesAndFreesThePlayer) {
  Launch();
  KillRunners(2);
  EnterBase();
  story->GiveReward();
  story->GiveReward();  // a second tap while the preview shrinks pays nothing more
  // Two claims in a row move the position by one place, from 0 to 1, so quest 1 is not skipped.
  EXPECT_EQ(story->currentQuest, 1);
  story->ShowNewQuest();
  support::StepSeconds(*game, 1.2);
  EXPECT_TRUE(NextPreview().activeSelf());
  EXPECT_EQ(TextAt("Canvas/Next/Name"), "Scrap");
  EXPECT_EQ(TextAt("Canvas/Next/Description"), "Bring scrap.");
  EXPECT_EQ(RowNames("Canvas/Next"),
            (std::vector<std::string>{"15$", "5 XP", "Medkit", "Cloth", "Grenade"}));
  EXPECT_FALSE(player->controller->isActive);
  // Claiming and showing only offer the quest; it is assigned when the player accepts it, further
  // down.
  EXPECT_EQ(LogCount("Quest \"Scrap\" assigned!"), 0);

  story->AssignQuest(false);
  support::StepSeconds(*game, 0.6);
  EXPECT_FALSE(NextPreview().activeSelf());
  EXPECT_TRUE(player->controller->isActive);
  EXPECT_EQ(LogCount("Quest \"Scrap\" assigned!"), 1);
  EXPECT_EQ(Find("Canvas/Next/Icon").GetComponent<Image>()->sprite, "quest_collect");
  EXPECT_EQ(game->System<KeyValueStore>().GetInt("currentQuest", -1), 1);
  // Having no pending changes means the stored 1 was flushed, which the relaunch below depends on.
  EXPECT_FALSE(game->System<KeyValueStore>().hasChanges());

  // The position reached the disk: the next start resumes there.
  Launch();
  EXPECT_EQ(story->currentQuest, 1);
  // Quest 0 was completed in the earlier run; here it is complete because the start replayed it.
  EXPECT_TRUE(story->quests[0]->completed);
  EXPECT_EQ(TextAt("Canvas/Story/Title"), "Scrap");
}

TEST_F(StoryTest, PreviewRowsShowOnlyTheNewQuestInRewardOrderTintedByRarity) {
  Launch();
  NextPreview().SetActive(true);
  auto& preview = *NextPreview().GetComponent<AcceptQuestPreviewManager>();
  // The first filling makes five rows, two for money and experience and three for items, so that
  // the second one has something to replace.
  preview.UpdateStats(15, 5);
  for (const char* item : {"items/medkit.json", "items/cloth.json", "items/grenade.json"})
    preview.Add(ItemAt(item));
  Step(1);
  preview.UpdateStats(10, 10);
  preview.Add(ItemAt("items/riot_gear.json"));
  // The count is taken before another frame runs: money, experience and one item, three in all and
  // not eight. It also guards the access to index 2, which is the riot gear.
  ASSERT_EQ(preview.rewards.size(), 3u);
  const RewPreviewItem& gear = *preview.rewards[2];
  // Rows pop in from nothing to their authored size.
  EXPECT_EQ(gear.transform().localScale(), Vec3(0));
  Step(1);
  EXPECT_EQ(RowNames("Canvas/Next"), (std::vector<std::string>{"10$", "10 XP", "Riot Gear"}));
  EXPECT_EQ(gear.icon->sprite, "item_riot_gear");
  // The alpha is 100 / 255, so the rarity tint stays translucent.
  EXPECT_EQ(gear.background->color, Color(1, 0.65f, 0.1f, 0.39215687f));
  support::StepSeconds(*game, 0.6);
  EXPECT_EQ(gear.transform().localScale(), Vec3(1));
}

// After the last reward the position stands past the end of the chain: the panel says the
// story is complete, the base offers nothing, and a restart shows the same.
TEST_F(StoryTest, TheEndOfTheStory) {
  // Place 2 is the last of three quests, so one purchase brings the story to its final reward.
  Launch(2);
  GlobalEventManager::SendItemBuy(&ItemAt("items/medkit.json"));
  EnterBase();
  ASSERT_TRUE(RewardPreview().activeSelf());
  story->GiveReward();
  story->ShowNewQuest();
  support::StepSeconds(*game, 1);
  // 3 is one past the last index and is a valid position meaning that the story is over.
  EXPECT_EQ(story->currentQuest, 3);
  EXPECT_TRUE(story->storyComplete());
  EXPECT_FALSE(NextPreview().activeSelf());
  EXPECT_TRUE(player->controller->isActive);
  // No quest is left to accept, so the position has to reach the store without a call to
  // AssignQuest.
  EXPECT_EQ(game->System<KeyValueStore>().GetInt("currentQuest", -1), 3);

  auto expectTheEnd = [&](const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(TextAt("Canvas/Story/Title"), StoryQuestManager::kStoryCompleteTitle);
    EXPECT_EQ(TextAt("Canvas/Story/Line"), StoryQuestManager::kStoryCompleteLine);
    EXPECT_EQ(Find("Canvas/Story/Icon").GetComponent<Image>()->sprite, "quest_done");
    EXPECT_FALSE(Marker().enabled());
    // The first call finds the player still inside the base, so leaving comes first to make the
    // next entry a real one.
    LeaveBase();
    EnterBase();
    EXPECT_FALSE(RewardPreview().activeSelf());
    story->GiveReward();
    story->ShowNewQuest();
    GlobalEventManager::SendItemBuy(&ItemAt("items/medkit.json"));
    EXPECT_EQ(story->currentQuest, 3);
    // The money stays at 10 through another claim and another purchase, and the restart keeps it.
    EXPECT_EQ(player->money, 10);
  };
  expectTheEnd("at the end");
  Launch();
  expectTheEnd("after a restart");
  // The restarted game has no quest at place 3 to assign, so its log holds no such line.
  EXPECT_EQ(LogCount("assigned!"), 0);
}

TEST_F(StoryTest, AStoredPositionOutsideTheChainIsNamedAndTakenAsTheNearestPlace) {
  struct Case {
    int stored, taken;
  };
  // Places run from 0 to 3, with 3 the end of the story, so 7 is taken as 3 and -2 as 0.
  for (const Case& c : {Case{7, 3}, Case{-2, 0}}) {
    Launch(c.stored);
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(story->currentQuest, c.taken);
    // The message names the stored number, not the one taken in its place.
    EXPECT_EQ(LogCount("store: currentQuest " + std::to_string(c.stored) +
                       " is not a place in the story of 3 quests"),
              1);
  }
}

TEST_F(StoryTest, AHoleInTheChainIsNamedAndClosedWithItsStartEvent) {
  // The edit must be in place before Launch builds the world from it.
  editWorld = [](Json& world) {
    for (Json& object : world["objects"])
      if (object["name"] == "Base") object["components"][1]["quests"][1] = nullptr;
  };
  std::vector<int> started;
  Launch(1, [&] {
    for (int i = 0; i < 2; ++i)
      story->onQuestStartEvents[i].AddListener([&started, i] { started.push_back(i); });
  });
  EXPECT_EQ(LogCount("'Base': StoryQuestManager quests 1 names no quest; left out of the story"),
            1);
  ASSERT_EQ(story->quests.size(), 2u);
  EXPECT_EQ(story->onQuestStartEvents.size(), 2u);
  // With the hole closed, Medkit moves from place 2 to place 1. Place 0 is replayed and place 1 is
  // the current quest, so both listeners fire, in that order.
  EXPECT_EQ(started, (std::vector<int>{0, 1}));
  EXPECT_EQ(TextAt("Canvas/Story/Title"), "Medkit");
}

}  // namespace
}  // namespace storytest
