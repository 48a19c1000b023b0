// Scenes, templates and data assets read from JSON, and the messages a broken file gets.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Loadable.h"
#include "engine/core/Probe.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"

using namespace engine;
using coretest::Blade;
using coretest::Mover;
using coretest::Weapon;
using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// An assets folder of its own per test, filled from the text in the test.
class Loading : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test and has the test info ready by then, so the name
  // can be read here. `folder` and `engine` already exist because members are built before this
  // body runs. The journal is static and outlives the fixture, so entries from an earlier test
  // would otherwise be counted in this one.
  Loading() {
    auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder = std::string(info->test_suite_name()) + "." + info->name();
    // A case of BrokenScenes reports as `Loading/BrokenScenes.NameTheFileThePlaceAndTheFault/0`;
    // left alone, the slashes would make nested folders instead of one folder name.
    std::replace(folder.begin(), folder.end(), '/', '_');  // parameterised names
    // Must come after `folder` is set, since root() is built from it: with an empty name this
    // would delete the folders of the other tests too. Clearing files left by an earlier run
    // matters to the cases that expect a file not to be found.
    fs::remove_all(root());
    engine.assetsDirectory = root().string();
    coretest::Probe::journal.clear();
  }
  fs::path root() const { return fs::path(LR_BINARY_DIR) / "test-assets" / folder; }
  // Opening the stream truncates, so writing the same path twice replaces the text, which the
  // tests that repair a broken file depend on. The unnamed stream closes at the end of its
  // statement, so the text is on disk before a loader opens it.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root() / path).parent_path());
    std::ofstream(root() / path) << text;
  }
  // Goes through a real file so that messages carry a file name; this is where the `scene.json` in
  // the expected texts comes from. Calling it again in one test overwrites that file but keeps the
  // same engine and scene.
  void LoadSceneText(const std::string& text) {
    Write("scene.json", text);
    LoadScene(engine, "scene.json");
  }
  // The message of the LoadError that loading the scene text throws.
  std::string ErrorOf(const std::string& text) {
    // LoadError is the one type caught, so any other exception escapes and fails the test instead
    // of passing for a message.
    try {
      LoadSceneText(text);
    } catch (const LoadError& e) {
      return e.what();
    }
    // A load that succeeds gives this text, which matches none of the expected messages, so a
    // missing error shows up as a readable mismatch.
    return "(loaded without error)";
  }
  // Takes the path from a root object down, as in `Guard/Pocket`, and requires that the object
  // exists and has a Mover. EXPECT is used because the ASSERT macros return without a value, which
  // a function returning a reference does not allow.
  Mover& MoverAt(const std::string& path) {
    GameObject* o = engine.scene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->GetComponent<Mover>();
  }
  // The database belongs to the engine, so what a scene load has read is what the tests get here;
  // the template test compares pointers to prove it.
  AssetDatabase& assets() { return engine.System<AssetDatabase>(); }

  std::string folder;
  Engine engine;
};

// Guard is listed before Dog but refers to it in `buddy`, `anchor` and `onArrive`, so references
// can be settled only once the objects exist. `mode` is given by name on Guard and by number on
// Dog, and both forms must load.
TEST_F(Loading, ObjectsGetTheirSettingsChildrenAndEveryKindOfField) {
  Write("weapons/knife.json", R"({"type": "Blade", "title": "Knife", "damage": 3, "reach": 0.5})");
  LoadSceneText(R"({
    "settings": {"fog": 0.1},
    "objects": [
      {"name": "Guard", "tag": "Enemy", "layer": 6, "position": [1, 2, 3],
       "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "Mover", "speed": 2.5, "hits": 3, "armed": true,
                       "label": "north gate", "offset": [0, 1, 0], "turn": [0, 0, 90],
                       "mode": "FAST", "path": [4, 5], "range": [0.5, 1.5],
                       "loot": [{"item": "Bandage", "count": 2, "spot": "Guard/Pocket"}],
                       "target": "Guard/Pocket", "buddy": "Dog", "anchor": "Dog",
                       "weapon": "weapons/knife.json",
                       "onArrive": [{"target": "Dog", "method": "Mover.Arrive"}]}],
       "children": [{"name": "Pocket", "active": false}]},
      {"name": "Dog", "components": [{"type": "Mover", "mode": 0},
                                     {"type": "Transform", "localPosition": [0, 0, 7]}]}]})");

  GameObject& guard = *engine.scene().Find("Guard");
  EXPECT_EQ(guard.tag, "Enemy");
  EXPECT_EQ(guard.layer, 6);
  EXPECT_EQ(guard.transform().position(), Vec3(1, 2, 3));
  // The file gives angles in degrees while the object holds a rotation, so the value comes back
  // through a conversion and is compared with a tolerance. The same holds for `turn` below.
  EXPECT_NEAR(guard.transform().eulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(guard.transform().localScale(), Vec3(2));
  // Pocket is authored inactive, so this also shows that Find reaches inactive objects.
  GameObject& pocket = *engine.scene().Find("Guard/Pocket");
  EXPECT_FALSE(pocket.activeSelf());

  Mover& m = MoverAt("Guard");
  EXPECT_FLOAT_EQ(m.speed, 2.5f);
  // speedAtAwake starts at -1, so 2.5 proves both that Awake ran and that `speed` had been filled
  // by then.
  EXPECT_FLOAT_EQ(m.speedAtAwake, 2.5f);  // fields are in place before the creation call
  EXPECT_EQ(m.hits, 3);
  EXPECT_TRUE(m.armed);
  EXPECT_EQ(m.label, "north gate");
  EXPECT_EQ(m.offset, Vec3(0, 1, 0));
  EXPECT_NEAR(EulerAngles(m.turn).z, 90, 1e-3f);
  EXPECT_EQ(m.mode, coretest::Mode::FAST);
  EXPECT_THAT(m.path, testing::ElementsAre(4, 5));
  EXPECT_THAT(m.range, testing::ElementsAre(0.5f, 1.5f));
  ASSERT_EQ(m.loot.size(), 1u);
  EXPECT_EQ(m.loot[0].item, "Bandage");
  EXPECT_EQ(m.loot[0].count, 2);
  EXPECT_EQ(m.loot[0].spot.Get(), &pocket);
  EXPECT_EQ(m.target.Get(), &pocket);
  EXPECT_EQ(m.buddy.Get(), &MoverAt("Dog"));  // a reference to an object loaded later
  EXPECT_EQ(m.anchor.Get(), &engine.scene().Find("Dog")->transform());
  // The Transform listed among Dog's components set the fields of the transform Dog already has.
  // As Dog is a root, its local position of 7 along z is also its world position.
  EXPECT_EQ(m.anchor->position(), Vec3(0, 0, 7));
  ASSERT_NE(m.weapon, nullptr);
  EXPECT_EQ(m.weapon->title, "Knife");
  // The field is declared as a Weapon pointer, but the `type` in the file decides what is built,
  // so the cast to Blade succeeds and `reach` is filled.
  EXPECT_FLOAT_EQ(dynamic_cast<Blade*>(m.weapon)->reach, 0.5f);
  // Loading must not fire the event: Dog's count starts at 0 and has to be exactly 1 after this
  // one call.
  m.onArrive.Invoke();
  EXPECT_EQ(MoverAt("Dog").arrivals, 1);
  EXPECT_EQ(engine.scene().settings["fog"], 0.1);
}

// Paths inside a template start at the template's root, so its child is plain `Head` and `.` is
// the root itself, while scene paths start with a root object's name. The template's `prefab`
// names the template itself, which is a reference and not a nesting, so it must load.
TEST_F(Loading, ATemplatePlacedInTheSceneAndReferencedFromAField) {
  Write("templates/zombie.json", R"({
    "name": "Zombie", "tag": "Enemy",
    "components": [{"type": "Mover", "speed": 1, "target": "Head", "buddy": ".",
                    "prefab": {"template": "zombie"}}],
    "children": [{"name": "Head"}]})");
  LoadSceneText(R"({"objects": [
    {"name": "Spawner", "components": [{"type": "Mover", "prefab": {"template": "zombie"},
                                        "target": "Zombie 1/Head"}]},
    {"template": "zombie", "name": "Zombie 1", "position": [4, 0, 2]}]})");

  GameObject& placed = *engine.scene().Find("Zombie 1");
  // The placing entry gives a name and a position but no tag, so the tag has to come from the
  // template.
  EXPECT_EQ(placed.tag, "Enemy");
  EXPECT_EQ(placed.transform().position(), Vec3(4, 0, 2));
  EXPECT_TRUE(placed.activeInHierarchy());
  Mover& m = *placed.GetComponent<Mover>();
  EXPECT_EQ(m.target.Get(), engine.scene().Find("Zombie 1/Head"));  // its own head
  EXPECT_EQ(m.buddy.Get(), &m);

  // Spawner comes before the placed zombie and finds it by the name given at placement, not by the
  // template's own name.
  EXPECT_EQ(MoverAt("Spawner").target.Get(), engine.scene().Find("Zombie 1/Head"));
  GameObject* prefab = MoverAt("Spawner").prefab.Get();
  ASSERT_NE(prefab, nullptr);
  EXPECT_TRUE(prefab->isTemplate());
  EXPECT_FALSE(prefab->activeInHierarchy());
  EXPECT_EQ(engine.scene().Find("Zombie"), nullptr);  // templates are not in the scene
  // The two are Spawner's Mover and the one on Zombie 1; a third sits on the template and must not
  // be found.
  EXPECT_EQ(engine.scene().FindObjectsOfType<Mover>().size(), 2u);
  EXPECT_EQ(&assets().LoadTemplate("zombie"), prefab);  // read once

  // The copy is active although the template is not, and its `target` must lead to the copy's own
  // Head. Were the reference copied unchanged, it would still point into the template.
  GameObject& spawned = Instantiate(*prefab, Vec3(0, 0, 9), Identity());
  EXPECT_TRUE(spawned.activeInHierarchy());
  EXPECT_EQ(spawned.transform().position(), Vec3(0, 0, 9));
  EXPECT_EQ(spawned.GetComponent<Mover>()->target.Get(),
            &spawned.transform().Find("Head")->gameObject());
}

// Listed components are paired by type and order with those the template has. For Twice, the first
// Mover entry pairs with the template's and, being empty, leaves its speed at 1; the second finds
// no partner and is added with speed 7.
TEST_F(Loading, ComponentsListedOnAPlacedTemplateSetTheFieldsOfItsOwn) {
  Write("templates/zombie.json", R"({
    "name": "Zombie", "components": [{"type": "Mover", "speed": 1, "hits": 5}]})");
  LoadSceneText(R"({"objects": [
    {"template": "zombie", "name": "Fast", "components": [{"type": "Mover", "speed": 4}]},
    {"template": "zombie", "name": "Twice", "components": [{"type": "Mover"}, {"type": "Mover",
                                                            "speed": 7}]}]})");
  GameObject& fast = *engine.scene().Find("Fast");
  ASSERT_EQ(fast.GetComponents<Mover>().size(), 1u);
  EXPECT_FLOAT_EQ(fast.GetComponent<Mover>()->speed, 4);
  // `hits` is not listed on the placed object, so the template's 5 must survive the change of
  // `speed`.
  EXPECT_EQ(fast.GetComponent<Mover>()->hits, 5);
  auto twice = engine.scene().Find("Twice")->GetComponents<Mover>();
  ASSERT_EQ(twice.size(), 2u);  // the second one is new
  EXPECT_FLOAT_EQ(twice[0]->speed, 1);
  EXPECT_FLOAT_EQ(twice[1]->speed, 7);
}

// Loading the sword reads the axe, which refers back to the sword while that is still being read.
// The sword must therefore be findable before its fields are complete, or the two would load each
// other without end.
TEST_F(Loading, DataAssetsAreSharedAndMayReferToEachOther) {
  Write("items/b_sword.json", R"({"type": "Weapon", "title": "Sword", "damage": 5,
                                  "upgrade": "items/a_axe.json"})");
  Write("items/a_axe.json", R"({"type": "Weapon", "title": "Axe", "damage": 8,
                                "upgrade": "items/b_sword.json"})");
  Write("items/notes.txt", "not an asset");
  auto* sword = assets().Load<Weapon>("items/b_sword.json");
  EXPECT_EQ(sword->upgrade->title, "Axe");
  EXPECT_EQ(sword->upgrade->upgrade, sword);
  EXPECT_EQ(sword->assetPath, "items/b_sword.json");
  // The files were loaded sword first, yet the axe must come first here. The pointers must equal
  // those already held, and the text file in the folder is passed over without an error.
  auto all = assets().LoadFolder("items", typeid(Weapon));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], sword->upgrade);  // sorted by path
  EXPECT_EQ(all[1], sword);
}

// The opposite direction is allowed: a Blade file fills a Weapon field in the first test. A plain
// Weapon lacks the fields of a Blade, so it cannot stand in for one.
TEST_F(Loading, AnAssetOfTheWrongKindIsRefused) {
  Write("items/sword.json", R"({"type": "Weapon", "title": "Sword"})");
  try {
    assets().Load<Blade>("items/sword.json");
    FAIL();
  } catch (const LoadError& e) {
    EXPECT_STREQ(e.what(), "items/sword.json: is a Weapon, expected a Blade");
  }
}

TEST_F(Loading, PathsStayInsideTheAssetsFolder) {
  // The paths climb out at once, climb out after entering a folder (`items/../../secret.json`
  // comes down to `../secret.json`), or are absolute. Joining an absolute path to a folder with
  // std::filesystem drops the folder, so joining alone would not confine it.
  for (std::string path : {"../secret.json", "items/../../secret.json", "/etc/passwd"}) {
    try {
      assets().ReadJson(path);
      // Records the failure and goes on, so one accepted path does not hide the result of the
      // others.
      ADD_FAILURE() << path;
    } catch (const LoadError& e) {
      EXPECT_THAT(e.what(), HasSubstr("must stay inside the assets folder")) << path;
    }
  }
}

// `message` need only occur somewhere in the error, so some cases leave out the leading file name.
struct BadScene {
  std::string text;
  std::string message;
};

// Inherits the whole fixture, so each case runs with its own folder, engine and scene.
class BrokenScenes : public Loading, public testing::WithParamInterface<BadScene> {};

TEST_P(BrokenScenes, NameTheFileThePlaceAndTheFault) {
  EXPECT_THAT(ErrorOf(GetParam().text), HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Loading, BrokenScenes,
    testing::Values(
        BadScene{"{\"objects\": [\n  {\"name\": \"A\",, }\n]}",
                 "scene.json:2:16: not valid JSON: syntax error"},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "scene.json: at /objects/0/components/0/type: unknown component type 'Nope'"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "sped": 1}]}]})",
                 "scene.json: at /objects/0/components/0/sped: unknown field 'sped' of Mover"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "speed": "fast"}]}]})",
                 "scene.json: at /objects/0/components/0/speed: expected a number, found string"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "hits": 2.5}]}]})",
                 "at /objects/0/components/0/hits: expected a whole number, found 2.5"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "offset": [1, 2]}]}]})",
                 "at /objects/0/components/0/offset: expected an array of 3 numbers"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "path": [1, "x"]}]}]})",
                 "at /objects/0/components/0/path/1: expected a number, found string"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "target": "Ghost"}]}]})",
                 "scene.json: at /objects/0/components/0/target: no object at path 'Ghost'"},
        BadScene{R"({"objects": [{"name": "A"}, {"components": [{"type": "Mover",
                    "buddy": "A"}]}]})",
                 "at /objects/1/components/0/buddy: object 'A' has no Mover"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "mode": "FASTER"}]}]})",
                 "at /objects/0/components/0/mode: unknown name 'FASTER' (expected one of: "
                 "SLOW, FAST)"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover",
                    "loot": [{"item": "Rope", "cnt": 1}]}]}]})",
                 "at /objects/0/components/0/loot/0/cnt: unknown field 'cnt' of Loot"},
        BadScene{R"({"objects": [{"components": [{"type": "Transform", "position": [1, 2, 3]}]}]})",
                 "at /objects/0/components/0/position: unknown field 'position' of Transform"},
        BadScene{R"({"objects": [{"name": "A", "layer": 40}]})",
                 "at /objects/0/layer: a layer is a number from 0 to 31"},
        BadScene{R"({"objects": [{"name": "A", "colour": "red"}]})",
                 "at /objects/0/colour: unknown key 'colour' of an object"},
        BadScene{R"({"object": []})", "scene.json: at /object: unknown key 'object' of a scene"},
        BadScene{R"({"objects": [{"children": [{"name": 5}]}]})",
                 "at /objects/0/children/0/name: expected a string, found number"},
        BadScene{R"({"objects": [{"template": "ghost"}]})", "templates/ghost.json: file not found"},
        // Numbers fit their field or name its range.
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "hits": 1e308}]}]})",
                 "at /objects/0/components/0/hits: expected a whole number from -2147483648 "
                 "to 2147483647, found 1e+308"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "hits": 3000000000}]}]})",
                 "at /objects/0/components/0/hits: expected a whole number from -2147483648 "
                 "to 2147483647, found 3000000000"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "hits": -9e18}]}]})",
                 "at /objects/0/components/0/hits: expected a whole number from"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "mode": 4294967296}]}]})",
                 "at /objects/0/components/0/mode: expected a whole number from"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "speed": 1e39}]}]})",
                 "at /objects/0/components/0/speed: expected a number from -3.4e+38 to "
                 "3.4e+38, found 1e+39"},
        BadScene{R"({"objects": [{"position": [0, -1e39, 0]}]})",
                 "at /objects/0/position/1: expected a number from -3.4e+38 to 3.4e+38"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover", "path": [1, 1e300]}]}]})",
                 "at /objects/0/components/0/path/1: expected a whole number from"},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Mover", "onArrive": [
                    {"target": "A", "method": "Arrive", "arg": 1e39}]}]}]})",
                 "at /objects/0/components/0/onArrive/0/arg: expected a number from"},
        BadScene{"{\"objects\": [\n  {\"position\": [0, 1e400, 0]}]}",
                 "scene.json:2:24: not valid JSON: the number 1e400 is out of range"},
        BadScene{R"({"objects": [{"components": [{"type": "Mover",
                    "weapon": "weapons/none.json"}]}]})",
                 "scene.json: at /objects/0/components/0/weapon: weapons/none.json: file not "
                 "found"}));

TEST_F(Loading, FaultsInsideTemplatesAndAssetsNameThoseFiles) {
  // The place in the message is counted within the template file, so it starts at `/children/0`
  // and not at the scene's `/objects/0`.
  Write("templates/bad.json", R"({"name": "Bad", "children": [{"components": [
                                   {"type": "Mover", "target": "Nose"}]}]})");
  EXPECT_THAT(ErrorOf(R"({"objects": [{"template": "bad"}]})"),
              HasSubstr("templates/bad.json: at /children/0/components/0/target: no object at "
                        "path 'Nose' in template 'Bad'"));

  // Here the message chains both places: the field in the scene that asked for the asset, then the
  // file and field at fault.
  Write("weapons/axe.json", "{\"type\": \"Weapon\",\n \"damage\": \"lots\"}");
  EXPECT_THAT(ErrorOf(R"({"objects": [{"components": [{"type": "Mover",
                         "weapon": "weapons/axe.json"}]}]})"),
              HasSubstr("at /objects/0/components/0/weapon: weapons/axe.json: at /damage: "
                        "expected a number, found string"));

  Write("weapons/typo.json", "{\"type\": \"Weapon\"\n \"damage\": 1}");
  EXPECT_THAT(ErrorOf(R"({"objects": [{"components": [{"type": "Mover",
                         "weapon": "weapons/typo.json"}]}]})"),
              HasSubstr("weapons/typo.json:2:9: not valid JSON"));  // where the bad token ends
}

// Fine and Placed stand before Broken, so they may already be built when the bad `hits` is met and
// have to be taken away again.
TEST_F(Loading, AFailedLoadLeavesNothingHalfBuiltBehind) {
  Write("templates/zombie.json",
        R"({"name": "Zombie", "components": [{"type": "coretest::Probe"}]})");
  ErrorOf(R"({"objects": [{"name": "Fine", "components": [{"type": "coretest::Probe"}]},
                          {"template": "zombie", "name": "Placed"},
                          {"name": "Broken", "components": [{"type": "Mover", "hits": "x"}]}]})");
  // Running a frame gives anything left over the chance to wake or start, which the empty journal
  // then rules out.
  engine.Frame(1 / 60.f);
  EXPECT_EQ(engine.scene().Find("Fine"), nullptr);
  EXPECT_EQ(engine.scene().Find("Placed"), nullptr);
  EXPECT_EQ(engine.scene().Find("Broken"), nullptr);
  EXPECT_TRUE(coretest::Probe::journal.empty());  // nothing woke
  // The template itself was whole and stays usable.
  Instantiate(assets().LoadTemplate("zombie"));
  engine.Frame(1 / 60.f);
  // Exactly one start: that of the copy just made. Neither the template nor the zombie from the
  // failed scene may add another.
  EXPECT_EQ(coretest::Probe::Count("Zombie.Start"), 1);
}

// A template that loads well is kept and handed out again, so a failed one must be dropped
// entirely. Otherwise the second call would return the unfinished object instead of throwing, and
// the repaired file would not be read.
TEST_F(Loading, ABrokenTemplateIsNotKeptHalfRead) {
  Write("templates/zombie.json", R"({"name": "Zombie", "components": [{"type": "Mover",
                                     "hits": "x"}]})");
  EXPECT_THROW(assets().LoadTemplate("zombie"), LoadError);
  EXPECT_THROW(assets().LoadTemplate("zombie"), LoadError);  // still broken, not half a zombie
  Write("templates/zombie.json", R"({"name": "Zombie", "components": [{"type": "Mover",
                                     "hits": 2}]})");
  EXPECT_EQ(assets().LoadTemplate("zombie").GetComponent<Mover>()->hits, 2);
}

TEST_F(Loading, AssetsReadAlongsideABrokenOneAreReadAgainOnceItIsFixed) {
  // `zeal` is no field of Weapon and comes after `upgrade`, so c.json may already be read, and
  // pointing at this asset, when the fault is met. Dropping a alone would leave c with a pointer
  // to a discarded object, so c has to go too.
  Write("items/a.json", R"({"type": "Weapon", "upgrade": "items/c.json", "zeal": 1})");
  Write("items/c.json", R"({"type": "Weapon", "title": "C", "upgrade": "items/a.json"})");
  EXPECT_THROW(assets().Load<Weapon>("items/a.json"), LoadError);
  Write("items/a.json", R"({"type": "Weapon", "title": "A", "upgrade": "items/c.json"})");
  // Asks for c first, so a stale copy of it would show: its `upgrade` must be the repaired asset
  // titled A, which in turn points back to this same c.
  Weapon* c = assets().Load<Weapon>("items/c.json");
  EXPECT_EQ(c->upgrade->title, "A");
  EXPECT_EQ(c->upgrade->upgrade, c);
}

TEST_F(Loading, AFailedSceneKeepsTheSettingsItHad) {
  LoadSceneText(R"({"settings": {"fog": 0.1}})");
  // The new settings are valid and the fault lies in the objects, so settings may be taken over
  // only after the objects have loaded.
  ErrorOf(R"({"settings": {"fog": 0.9}, "objects": [{"name": 1}]})");
  EXPECT_EQ(engine.scene().settings["fog"], 0.1);
}

// Reading a leads to b, which leads to a again. The error is raised at the entry that closes the
// loop, so it names b.json although the scene asked for a.
TEST_F(Loading, ATemplateThatContainsItselfIsAnErrorNotACrash) {
  Write("templates/a.json", R"({"name": "A", "children": [{"template": "b"}]})");
  Write("templates/b.json", R"({"name": "B", "children": [{"template": "a"}]})");
  EXPECT_THAT(ErrorOf(R"({"objects": [{"template": "a"}]})"),
              HasSubstr("templates/b.json: at /children/0/template: template 'a' contains "
                        "itself"));
}

// Unlike nesting, a reference needs no copy of its target, so this loop is legal. Bag is read
// while zombie is still unfinished, and its `prefab` must still get the address of the final
// zombie.
TEST_F(Loading, ATemplateMayReferToOneThatContainsIt) {
  Write("templates/zombie.json", R"({"name": "Zombie", "children": [{"template": "bag"}]})");
  Write("templates/bag.json", R"({"name": "Bag", "components": [{"type": "Mover",
                                  "prefab": {"template": "zombie"}}]})");
  GameObject& zombie = assets().LoadTemplate("zombie");
  EXPECT_EQ(assets().LoadTemplate("bag").GetComponent<Mover>()->prefab.Get(), &zombie);
}

}  // namespace

TEST_F(Loading, AComponentMayBeAuthoredSwitchedOff) {
  // `enabled` is accepted on a component although Mover declares no such field, and leaving it out
  // means switched on.
  LoadSceneText(R"({"objects": [{"name": "Guard", "components": [
      {"type": "Mover", "enabled": false}, {"type": "Mover", "speed": 2}]}]})");
  auto movers = engine.scene().Find("Guard")->GetComponents<Mover>();
  ASSERT_EQ(movers.size(), 2u);
  EXPECT_FALSE(movers[0]->enabled());
  EXPECT_TRUE(movers[1]->enabled());
  // The number 1 is not taken for true.
  EXPECT_THAT(ErrorOf(R"({"objects": [{"components": [{"type": "Mover", "enabled": 1}]}]})"),
              HasSubstr("/objects/0/components/0/enabled: expected true or false"));
}

namespace {
// `levels` objects, each the only child of the one before.
std::string NestedObjects(int levels, const std::string& leaf = "{}") {
  // Built with loops, so making the text needs no deep calls itself. With `levels` 2 the result is
  // N holding N holding the leaf, so the leaf lies one level below the last N.
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
  text += leaf;
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}
}  // namespace

TEST_F(Loading, NestingPastASaneDepthIsRefusedNotACrash) {
  // Scene objects, settings and templates, nested far deeper than a stack holds calls.
  EXPECT_THAT(ErrorOf(R"({"objects": [)" + NestedObjects(10000) + "]}"),
              testing::MatchesRegex("scene\\.json: at /objects/0(/children/0)+: nested too "
                                    "deeply .*"));
  // Settings have no fixed fields, so the depth limit has to cover arbitrary JSON as well as
  // objects.
  EXPECT_THAT(ErrorOf(R"({"settings": {"deep": )" + std::string(10000, '[') +
                      std::string(10000, ']') + "}}"),
              testing::MatchesRegex("scene\\.json: at /settings/deep(/0)+: nested too deeply .*"));
  Write("templates/deep.json", NestedObjects(10000));
  EXPECT_THAT(ErrorOf(R"({"objects": [{"template": "deep"}]})"),
              testing::StartsWith("templates/deep.json: at /children/0/children/0"));
  // None of the refused loads may leave a root object in the scene.
  EXPECT_EQ(engine.scene().roots().size(), 0u);

  // Text already parsed is checked the same way.
  // Built by moves: a copy of such a tree would recurse as deep.
  auto wrap = [](const char* key, Json inner) {
    // Yields an object with one key whose value is an array holding just `inner`, the shape that
    // `children` and `objects` have in a file.
    Json outer = Json::object();
    outer[key].push_back(std::move(inner));
    return outer;
  };
  Json deep = Json::object();
  // Grows the tree from the inside out: each round puts what exists so far under a new parent.
  // Moving from `deep` and assigning to it in one statement is fine, because wrap has returned
  // before the assignment.
  for (int i = 0; i < 10000; ++i) deep = wrap("children", std::move(deep));
  // Must run before the next line, which moves the tree out of `deep`.
  EXPECT_THROW(BuildTemplate(engine.scene(), deep, "made.json", assets()), LoadError);
  EXPECT_THROW(LoadSceneJson(engine, wrap("objects", std::move(deep)), "made.json"), LoadError);

  // A hundred levels is deep for a scene and still fine.
  LoadSceneText(R"({"objects": [)" + NestedObjects(100, R"({"name": "Leaf"})") + "]}");
  // The loop starts at 1 because the first N has no slash before it: 99 more make 100 names,
  // matching the 100 levels above the leaf.
  std::string path = "N";
  for (int i = 1; i < 100; ++i) path += "/N";
  EXPECT_NE(engine.scene().Find(path + "/Leaf"), nullptr);
}
