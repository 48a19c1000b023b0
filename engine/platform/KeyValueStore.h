#pragma once
// The persistent key-value store of integers and strings. Changes live in memory until
// Save(), which writes them to a SQLite database in the save folder as one transaction: a
// killed process or a power loss leaves the previous save whole. Changes also reach the disk
// on their own: kAutosaveSeconds of real time after the oldest unsaved one, and at once when
// the app goes to the background, so that a game killed there loses at most those seconds. A
// store that cannot be read is moved aside with a log line and the game starts fresh; one
// that cannot be written (read-only, locked, a folder in its place) is named at once.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

struct sqlite3;

namespace engine {

class KeyValueStore : public EngineSystem {
 public:
  // Opens "<engine save folder>/store.db", or keeps everything in memory when the engine has
  // no save folder (tests).
  KeyValueStore();
  explicit KeyValueStore(const std::string& databasePath);  // empty: in memory only
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  ~KeyValueStore() override;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes what changed since the last save; writes nothing when nothing changed.
  // Returns false (with a log line) when the disk refused the write; memory keeps the changes.
  bool Save();
  // False (with a log line at open) when the file cannot take a save; an in-memory store can.
  bool writable() const { return writable_; }
  bool hasChanges() const { return !dirty_.empty() || clearAll_; }
  const std::string& path() const { return path_; }
  uint64_t savesWritten() const { return savesWritten_; }  // saves that carried changes

  static constexpr double kAutosaveSeconds = 3;
  void EndFrame() override;
  void OnApplicationPause(bool paused) override;

 private:
  struct Entry {
    std::optional<int64_t> integer;
    std::optional<std::string> text;
  };
  enum class OpenResult { Ok, Unreadable, Failed };  // Failed: locked, no permission, I/O
  void Open();
  OpenResult TryOpen();
  OpenResult Load();
  OpenResult Failure(const char* doing);
  bool MoveAside();
  bool WriteChanges();
  std::string RefusedWrite();

  std::string path_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Entry> entries_;
  std::map<std::string, bool> dirty_;  // key -> still present (false: deleted)
  bool clearAll_ = false;
  uint64_t savesWritten_ = 0;
  bool writable_ = true;
  std::optional<double> unsavedSince_;  // engine real time of the oldest unsaved change
};

// The current engine's store.
KeyValueStore& Store();

}  // namespace engine
