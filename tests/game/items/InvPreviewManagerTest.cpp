// The pickup cards: what each kind reads, four listed at most with the oldest pushed out, and
// every card gone after its 4.5 s and its shrink.

#include <vector>

#include "PickupWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pickuptest {
namespace {

class InvPreviewManagerTest : public PickupWorld {
 protected:
  std::vector<InvPreviewItem*> Alive() {
    return engine.scene().FindObjectsOfType<InvPreviewItem>();
  }
};

TEST_F(InvPreviewManagerTest, EachKindOfCardReadsAsThePlayerExpects) {
  auto& medkit = Asset("items/medkit.json");
  cards->Add(medkit);
  player->AddMoney(25, true);
  player->AddXP(25, true);
  player->AddMoney(5, false);  // no card asked for
  ASSERT_EQ(cards->items.size(), 3u);

  InvPreviewItem& item = *cards->items[0];
  EXPECT_EQ(item.title->text, "Picked up:");  // as the template has it
  EXPECT_EQ(item.name->text, "Medkit");
  EXPECT_EQ(item.icon->sprite, "item_medkit");
  EXPECT_EQ(item.icon->transform().localScale(), Vec3(1.0f));
  EXPECT_EQ(item.background->color, Color(0.25f, 0.55f, 1, 100 / 255.0f));  // rare

  InvPreviewItem& money = *cards->items[1];
  EXPECT_EQ(money.title->text, "Money earned:");
  EXPECT_EQ(money.name->text, "25$");
  EXPECT_EQ(money.icon->sprite, "item_cash");
  EXPECT_FLOAT_EQ(money.icon->transform().localScale().x, 0.93f);

  InvPreviewItem& xp = *cards->items[2];
  EXPECT_EQ(xp.title->text, "XP earned:");
  EXPECT_EQ(xp.name->text, "25 XP");
  EXPECT_EQ(xp.icon->sprite, "item_xp");

  // They pop up from nothing to the template's size.
  EXPECT_EQ(item.transform().localScale(), Vec3(0.0f));
  Seconds(0.5);
  EXPECT_EQ(item.transform().localScale(), Vec3(1.0f));
  EXPECT_EQ(item.transform().parent(), cards->container.Get());
}

TEST_F(InvPreviewManagerTest, AFifthCardPushesTheOldestOutAndEachGoesAfter4_5Seconds) {
  auto& cloth = Asset("items/cloth.json");
  for (int i = 0; i < 4; ++i) cards->Add(cloth);
  Ref<InvPreviewItem> oldest = cards->items.front().Get();
  Seconds(1);
  cards->AddXP(3);
  ASSERT_EQ(cards->items.size(), 4u);
  EXPECT_EQ(std::find(cards->items.begin(), cards->items.end(), oldest), cards->items.end());
  Seconds(0.3);
  ASSERT_TRUE(oldest);
  EXPECT_LT(oldest->transform().localScale().x, 1.0f);  // shrinking at once
  Seconds(0.2);
  EXPECT_FALSE(oldest);
  EXPECT_EQ(Alive().size(), 4u);

  // The other three first cards end at 4.5 s; the pushed-out one does nothing then.
  Seconds(3.1);  // 4.6 s after the first four
  EXPECT_EQ(cards->items.size(), 1u);
  Seconds(0.5);
  EXPECT_EQ(Alive().size(), 1u);
  Seconds(1);  // 4.5 s and the shrink after the experience card
  EXPECT_TRUE(cards->items.empty());
  EXPECT_TRUE(Alive().empty());
}

TEST_F(InvPreviewManagerTest, ACardDestroyedBeforeItsTimeIsDroppedFromTheList) {
  cards->AddMoney(1);
  Destroy(cards->items[0]->gameObject());
  Seconds(4.6);
  EXPECT_TRUE(cards->items.empty());
}

}  // namespace
}  // namespace pickuptest
