#pragma once
// A fresh folder of its own for the running test (a store that must outlive a restart of the
// game), removed when the test ends.
//
//   support::TestFolder folder("settings");
//   engine.SetSystem(std::make_unique<KeyValueStore>((folder.path / "store.db").string()));

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace support {

struct TestFolder {
  std::filesystem::path path;

  explicit TestFolder(const std::string& what) {
    path = std::filesystem::temp_directory_path() /
           ("ledgerunner-" + what + "-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TestFolder() { std::filesystem::remove_all(path); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
};

}  // namespace support
