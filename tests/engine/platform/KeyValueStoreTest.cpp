/*
 * Runs KeyValueStore against real SQLite files and looks at the result from outside. Set and
 * delete calls change the values in memory; Save writes the changed keys in one transaction, and a
 * second store on the same path shows what reached the disk. The Sql helper opens its own
 * connection to inspect the file, edit it or get in the way of a save. Each test gets an empty
 * folder, and the fixture's engine supplies the log and the store behind Store(). The later tests
 * cover the engine's timed saves and a process killed while saving.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/platform/KeyValueStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that does not exist reads as an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A second connection, as another process would open the file.
class Sql {
 public:
  explicit Sql(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~Sql() { sqlite3_close(db_); }
  // The assertion leaves this method alone; the calling test carries on after the failure is
  // recorded.
  void Exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
  }
  // Gives the first column of the first row. Failed SQL and a query without rows both give
  // "<error>", which lets a caller poll for a row or table that is not there yet.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    std::string result = "<error>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    // The text was copied into result first, because SQLite frees it here. Finalizing a null
    // statement does nothing, which covers a failed prepare. An open statement would keep its read
    // going and stop the connection from closing.
    sqlite3_finalize(s);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

class KeyValueStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name so that tests do not share files, and it is cleared first
    // in case an aborted run left something behind. The path is only a name at this point; no
    // store file is made.
    dir = fs::path(testing::TempDir()) /
          ("store-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "store.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // The files a damaged store was moved to.
  std::vector<fs::path> MovedAside() {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().starts_with("store.db.unreadable-"))
        found.push_back(entry.path());
    // Directory order is unspecified. After sorting, the database comes before its log, because
    // the log's name is the same with "-wal" added, so element 0 is the database.
    std::sort(found.begin(), found.end());
    return found;
  }

  Engine engine;
  fs::path dir;
  std::string path;
};

TEST_F(KeyValueStoreTest, ValuesComeBackExactlyAfterAReopen) {
  // The extremes of int are included, and the fallback 42 used below is none of the values, so a
  // lost key cannot pass for a stored one.
  const std::vector<std::pair<std::string, int>> integers = {
      {"zero", 0}, {"one", 1}, {"minus one", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"", "the empty key"},
      {"empty", ""},
      {"unicode ключ", "Zoë's ünïcode ☠"},
      {"quotes", "a'b\"c'); DROP TABLE entries; --"},
      {"'; DELETE FROM entries; --", "a key that looks like SQL"},
      {"nul", std::string("before\0after", 12)},
      {"long", std::string(100000, 'x')},
  };
  {
    // The inner scope closes this store before the next one opens, so the values read afterwards
    // come from the file.
    KeyValueStore store(path);
    for (auto& [key, value] : integers) store.SetInt(key, value);
    for (auto& [key, value] : strings) store.SetString(key, value);
    for (auto& [key, value] : integers) EXPECT_EQ(store.GetInt(key, 42), value) << key;
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore reopened(path);
  for (auto& [key, value] : integers) EXPECT_EQ(reopened.GetInt(key, 42), value) << key;
  // The fallback "?" tells a stored empty string from a missing key.
  for (auto& [key, value] : strings) EXPECT_EQ(reopened.GetString(key, "?"), value) << key;
  EXPECT_FALSE(reopened.HasKey("never set"));
  EXPECT_EQ(reopened.GetInt("never set", 7), 7);
  EXPECT_EQ(reopened.GetString("never set", "fallback"), "fallback");
}

TEST_F(KeyValueStoreTest, IntegersAndStringsAreKeptApart) {
  {
    KeyValueStore store(path);
    // A key has one type at a time, that of its last Set. Reading it as the other type gives the
    // fallback, just as for a missing key: the string "500" is not parsed into a number.
    store.SetString("money", "500");
    store.SetInt("currentQuest", 3);
    store.SetInt("replaced", 1);
    store.SetString("replaced", "now a string");
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore store(path);
  EXPECT_TRUE(store.HasKey("money"));
  EXPECT_EQ(store.GetInt("money", -1), -1);
  EXPECT_EQ(store.GetString("currentQuest", "none"), "none");
  EXPECT_EQ(store.GetInt("currentQuest"), 3);
  EXPECT_EQ(store.GetInt("replaced", -1), -1);
  EXPECT_EQ(store.GetString("replaced"), "now a string");
}

TEST_F(KeyValueStoreTest, ChangesReachTheDiskOnlyWithSave) {
  {
    KeyValueStore store(path);
    store.SetInt("money", 100);
    ASSERT_TRUE(store.Save());
    // These two changes are dropped with the store at the end of the scope; its destructor does
    // not save.
    store.SetInt("money", 999);
    store.SetString("inventorySave", "unsaved");
  }
  KeyValueStore store(path);
  EXPECT_EQ(store.GetInt("money"), 100);
  EXPECT_FALSE(store.HasKey("inventorySave"));
}

TEST_F(KeyValueStoreTest, ASaveWithNothingChangedWritesNothing) {
  KeyValueStore store(path);
  store.SetInt("money", 100);
  store.SetString("currentWeapon", "Axe");
  ASSERT_TRUE(store.Save());
  ASSERT_EQ(store.savesWritten(), 1u);

  // SQLite's data_version changes when another connection commits, and its values compare only
  // within one connection. The watcher therefore stays open for the whole test.
  Sql watcher(path);
  const std::string version = watcher.Text("PRAGMA data_version");
  // A commit goes to the "-wal" log first and may leave the main file untouched, so the bytes and
  // times of both are compared.
  const std::string bytes = ReadFile(path) + ReadFile(path + "-wal");
  const auto modified = fs::last_write_time(path);
  const auto logged = fs::last_write_time(path + "-wal");

  // Setting what is already stored is no change either.
  store.SetInt("money", 100);
  store.SetString("currentWeapon", "Axe");
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.savesWritten(), 1u);
  EXPECT_EQ(watcher.Text("PRAGMA data_version"), version);
  EXPECT_EQ(ReadFile(path) + ReadFile(path + "-wal"), bytes);
  EXPECT_EQ(fs::last_write_time(path), modified);
  EXPECT_EQ(fs::last_write_time(path + "-wal"), logged);

  // A real change must move the same signs, or the checks above would prove nothing.
  store.SetInt("money", 101);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.savesWritten(), 2u);
  EXPECT_NE(watcher.Text("PRAGMA data_version"), version);
}

TEST_F(KeyValueStoreTest, ASaveWritesOnlyTheKeysThatChanged) {
  KeyValueStore store(path);
  store.SetInt("money", 100);
  store.SetInt("Health_1", 1);
  ASSERT_TRUE(store.Save());
  // Someone else edits a key this store did not touch since; the next save leaves it alone.
  Sql(path).Exec("UPDATE entries SET integer = 0 WHERE key = 'Health_1'");
  // The store still holds 1 for Health_1. Were the save to write each key it knows, the 0 set from
  // outside would be overwritten.
  store.SetInt("money", 150);
  ASSERT_TRUE(store.Save());

  KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetInt("money"), 150);
  EXPECT_EQ(reopened.GetInt("Health_1"), 0);
}

TEST_F(KeyValueStoreTest, DeletionsArePersisted) {
  {
    KeyValueStore store(path);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetString("c", "three");
    ASSERT_TRUE(store.Save());
    // The row is already on disk, so the deletion itself has to count as a change for the next
    // save.
    store.DeleteKey("b");
    EXPECT_FALSE(store.HasKey("b"));
    ASSERT_TRUE(store.Save());
  }
  {
    KeyValueStore store(path);
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    // Both steps go into one save and their order matters: the clearing must not take "after" with
    // it, and "a" and "c" must not survive it.
    store.DeleteAll();
    store.SetInt("after", 4);
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore store(path);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetInt("after"), 4);
}

TEST_F(KeyValueStoreTest, ARefusedWriteFailsAndKeepsTheChangesForTheNextSave) {
  KeyValueStore store(path);
  store.SetInt("money", 1);
  ASSERT_TRUE(store.Save());
  Sql disk(path);
  // The trigger makes SQLite refuse an insert of this one key, so a save fails in the middle and
  // not at its start. Its text travels back as the SQLite error and must appear in the log.
  disk.Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'money' "
      "BEGIN SELECT RAISE(ABORT, 'disk full'); END");

  store.SetString("inventorySave", "Axe:1");  // written before the refused key
  store.SetInt("money", 2);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(engine.log().Contains("disk full"));
  EXPECT_EQ(store.savesWritten(), 1u);
  // One row means that inventorySave, though accepted, was rolled back with the rest.
  EXPECT_EQ(disk.Text("SELECT count(*) FROM entries"), "1");  // all or nothing
  EXPECT_EQ(disk.Text("SELECT integer FROM entries WHERE key = 'money'"), "1");
  EXPECT_EQ(store.GetInt("money"), 2);

  disk.Exec("DROP TRIGGER refuse");
  // Neither value is set again: the failed save kept both marked as changed, and this one writes
  // them.
  EXPECT_TRUE(store.Save());
  KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetInt("money"), 2);
  EXPECT_EQ(reopened.GetString("inventorySave"), "Axe:1");
}

TEST_F(KeyValueStoreTest, AnUnreadableStoreIsMovedAsideAndTheGameStartsFresh) {
  // Each spoil function runs in an empty folder and leaves a bad file at the store's path.
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"not a database",
       [&] {
         WriteFile(path, std::string(5000, '#'));
         WriteFile(path + "-wal", "a log of the damaged file");
       }},
      {"another program's database",
       [&] { Sql(path).Exec("CREATE TABLE scores (name TEXT, points INTEGER)"); }},
      {"a table of the wrong shape", [&] { Sql(path).Exec("CREATE TABLE entries (name TEXT)"); }},
      {"damaged pages",
       [&] {
         {
           // The store is closed before its file is damaged, so that its content is in the main
           // file and no open connection can write over the damage.
           KeyValueStore store(path);
           for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), "value");
           ASSERT_TRUE(store.Save());
         }
         std::string bytes = ReadFile(path);
         ASSERT_GT(bytes.size(), 8192u);
         // The first 4096 bytes, which hold the SQLite header, stay as they are. The file still
         // passes for a database, and the damage shows when its content is read.
         std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\x7f');
         WriteFile(path, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty folder and log for each case keep a moved file or message of the last one from
    // satisfying the checks.
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine.log().Clear();
    c.spoil();
    // Taken before the store opens, since opening moves the file away and puts a new one at its
    // path.
    const std::string damaged = ReadFile(path);
    const bool hadLog = fs::exists(path + "-wal");

    KeyValueStore store(path);
    // In the damaged pages case this key was stored, so finding it would mean that part of the old
    // file was carried over.
    EXPECT_FALSE(store.HasKey("key1"));
    store.SetInt("money", 5);
    EXPECT_TRUE(store.Save());

    const std::vector<fs::path> aside = MovedAside();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadFile(aside[0]), damaged);
    // The log has to move with its database under a matching name. Left behind, it would lie
    // beside the fresh store, and the moved file would have lost its latest changes.
    if (hadLog) {
      EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), "a log of the damaged file");
    }
    EXPECT_TRUE(
        engine.log().Contains(path + " could not be read; moved it to " + aside[0].string()));
    // Read through a new connection while the first store is still open, so the value comes from
    // disk and not from that store's memory.
    EXPECT_EQ(KeyValueStore(path).GetInt("money"), 5);
  }
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeOpenedIsLeftAloneAndSavesFail) {
  fs::create_directories(path);  // something in the way that is not ours to remove
  KeyValueStore store(path);
  // Without a file the store still works in memory for the session; the failure shows in the
  // result of Save and in the log.
  store.SetInt("money", 5);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("money"), 5);
  EXPECT_TRUE(engine.log().Contains("store: cannot"));
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_TRUE(MovedAside().empty());
}

TEST_F(KeyValueStoreTest, AStoreThatCannotTakeASaveIsNamedAtOpenAndStillReads) {
  {
    KeyValueStore store(path);
    store.SetInt("money", 5);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_TRUE(KeyValueStore(path).writable());
  EXPECT_TRUE(KeyValueStore("").writable());  // memory only: nothing to refuse

  {  // Another program holds the write lock.
    engine.log().Clear();
    Sql other(path);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything. Reading stays
    // possible, which is why the store below finds 5 and yet reports that it cannot write.
    other.Exec("BEGIN IMMEDIATE");
    KeyValueStore store(path);
    EXPECT_FALSE(store.writable());
    EXPECT_EQ(store.GetInt("money"), 5);
    EXPECT_TRUE(engine.log().Contains("store: cannot write " + path +
                                      " (database is locked); progress cannot be saved"));
    // The lock has to go before the blocks below open the same file.
    other.Exec("ROLLBACK");
  }
  {  // A folder in its place.
    engine.log().Clear();
    const std::string folder = (dir / "folder.db").string();
    fs::create_directories(folder);
    EXPECT_FALSE(KeyValueStore(folder).writable());
    EXPECT_TRUE(engine.log().Contains("store: cannot use " + folder));
  }
  if (geteuid() != 0) {  // permissions do not hold back root
    engine.log().Clear();
    fs::permissions(path, fs::perms::owner_read);
    KeyValueStore store(path);
    EXPECT_FALSE(store.writable());
    EXPECT_EQ(store.GetInt("money"), 5);
    EXPECT_TRUE(engine.log().Contains("progress cannot be saved"));
    // Write permission is given back so that the last check finds the file as it was.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  }
  // The probe left nothing behind.
  EXPECT_EQ(Sql(path).Text("SELECT count(*) FROM entries"), "1");
}

TEST_F(KeyValueStoreTest, ChangesReachTheDiskWithinSecondsAndAtOnceInTheBackground) {
  // Set before the first call of Store(), so that the engine's store uses this folder and the file
  // is the one at path.
  engine.saveDirectory = dir.string();
  Sql disk(path);
  auto onDisk = [&](const std::string& key) {
    return disk.Text("SELECT integer FROM entries WHERE key = '" + key + "'");
  };
  constexpr float kFrame = 0.1f;
  // Changes wait a few seconds, not for the quit; those made meanwhile go in the same write.
  Store().SetInt("money", 1);
  int frames = 0;
  // At 0.1 s a frame, the limit of 100 frames ends the wait after 10 s if no write comes.
  while (onDisk("money") == "<error>" && frames < 100) {  // no row yet
    engine.Frame(kFrame);
    ++frames;
    // One second in, a second change is made. It must not restart the interval: the write would
    // then come a second late, far outside the 0.15 s allowed below.
    if (frames == 10) Store().SetInt("money", 2);
  }
  EXPECT_NEAR(frames * kFrame, KeyValueStore::kAutosaveSeconds, kFrame * 1.5);
  EXPECT_EQ(onDisk("money"), "2");
  EXPECT_EQ(Store().savesWritten(), 1u);
  Store().SetInt("money", 2);  // the same value is no change
  // 40 frames are 4 s. The paused case below expects a write within the same time, so
  // kAutosaveSeconds has to stay under that for this test to hold.
  for (int i = 0; i < 40; ++i) engine.Frame(kFrame);
  EXPECT_EQ(Store().savesWritten(), 1u);

  // Paused game time does not hold it back: the interval is real time.
  Time::SetTimeScale(0);
  Store().SetInt("money", 3);
  for (int i = 0; i < 40; ++i) engine.Frame(kFrame);
  EXPECT_EQ(onDisk("money"), "3");
  Time::SetTimeScale(1);

  // Going to the background writes at once.
  Store().SetInt("money", 4);
  // No frame runs between this call and the check, so the write happens inside the call.
  engine.SendApplicationPause(true);
  EXPECT_EQ(onDisk("money"), "4");
  // The three writes are those of the values 2, 3 and 4; the value 1 was replaced before it was
  // written.
  EXPECT_EQ(Store().savesWritten(), 3u);
  engine.SendApplicationPause(false);
  for (int i = 0; i < 100; ++i) engine.Frame(kFrame);
  EXPECT_EQ(Store().savesWritten(), 3u) << "nothing changed, nothing written";
}

TEST_F(KeyValueStoreTest, TheEngineStoreLivesInTheSaveFolderOrInMemory) {
  // Neither folder exists yet, so the store has to create the whole path.
  engine.saveDirectory = (dir / "saves" / "player").string();
  Store().SetInt("money", 75);
  EXPECT_EQ(&Store(), &engine.System<KeyValueStore>());
  EXPECT_EQ(Store().path(), (dir / "saves" / "player" / "store.db").string());
  ASSERT_TRUE(Store().Save());
  {
    // While a second engine lives, Store() belongs to it. Its folder is set before Store() is
    // called, and the value must come from the file the first engine saved.
    Engine restarted;
    restarted.saveDirectory = engine.saveDirectory;
    EXPECT_EQ(Store().GetInt("money"), 75);
  }
  {
    Engine headless;
    // With no save folder the path is empty and the store stays in memory. Save still succeeds and
    // counts, so callers need no special case.
    EXPECT_EQ(Store().path(), "");
    Store().SetInt("money", 1);
    EXPECT_TRUE(Store().Save());
    EXPECT_EQ(Store().savesWritten(), 1u);
  }
  EXPECT_TRUE(fs::exists(dir / "saves" / "player" / "store.db"));
}

// The store must survive the process dying at any moment: a child saves in a tight loop and is
// killed at random; each save sets every key to one generation, so a mix means a torn save.
TEST_F(KeyValueStoreTest, AKilledSaveLeavesThePreviousOrTheNewSaveWhole) {
  constexpr int kKeys = 20;
  // The fixed seed gives the same delays in each run, though where a kill lands still depends on
  // the machine.
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
  int lastGeneration = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop, so it cannot go on into the rest of the test or the test
    // runner.
    if (child == 0) {
      KeyValueStore store(path);
      // Counting goes on from the last saved generation; with no save yet, GetInt gives 0 and the
      // first generation is 1.
      for (int generation = store.GetInt("key0") + 1;; ++generation) {
        for (int k = 0; k < kKeys; ++k) store.SetInt("key" + std::to_string(k), generation);
        store.SetString("generation", "generation " + std::to_string(generation));
        store.Save();
      }
    }
    // Up to 30 ms, so that kills may land before the first save, inside one or between two.
    usleep(useconds_t(delayMicroseconds(random)));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so that its locks are released before the file is opened
    // here.
    waitpid(child, &status, 0);
    // A child that ended by itself would mean a crash or an exit in the store and not the intended
    // kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died early";

    EXPECT_EQ(Sql(path).Text("PRAGMA integrity_check"), "ok");
    // This store closes at the end of the round, before the next fork; an SQLite connection must
    // not be carried into a child process.
    KeyValueStore store(path);
    const int generation = store.GetInt("key0");
    // Generation 0 means that no save was completed, so each key must be missing and read as -1.
    // From 1 on, each key must equal key0: key0 at 12 beside key7 at 11 would be a torn save.
    for (int k = 0; k < kKeys; ++k)
      EXPECT_EQ(store.GetInt("key" + std::to_string(k), -1), generation ? generation : -1) << k;
    EXPECT_EQ(store.GetString("generation"),
              generation ? "generation " + std::to_string(generation) : "");
    // A save seen in an earlier round may not be lost by a later kill.
    EXPECT_GE(generation, lastGeneration);
    lastGeneration = generation;
  }
  // At least one save must have been completed, or the rounds would have compared nothing but
  // empty stores.
  EXPECT_GT(lastGeneration, 0);
  // A killed save must be recovered when the file is next opened and not be taken for damage.
  EXPECT_TRUE(MovedAside().empty());
}

}  // namespace
}  // namespace engine
