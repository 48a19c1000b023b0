// One-time objects: once destroyed in play they stay gone, also after a restart; leaving the
// game destroys every object, and that must not count.

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/Disposable.h"
#include "game/core/GenerateGUID.h"
#include "support/TestFolder.h"

namespace {

// Each test plays one or two launches of a scene with two identified objects and looks at which of
// them exist afterwards. Launch builds a new engine on the same store file, so only what was saved
// passes from one launch to the next. The inner braces end the first engine before the second one
// opens the file. A destroyed object is marked under its identifier, and the mark needs a Save to
// outlast the launch.
const char* kWorld = R"({
  "objects": [
    {"name": "Crate", "components": [
      {"type": "GenerateGUID", "uniqueGuidID": "0b6c3f0e-2d1a-4c9b-8e57-1f2a3b4c5d6e"},
      {"type": "Disposable"}]},
    {"name": "Barrel", "components": [
      {"type": "GenerateGUID", "uniqueGuidID": "5d0c8a71-9e3b-4f26-a1d4-7c8e9f0a1b2c"},
      {"type": "Disposable"}]}
  ]
})";

class DisposableTest : public testing::Test {
 protected:
  // One launch of the game: a fresh engine on the same store file.
  std::unique_ptr<engine::Engine> Launch() {
    auto engine = std::make_unique<engine::Engine>();
    // The store goes in before the scene loads, because the objects look up their identifiers
    // while they are being created.
    engine->SetSystem(std::make_unique<engine::KeyValueStore>((folder.path / "store.db").string()));
    engine::LoadSceneJson(*engine, engine::Json::parse(kWorld), "world.json");
    engine->Frame(1 / 60.f);
    return engine;
  }

  support::TestFolder folder{"disposable"};
};

TEST_F(DisposableTest, DestroyedInPlayItStaysGoneAfterARestart) {
  {
    auto game = Launch();
    engine::Destroy(*game->scene().Find("Crate"));
    // The frame lets the destruction run its course, so the mark is there when Save is called.
    game->Frame(1 / 60.f);
    engine::Store().Save();
    game->ResetScene();  // leaving the scene destroys the barrel as well
    // If leaving the scene counted, this save would write a mark for the barrel too, and the next
    // launch would lack it.
    engine::Store().Save();
  }
  auto game = Launch();
  EXPECT_EQ(game->scene().Find("Crate"), nullptr);
  EXPECT_NE(game->scene().Find("Barrel"), nullptr);
  game->Frame(1 / 60.f);
  EXPECT_NE(game->scene().Find("Barrel"), nullptr);
}

TEST_F(DisposableTest, WithoutASaveTheDestructionIsForgotten) {
  {
    auto game = Launch();
    engine::Destroy(*game->scene().Find("Crate"));
    game->Frame(1 / 60.f);
  }
  auto game = Launch();
  EXPECT_NE(game->scene().Find("Crate"), nullptr);
}

TEST_F(DisposableTest, AGoneObjectIsRemovedAtCreation) {
  {
    auto game = Launch();
    // The mark is written by hand under the crate's identifier, so this test does not depend on a
    // destruction having stored it.
    engine::Store().SetInt("0b6c3f0e-2d1a-4c9b-8e57-1f2a3b4c5d6e", 1);
    engine::Store().Save();
  }
  // Launch is not used here because it runs a frame, and the crate must be gone straight after
  // loading.
  engine::Engine engine;
  engine.SetSystem(std::make_unique<engine::KeyValueStore>((folder.path / "store.db").string()));
  engine::LoadSceneJson(engine, engine::Json::parse(kWorld), "world.json");
  EXPECT_EQ(engine.scene().Find("Crate"), nullptr);
  EXPECT_NE(engine.scene().Find("Barrel"), nullptr);
}

TEST_F(DisposableTest, WithoutAnIdentifierNothingIsStored) {
  auto game = Launch();
  engine::GameObject& loose = game->scene().CreateObject("Loose");
  // GenerateGUIDNum is not called, so the object has no identifier, and the log must name it as
  // soon as Disposable is added.
  loose.AddComponent<GenerateGUID>();
  loose.AddComponent<Disposable>();
  EXPECT_TRUE(game->log().Contains("Loose"));
  engine::Destroy(loose);
  game->Frame(1 / 60.f);
  EXPECT_FALSE(engine::Store().HasKey(""));
}

TEST(GenerateGUIDTest, MakesARandomVersion4Identifier) {
  engine::Engine engine;
  GenerateGUID& a = *engine.scene().CreateObject("A").AddComponent<GenerateGUID>();
  GenerateGUID& b = *engine.scene().CreateObject("B").AddComponent<GenerateGUID>();
  a.GenerateGUIDNum();
  b.GenerateGUIDNum();
  // The third group starts with the version, 4. The fourth starts with 8, 9, a or b, the digits
  // whose top two bits are 10.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  EXPECT_TRUE(std::regex_match(a.uniqueGuidID, form)) << a.uniqueGuidID;
  EXPECT_TRUE(std::regex_match(b.uniqueGuidID, form)) << b.uniqueGuidID;
  EXPECT_NE(a.uniqueGuidID, b.uniqueGuidID);
  // The first two groups take 4 + 2 bytes, so byte 6 opens the third group and its high half is
  // the version.
  EXPECT_EQ(a.guidID[6] >> 4, 4);
}

}  // namespace
