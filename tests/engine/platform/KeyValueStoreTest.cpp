#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/KeyValueStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class KeyValueStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) /
          ("store-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "store.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  Engine engine;
  fs::path dir;
  std::string path;
};

TEST_F(KeyValueStoreTest, ReopenSeesSavedValues) {
  {
    KeyValueStore store(path);
    store.SetInt("money", 250);
    store.SetString("currentQuest", "Find the radio");
    EXPECT_TRUE(store.Save());
  }
  KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetInt("money"), 250);
  EXPECT_EQ(reopened.GetString("currentQuest"), "Find the radio");
}

}  // namespace
}  // namespace engine
