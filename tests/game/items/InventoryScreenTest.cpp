// The inventory screen: its grid in order, items used by a double tap or dragged onto the
// equipment slots and the player's picture, things thrown out into the world, the heal button
// and the figures. Built on the shop's world, whose screen size and drag helpers it shares.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../economy/ShopWorld.h"
#include "engine/ui/TapDetector.h"
#include "engine/ui/Text.h"
#include "game/combat/Armor.h"
#include "game/combat/SpecialWeapon.h"
#include "game/items/InventorySlot.h"
#include "game/items/InventoryUI.h"
#include "game/items/ItemAmmo.h"
#include "game/items/ItemPickup.h"
#include "game/items/ItemSpecial.h"

namespace armedtest {
namespace {

using Kind = Weapon::WeaponType;

// Drives the inventory screen through its own entry points, taps, drags and button calls, and
// compares the grid, the player and the inventory's lists afterwards. The setup puts the screen's
// template into the shop's world, ties it to the inventory, and builds the heal button that
// belongs to the playing screen. Most tests fill the inventory, open the screen, act on a slot by
// its index and read the grid back as text. Indices shift as entries leave the list, so each one
// holds only until the next change.
class InventoryScreenTest : public ShopWorld {
 protected:
  void SetUp() override {
    ShopWorld::SetUp();
    GameObject& root =
        engine.scene().Instantiate(engine.System<AssetDatabase>().LoadTemplate("inventory_screen"));
    ui = root.GetComponent<InventoryUI>();
    // The tie lets changes of the inventory reach the screen, which the heal button's test depends
    // on: it adds and removes items without ever opening the screen.
    inventory->inventoryUI = ui;
    // The playing screen's heal button: its icon and count inside the button shown or hidden.
    GameObject& button = engine.scene().CreateObject("Heal Button", &Find("Canvas").transform());
    ui->healButton = engine.scene().CreateObject("Icon", &button.transform()).AddComponent<Image>();
    ui->healsLeft = engine.scene().CreateObject("Count", &button.transform()).AddComponent<Text>();
    // Called once both parts are set. With no healing item held yet, this hides the button, the
    // state from which the tests start.
    ui->UpdateHealButton();
    Frame();
  }

  Item& Medkit() { return Asset("items/medkit.json"); }
  Item& Hammer() { return Asset("items/sledgehammer.json"); }
  ItemAmmo& Rounds() { return Asset<ItemAmmo>("items/rifle_rounds.json"); }
  ItemSpecial& Grenade() { return Asset<ItemSpecial>("items/grenade.json"); }
  // The button toggles, so this must be called on a closed screen. The wait matters to drags,
  // which aim at the centres of slots that are still growing until then.
  void Open() {
    ui->ClickInventoryButton();
    Run(0.5);  // grown in
  }
  InventorySlot& Slot(int i) { return *ui->slots.at(i); }
  // The filled slots in order, each as its name, followed by the count where the slot shows one:
  // two medkits read "Medkit 2", a sledgehammer just "Sledgehammer". Empty slots are passed over,
  // so an index here matches a slot's index only while the filled ones come first.
  std::vector<std::string> Grid() {
    std::vector<std::string> names;
    for (InventorySlot* slot : ui->slots)
      if (slot->item)
        names.push_back(slot->item->name +
                        (slot->count->gameObject().activeSelf() ? " " + slot->count->text : ""));
    return names;
  }
  // No time passes between the taps, so they fall within the window of a double tap. Before
  // another tap on the same slot, let that window run out, or the taps may pair up wrongly.
  void DoubleTap(int i) {
    auto* taps = Slot(i).GetComponent<TapDetector>();
    taps->Tap();
    taps->Tap();
  }
  Vec2 Target(const std::string& path) {
    return Centre(*ui->transform().Find(path)->gameObject().GetComponent<RectTransform>());
  }
  // The wait brings the icon back to its slot; a drag started sooner would measure its centre
  // somewhere on the way.
  void DragSlotOnto(int i, const std::string& target) {
    Drag(Centre(*Slot(i).icon), Target(target));
    Run(1.0);  // home again
  }
  GameObject* HealButton() { return &Find("Canvas/Heal Button"); }
  int Entries() { return static_cast<int>(inventory->items.size()); }

  InventoryUI* ui = nullptr;
  // Paths below the screen's root, as named in its template; renaming an object there breaks the
  // lookups.
  static constexpr const char* kWeaponSlot = "Screen/Panel/Equipment/Weapon/Frame/Slot";
  static constexpr const char* kArmorSlot = "Screen/Panel/Equipment/Armor/Frame/Slot";
  static constexpr const char* kPicture = "Screen/Panel/Player/Border";
};

TEST_F(InventoryScreenTest, TheButtonOpensTheScreenOverThePausedGameAndClosesIt) {
  Open();
  EXPECT_TRUE(ui->IsShowing());
  EXPECT_TRUE(Pause::paused);
  EXPECT_TRUE(hub->uiOpened);
  ui->ClickInventoryButton();
  EXPECT_FALSE(ui->IsShowing());
  EXPECT_FALSE(Pause::paused);
  EXPECT_FALSE(hub->uiOpened);
}

TEST_F(InventoryScreenTest, TheGridListsEntriesThenAmmunitionThenSpecialsNotHeld) {
  inventory->Add(Medkit(), -1);
  inventory->Add(Medkit(), -1);
  inventory->Add(Hammer(), -1);
  inventory->Add(Rounds(), 30);
  inventory->Add(Asset("items/shotgun_shells.json"), 0);  // a kind known, none held
  inventory->Add(Grenade(), 3);
  Open();
  EXPECT_EQ(Grid(),
            (std::vector<std::string>{"Medkit 2", "Sledgehammer", "Rifle Rounds 30", "Grenade 3"}));
  EXPECT_FALSE(Slot(0).removeButton->activeSelf()) << "every refresh hides the remove button";

  // Taken up, the grenade stays counted by its id but leaves the grid.
  DoubleTap(3);
  EXPECT_EQ(player->special->item, &Grenade());
  // Specials are counted under their id, which is 1 for the grenade. Taking it up spends none, so
  // the 3 remain and move from the grid to the special's own figure.
  EXPECT_EQ(inventory->specialsCount.at(1), 3);
  EXPECT_EQ(Grid(), (std::vector<std::string>{"Medkit 2", "Sledgehammer", "Rifle Rounds 30"}));
  EXPECT_EQ(ui->specialCount->text, "3");
}

TEST_F(InventoryScreenTest, AMedkitUsedByDoubleTapsCountsDownToNothingAndTheListMovesUp) {
  inventory->Add(Medkit(), -1);
  inventory->Add(Medkit(), -1);
  inventory->Add(Asset("items/cloth.json"), -1);
  // Below the player's full health, so that a heal shows as a rise.
  player->health = 100;
  Open();
  ASSERT_TRUE(HealButton()->activeSelf());
  EXPECT_EQ(ui->healsLeft->text, "x2");

  Slot(0).GetComponent<TapDetector>()->Tap();
  EXPECT_EQ(player->health, 100) << "one tap uses nothing";
  EXPECT_TRUE(Slot(0).removeButton->activeSelf()) << "it shows the remove button";
  Run(1.0);  // the screen holds the game, not the window of the taps
  Slot(0).GetComponent<TapDetector>()->Tap();
  EXPECT_EQ(player->health, 100) << "two taps a second apart use nothing";

  // Lets the lone tap above expire. Otherwise it would pair with the first tap of the next double
  // tap.
  Run(1.0);
  DoubleTap(0);
  EXPECT_GT(player->health, 100);
  EXPECT_EQ(Grid(), (std::vector<std::string>{"Medkit 1", "Cloth 1"}));
  EXPECT_EQ(ui->healsLeft->text, "x1");
  Run(1.0);
  // The last medkit takes its entry with it, so the cloth moves from slot 1 to slot 0.
  DoubleTap(0);
  EXPECT_EQ(Grid(), (std::vector<std::string>{"Cloth 1"}));
  EXPECT_EQ(inventory->IndexOf(Medkit()), -1);
  EXPECT_FALSE(HealButton()->activeSelf()) << "no healing item left";
}

TEST_F(InventoryScreenTest, TheHealButtonFollowsEveryChangeOfTheList) {
  EXPECT_FALSE(HealButton()->activeSelf());
  inventory->Add(Asset("items/bandage.json"), -1);
  inventory->Add(Medkit(), -1);
  ASSERT_TRUE(HealButton()->activeSelf());
  // The figure counts the first healing entry alone: one bandage and one medkit read x1, not x2. A
  // second bandage then makes it x2.
  EXPECT_EQ(ui->healsLeft->text, "x1");
  EXPECT_EQ(ui->healButton->sprite, "item_bandage") << "the first healing entry";
  inventory->Add(Asset("items/bandage.json"), -1);
  EXPECT_EQ(ui->healsLeft->text, "x2");
  inventory->Remove(Asset("items/bandage.json"));  // sold, thrown out or spent on a goal
  EXPECT_EQ(ui->healsLeft->text, "x1");

  player->health = 1;
  ui->UseHeal();
  EXPECT_GT(player->health, 1);
  EXPECT_EQ(ui->healButton->sprite, "item_medkit") << "the bandage is spent, the medkit next";
  // Spends the medkit, the last healing item, so the button goes. The further call below must cope
  // with an empty choice.
  ui->UseHeal();
  EXPECT_FALSE(HealButton()->activeSelf());
  const int health = player->health;
  ui->UseHeal();
  EXPECT_EQ(player->health, health) << "nothing left to use";
}

TEST_F(InventoryScreenTest, AWeaponDroppedOnItsSlotIsHeldAndComesBackWhenTakenOff) {
  inventory->Add(Medkit(), -1);
  inventory->Add(Hammer(), -1);
  Open();
  // The player holds the machete from the start, so this is a swap: the hammer leaves slot 1 and
  // the machete is added at the end.
  DragSlotOnto(1, kWeaponSlot);
  EXPECT_EQ(player->weapon.Get(), &WeaponAt("Sledgehammer"));
  EXPECT_EQ(Grid(), (std::vector<std::string>{"Medkit 1", "Machete"}))
      << "the hammer left the list, the machete came back to its end";
  EXPECT_EQ(ui->weaponSlot->transform().localScale().x, 1.2f) << "shown as filled";

  // Taking a weapon off leaves the player with the unarmed one, not with none, and the hammer goes
  // behind the machete.
  ui->DeselectWeapon();
  EXPECT_EQ(player->weapon.Get(), &WeaponAt("Unarmed"));
  EXPECT_EQ(Grid(), (std::vector<std::string>{"Medkit 1", "Machete", "Sledgehammer"}));
  EXPECT_EQ(ui->weaponSlot->transform().localScale().x, 1.0f);
}

TEST_F(InventoryScreenTest, ADropOfTheWrongKindChangesNothing) {
  inventory->Add(Hammer(), -1);
  inventory->Add(Medkit(), -1);
  inventory->Add(Asset("items/riot_gear.json"), -1);
  player->health = 100;
  Open();
  const std::vector<std::string> before = Grid();
  struct Case {
    int slot;
    const char* target;
  };
  // Three items on three targets make nine pairs; these are the six that do not fit. Nothing may
  // change in any of them, so the slot indices hold throughout the loop.
  for (const Case& c : {Case{0, kArmorSlot}, Case{0, kPicture}, Case{1, kWeaponSlot},
                        Case{1, kArmorSlot}, Case{2, kWeaponSlot}, Case{2, kPicture}}) {
    SCOPED_TRACE(std::string(Slot(c.slot).item->name) + " onto " + c.target);
    DragSlotOnto(c.slot, c.target);
    EXPECT_EQ(Grid(), before);
    EXPECT_EQ(player->weapon.Get(), &WeaponAt("Machete"));
    EXPECT_EQ(player->health, 100);
  }
  // The right kinds: the medkit on the picture heals, the riot gear on its slot is worn.
  DragSlotOnto(1, kPicture);
  EXPECT_GT(player->health, 100);
  EXPECT_EQ(Grid(), (std::vector<std::string>{"Sledgehammer", "Riot Gear"}));
  // The medkit is used up, so the riot gear has moved from slot 2 to slot 1.
  DragSlotOnto(1, kArmorSlot);
  EXPECT_EQ(player->armorSet.Get(), Find("Player/Armor/Riot Gear").GetComponent<Armor>());
  EXPECT_EQ(Grid(), (std::vector<std::string>{"Sledgehammer"}));
  EXPECT_EQ(ui->armorSlot->transform().localScale().x, 1.2f) << "shown as worn";
  ui->DeselectArmor();
  EXPECT_EQ(Grid(), (std::vector<std::string>{"Sledgehammer", "Riot Gear"}));
  EXPECT_EQ(ui->armorSlot->transform().localScale().x, 1.0f);
}

TEST_F(InventoryScreenTest, ThrownOutAmmunitionIsOnePickupCarryingTheWholeKind) {
  inventory->Add(Rounds(), 30);
  inventory->Add(Asset("items/rifle_ammo_box.json"), 90);
  inventory->Add(Asset("items/scrap_metal.json"), -1);
  inventory->Add(Asset("items/scrap_metal.json"), -1);
  Open();
  // Both rifle items feed one count, 30 + 90 = 120, shown under the rounds' name. The scrap was
  // added last but stands first, as list entries come before ammunition.
  ASSERT_EQ(Grid(), (std::vector<std::string>{"Scrap Metal 2", "Rifle Rounds 120"}));
  Slot(1).OnRemoveButton();
  // The kind stays in the table with a count of 0, so looking it up still works, but it no longer
  // has a slot.
  EXPECT_EQ(inventory->ammo.at(Kind::RIFLE), 0);
  EXPECT_EQ(Grid(), (std::vector<std::string>{"Scrap Metal 2"}));
  Slot(0).OnRemoveButton();
  EXPECT_EQ(Grid(), (std::vector<std::string>{"Scrap Metal 1"})) << "one unit of a list item";

  std::vector<ItemPickup*> thrown;
  for (ItemPickup* pickup : engine.scene().FindObjectsOfType<ItemPickup>())
    thrown.push_back(pickup);
  ASSERT_EQ(thrown.size(), 2u);
  // The pickups are found in the order thrown. The ammunition lies there as rifle rounds, though
  // 90 of the 120 came from the box.
  EXPECT_EQ(thrown[0]->count, 120);
  EXPECT_EQ(thrown[0]->item, &Rounds());
  EXPECT_EQ(thrown[1]->item, &Asset("items/scrap_metal.json"));

  // Out of the player's reach when it lands, so that it is not taken straight back.
  ui->DiactivateUI();
  // Closing the screen ends the pause, so the things can fall and the player could pick them up.
  // The unchanged counts below show that neither was taken back.
  Run(3);
  EXPECT_EQ(inventory->ammo.at(Kind::RIFLE), 0);
  EXPECT_EQ(inventory->itemsCount.at(0), 1);
  ASSERT_EQ(engine.scene().FindObjectsOfType<ItemPickup>().size(), 2u) << "both still lie there";
  EXPECT_GT(glm::length(thrown[1]->transform().position() - player->transform().position()), 1.2f);
}

TEST_F(InventoryScreenTest, TheFiguresAndTheExperienceBar) {
  struct Case {
    int level, xp;
    float fraction;
    const char* text;
  };
  // The bar's width is experience over what the level asks for: 5 / 10 = 0.5 and 30 / 40 = 0.75.
  // The values are written straight into the player, so 25 of 25 stays a full bar and no level is
  // gained.
  for (const Case& c : {Case{1, 5, 0.5f, "5 / 10"}, Case{1, 0, 0.0f, "0 / 10"},
                        Case{3, 30, 0.75f, "30 / 40"}, Case{2, 25, 1.0f, "25 / 25"}}) {
    SCOPED_TRACE(c.text);
    player->level = c.level;
    player->xp = c.xp;
    ui->UpdateUI();
    EXPECT_FLOAT_EQ(ui->xpProgress->localScale().x, c.fraction);
    EXPECT_EQ(ui->xpCount->text, c.text);
  }
  player->money = 75;
  player->health = 9;
  player->armor = 2;
  ui->UpdateUI();
  EXPECT_EQ(ui->moneyCount->text, "75$");
  EXPECT_EQ(ui->healthStat->text, "Health: 9");
  EXPECT_EQ(ui->damageStat->text, "Damage: " + std::to_string(player->damage()));
  EXPECT_EQ(ui->armorStat->text, "Armor: 2");
}

TEST_F(InventoryScreenTest, NothingVanishesWhenAWeaponIsSwappedInAFullList) {
  inventory->Add(Hammer(), -1);
  // Each riot gear takes an entry of its own instead of stacking, so these fill the list behind
  // the hammer in slot 0.
  for (int i = 1; i < inventory->space; ++i) inventory->Add(Asset("items/riot_gear.json"), -1);
  ASSERT_TRUE(inventory->IsFull());
  Open();
  DragSlotOnto(0, kWeaponSlot);
  EXPECT_EQ(player->weapon.Get(), &WeaponAt("Sledgehammer"));
  // One entry leaves and one comes in, so the list is exactly full again. The swap must count the
  // room the hammer frees, or the machete would have no place to go.
  EXPECT_EQ(Entries(), inventory->space);
  EXPECT_EQ(inventory->items.back(), &Asset("items/machete.json")) << "the machete took its room";
  EXPECT_EQ(inventory->IndexOf(Hammer()), -1);

  // Taking the weapon off with no room refuses: it stays held.
  ui->DeselectWeapon();
  EXPECT_EQ(player->weapon.Get(), &WeaponAt("Sledgehammer"));
  EXPECT_EQ(inventory->IndexOf(Hammer()), -1);
  EXPECT_EQ(*Toast(), "Inventory full");

  // A set worn leaves the list; the next one worn sends it back.
  Item& gear = Asset("items/riot_gear.json");
  // Slot 0 holds riot gear now that the hammer is gone. Wearing the first set frees one entry,
  // with the machete still last.
  DoubleTap(0);
  EXPECT_EQ(Entries(), inventory->space - 1);
  Run(1.0);
  DoubleTap(0);
  EXPECT_EQ(Entries(), inventory->space - 1);
  // The second swap is one out, one in. The machete was last before it, so gear at the end can
  // only be the set just taken off.
  EXPECT_EQ(inventory->items.back(), &gear) << "the first set came back";
  EXPECT_EQ(player->armorSet.Get(), Find("Player/Armor/Riot Gear").GetComponent<Armor>());
}

}  // namespace
}  // namespace armedtest
