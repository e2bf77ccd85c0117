// The key-value store on real files: values, crashes, damaged, locked and full disks.
//
// clang-format off
// Index of this file:
// [SECTION] fixture
// [SECTION] values and trace
// [SECTION] crashes
// [SECTION] damaged files
// [SECTION] unwritable files
// [SECTION] full disks and failed creation
// [SECTION] renames and the main store
// clang-format on
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "tests/engine/store/small_disk.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// [SECTION] fixture

class KeyValueStoreTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's in the string's own buffer, so tmpl holds the real directory name
  // only after the call.
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "kvstore-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    path = dir + "/store.db";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Reads in binary so that comparisons are byte for byte. A missing file reads as an empty
  // string.
  static std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void WriteFile(const std::string& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }

  std::string dir;
  std::string path;
};

// [SECTION] values and trace

TEST_F(KeyValueStoreTest, ValuesRoundTripAndSurviveReopen) {
  // The length is given explicitly; without it the string would end at the embedded zero byte.
  const std::string withNul("a\0b", 3);
  {
    // The inner scope destroys this store, so the values checked below must come from the file.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_TRUE(store.SetInt("level", -7));
    EXPECT_TRUE(store.SetFloat("volume", 0.1f));
    EXPECT_TRUE(store.SetString("name", "Überholspur"));
    EXPECT_TRUE(store.SetString("empty", ""));
    EXPECT_TRUE(store.SetString("nul", withNul));
    EXPECT_TRUE(store.SetInt("gone", 1));
    EXPECT_TRUE(store.DeleteKey("gone"));
    // Deleting a key that was never set counts as success.
    EXPECT_TRUE(store.DeleteKey("never-set"));
    EXPECT_TRUE(store.SetInt("retyped", 5));
    // A set replaces the type along with the value: afterwards the string is found and the int
    // read falls back to its default.
    EXPECT_TRUE(store.SetString("retyped", "five"));
  }
  KeyValueStore store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetInt("level"), -7);
  EXPECT_EQ(store.GetFloat("volume"), 0.1f);
  EXPECT_EQ(store.GetString("name"), "Überholspur");
  EXPECT_TRUE(store.HasKey("empty"));
  // A stored empty string is a value, not a missing key, so the default is not used.
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_EQ(store.GetString("nul"), withNul);
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetInt("gone", 42), 42);
  EXPECT_EQ(store.GetString("retyped"), "five");
  EXPECT_EQ(store.GetInt("retyped", -1), -1);

  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("level"));
  EXPECT_FALSE(store.HasKey("name"));
}

// Nothing is converted: neither the int 3 to a float nor the text "12" to a number. A caller gets
// a value only by asking for the type that was stored.
TEST_F(KeyValueStoreTest, ReadingAnotherTypeReturnsTheDefault) {
  KeyValueStore store;  // in memory
  store.SetInt("i", 3);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "12");
  EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store.GetFloat("f"), 2.5f);
}

TEST_F(KeyValueStoreTest, EveryCommittedWriteIsTracedAndARefusedOneIsNot) {
  KeyValueStore store;
  TraceCapture trace;
  LogCapture log;
  store.SetInt("a", 1);
  store.SetString("b", "x");
  store.DeleteKey("a");
  // NaN is refused with an error that names the key, and leaves neither a value nor a trace entry.
  EXPECT_FALSE(store.SetFloat("c", std::numeric_limits<float>::quiet_NaN()));
  store.DeleteAll();
  auto writes = trace.OfType("kv_write");
  // Set a, set b, delete a and delete all make four entries. The last has no single key and is
  // traced as "*".
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_EQ(writes[0]["key"], "a");
  EXPECT_EQ(writes[1]["key"], "b");
  EXPECT_EQ(writes[2]["key"], "a");
  EXPECT_EQ(writes[3]["key"], "*");
  EXPECT_EQ(log.Count(LogLevel::Error, "\"c\""), 1);
  EXPECT_FALSE(store.HasKey("c"));
}

// [SECTION] crashes

// A value whose setter returned must be on disk even if the process dies at once.
TEST_F(KeyValueStoreTest, SetValueSurvivesSigkillRightAfterItReturns) {
  // The child writes the index of each finished set to this pipe, so the parent knows which values
  // the store has confirmed.
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child never leaves this block. It ends through _exit or a signal, so it does not run the
  // rest of the test program or its exit handlers a second time.
  if (child == 0) {
    close(acks[0]);
    KeyValueStore store;
    if (!store.Open(path)) _exit(2);
    for (int i = 0;; ++i) {
      if (!store.SetInt("k" + std::to_string(i), i * 3)) _exit(3);
      if (write(acks[1], &i, sizeof i) != sizeof i) _exit(4);
      // Stopping after the first acknowledgement fixes the moment of the kill: k0 is confirmed and
      // nothing was closed or flushed after it.
      if (i == 0) raise(SIGSTOP);  // the parent kills us while we are stopped
    }
  }
  // With the parent's write end closed, the read below returns end of file if the child dies early
  // instead of blocking forever.
  close(acks[1]);
  int last = -1;
  ASSERT_EQ(read(acks[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
  int status = 0;
  // WUNTRACED makes waitpid report a stopped child too; without it the wait would last until the
  // child ends. The second waitpid, after the kill, collects the dead process.
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  close(acks[0]);

  KeyValueStore store;
  LogCapture log;
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // k0 was set to 0 * 3 = 0, so the default of -1 tells a lost value from a stored one.
  EXPECT_EQ(store.GetInt("k0", -1), 0);
}

// A killed writer in the middle of a stream of sets keeps every acknowledged value.
TEST_F(KeyValueStoreTest, EveryAcknowledgedSetSurvivesAKillMidStream) {
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(acks[0]);
    KeyValueStore store;
    if (!store.Open(path)) _exit(2);
    for (int i = 0;; ++i) {
      // Value i has 100 + i characters, so a value that was cut short or stored under another key
      // would not compare equal.
      if (!store.SetString("k" + std::to_string(i), std::string(100 + i, 'v'))) _exit(3);
      if (write(acks[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  close(acks[1]);
  int last = -1;
  // After 25 acknowledgements last is 24. The child keeps writing meanwhile, so the kill can land
  // at any point of a set.
  for (int n = 0; n < 25; ++n)
    ASSERT_EQ(read(acks[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(acks[0]);

  KeyValueStore store;
  ASSERT_TRUE(store.Open(path));
  // Checks k0 up to the last index read. Later sets may or may not have reached the file, so
  // nothing is expected of them.
  for (int i = 0; i <= last; ++i)
    EXPECT_EQ(store.GetString("k" + std::to_string(i)), std::string(100 + i, 'v')) << i;
}

// [SECTION] damaged files

TEST_F(KeyValueStoreTest, UnusableFileIsMovedAsideAndAFreshStoreWorks) {
  struct Case {
    const char* name;
    // Leaves an unusable file at the path; each case starts from an empty directory.
    void (*damage)(const std::string& path);
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const std::string& p) { WriteFile(p, std::string(3000, '\x5a') + "not a database"); }},
      {"damaged pages",  // a real database whose second page is overwritten
       [](const std::string& p) {
         {
           // 200 values of 200 characters are about 40 kB, so the file has far more than the two
           // pages touched below. The inner scope closes the store before its file is overwritten.
           KeyValueStore s;
           s.Open(p);
           for (int i = 0; i < 200; ++i)
             s.SetString("key" + std::to_string(i), std::string(200, 'x'));
         }
         // Opening for both input and output keeps the existing bytes; output alone would truncate
         // the file.
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(4096);
         f << std::string(4096, '\xff');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes the file set aside by the previous case, so the suffix starts at 1 again.
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.damage(path);
    // Kept to show that the damaged file is moved aside unchanged and not repaired or cut.
    const std::string bad = ReadFile(path);

    LogCapture log;
    KeyValueStore store;
    // Damage does not make Open fail: it returns true with a fresh, writable store and one logged
    // error.
    EXPECT_TRUE(store.Open(path));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(path));
    EXPECT_TRUE(log.Contains(path + ".corrupt-1"));
    EXPECT_EQ(ReadFile(path + ".corrupt-1"), bad);
    EXPECT_FALSE(store.HasKey("key0"));
    EXPECT_TRUE(store.SetInt("fresh", 9));

    KeyValueStore again;
    store.OpenInMemory();  // release the lock
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetInt("fresh"), 9);
    // Still one error in total: the second open met a healthy file.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

// An earlier file set aside must not be overwritten, so with -1 taken the new one becomes -2.
TEST_F(KeyValueStoreTest, ASecondDamagedFileGetsTheNextFreeName) {
  WriteFile(path, "garbage one, long enough to be no database header at all......");
  WriteFile(path + ".corrupt-1", "an earlier casualty");
  LogCapture log;
  KeyValueStore store;
  EXPECT_TRUE(store.Open(path));
  EXPECT_EQ(ReadFile(path + ".corrupt-1"), "an earlier casualty");
  EXPECT_EQ(ReadFile(path + ".corrupt-2").substr(0, 11), "garbage one");
}

// [SECTION] unwritable files

// Holds `path` open in a child process, as a second running game would, until destroyed.
class OtherProcess {
 public:
  // Forks a child that opens the store, sets one value and reports one byte through a pipe. The
  // constructor waits for that byte, so the file is already held, or known not to be, when it
  // returns.
  explicit OtherProcess(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) return;
    _pid = fork();
    if (_pid == 0) {
      close(ready[0]);
      KeyValueStore store;
      // A value of its own, still in its write-ahead log while it runs.
      char ok = store.Open(path) && store.SetInt("seen", 1) ? 1 : 0;
      if (write(ready[1], &ok, 1) != 1) _exit(1);
      // Sleeps with the store open until the destructor's kill, so the file is held for the
      // object's whole life.
      pause();
      _exit(0);
    }
    // Closing this copy lets the read return end of file if the child dies first; _holding then
    // stays false.
    close(ready[1]);
    char ok = 0;
    _holding = read(ready[0], &ok, 1) == 1 && ok == 1;
    close(ready[0]);
  }
  ~OtherProcess() {
    // Covers a failed pipe or fork. The check is needed because kill with -1 would signal every
    // process it may reach.
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    // Waits until the child is really gone, so its hold on the file has ended when the destructor
    // returns.
    waitpid(_pid, nullptr, 0);
  }
  bool Holding() const { return _holding; }

 private:
  pid_t _pid = -1;
  bool _holding = false;
};

// What keeps a save file unwritable while it lives; Release gives the means to write back.
struct Blocked {
  std::unique_ptr<test_support::SmallDisk> disk;
  std::unique_ptr<OtherProcess> other;
  std::string immutableFile;
  ~Blocked() { Release(); }
  void Release() {
    other.reset();
    if (!immutableFile.empty()) std::system(("chattr -i '" + immutableFile + "'").c_str());
    // Cleared so that the destructor's second call does not run chattr again.
    immutableFile.clear();
    if (disk) {
      disk->SetReadOnly(false);
      disk->Free();
    }
  }
};

// A sound save that cannot be written: read, changed in memory for the run, never touched.
TEST_F(KeyValueStoreTest, ASoundFileThatCannotBeWrittenIsReadAndLeftUntouched) {
  using Problem = KeyValueStore::Problem;
  struct Case {
    const char* name;
    Problem problem;
    bool smallDisk;
    bool (*block)(const std::string& file, Blocked& b);  // false: no such means here
  };
  const Case cases[] = {
      {"read-only file", Problem::ReadOnly, false,
       [](const std::string& file, Blocked& b) {
         // Setting the immutable flag needs privileges and a file system that supports it. On
         // failure the case reports that it has no means here.
         if (std::system(("chattr +i '" + file + "' 2>/dev/null").c_str()) != 0) return false;
         b.immutableFile = file;
         return true;
       }},
      {"read-only disk", Problem::ReadOnly, true,
       [](const std::string&, Blocked& b) { return b.disk->SetReadOnly(true); }},
      {"full disk, rollback-journal store", Problem::NoSpace, true,
       [](const std::string& file, Blocked& b) {
         // A store with a rollback journal needs a new journal file beside it for a write, which a
         // full disk refuses. The mode is switched before the disk is filled, because the switch
         // itself has to write.
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         bool ok = sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) ==
                   SQLITE_OK;
         sqlite3_close(db);
         b.disk->Fill();
         return ok;
       }},
      {"another process holds it", Problem::InUse, false,
       [](const std::string& file, Blocked& b) {
         b.other = std::make_unique<OtherProcess>(file);
         // Without a child that really holds the file the case would prove nothing, so it is
         // skipped then.
         return b.other->Holding();
       }},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    const std::string disk = dir + "/disk";
    fs::create_directories(disk);
    // Declared inside the loop, so the block is lifted before the next case removes the directory.
    Blocked blocked;
    // Mounted before the save is written, so the file ends up on the small disk and not beneath
    // its mount point.
    if (c.smallDisk) blocked.disk = std::make_unique<test_support::SmallDisk>(disk);
    const std::string file = disk + "/store.db";
    {
      // The scope closes this store first; otherwise the test itself would be holding the file
      // when the case blocks it.
      KeyValueStore saved;
      ASSERT_TRUE(saved.Open(file));
      ASSERT_TRUE(saved.SetInt("gold", 300));
      ASSERT_TRUE(saved.SetString("vellConfig", "{\"IsFirst\":true}"));
    }
    // The mount is checked first, so no case blocks or fills a disk that is not there. Skipped
    // cases are collected and the others still run.
    if ((blocked.disk && !blocked.disk->Mounted()) || !c.block(file, blocked)) {
      skipped += std::string(skipped.empty() ? "" : ", ") + c.name;
      continue;
    }
    // Taken after blocking, because a block may change the file itself, as the journal switch
    // does.
    const std::string bytes = ReadFile(file);

    LogCapture log;
    KeyValueStore store;
    // False means that nothing will be saved, not that the store is unusable: the old values are
    // readable and sets succeed in memory.
    EXPECT_FALSE(store.Open(file));
    EXPECT_EQ(store.GetProblem(), c.problem);
    EXPECT_EQ(log.Count(LogLevel::Error, file), 1);
    EXPECT_EQ(store.GetInt("gold"), 300);
    EXPECT_EQ(store.GetString("vellConfig"), "{\"IsFirst\":true}");
    if (c.problem == Problem::InUse) {
      // This value was written by the other process after the save was closed, so the copy
      // includes what still sits in that process's log.
      EXPECT_EQ(store.GetInt("seen"), 1) << "its latest values too";
    }
    EXPECT_TRUE(store.SetInt("gold", 310)) << "the run goes on in memory";
    EXPECT_EQ(store.GetInt("gold"), 310);
    // Lets go of the file before its bytes are compared.
    store.OpenInMemory();
    EXPECT_TRUE(ReadFile(file) == bytes) << "the file changed";
    EXPECT_FALSE(fs::exists(file + ".corrupt-1"));

    // Once it can be written again, the next run opens the file and writes it.
    blocked.Release();
    KeyValueStore next;
    ASSERT_TRUE(next.Open(file));
    EXPECT_EQ(next.GetProblem(), Problem::None);
    // 300 and not 310: what was changed in memory is not carried back to the file later.
    EXPECT_EQ(next.GetInt("gold"), 300);
    EXPECT_TRUE(next.SetInt("gold", 320));
  }
  // Reported at the end so that the cases that can run here are checked first.
  if (!skipped.empty()) GTEST_SKIP() << "no means here (needs root: tmpfs, chattr) for: " << skipped;
}

// [SECTION] full disks and failed creation

// A disk that fills during the run: the game goes on in memory and says it saves nothing.
TEST_F(KeyValueStoreTest, AWriteToAFullDiskHandsOverToAMemoryCopy) {
  const std::string disk = dir + "/disk";
  test_support::SmallDisk small(disk);
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  const std::string file = disk + "/store.db";
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  ASSERT_TRUE(store.SetInt("gold", 300));
  small.Fill();
  LogCapture log;
  bool wrote = true;
  // At most 50 * 4000 = 200,000 characters. The loop ends as soon as the store reports a problem,
  // and the set stands before "&& wrote" so that it runs even after a failure.
  for (int i = 0; i < 50 && store.GetProblem() == KeyValueStore::Problem::None; ++i)
    wrote = store.SetString("filler" + std::to_string(i), std::string(4000, 'f')) && wrote;
  EXPECT_TRUE(wrote) << "every set lands, on the disk or in the copy";
  EXPECT_EQ(store.GetProblem(), KeyValueStore::Problem::NoSpace);
  EXPECT_EQ(log.Count(LogLevel::Error, file), 1);
  // An empty path marks a store that lives in memory.
  EXPECT_TRUE(store.Path().empty());
  EXPECT_EQ(store.GetInt("gold"), 300);
  EXPECT_TRUE(store.SetInt("gold", 5));
  EXPECT_EQ(store.GetInt("gold"), 5);
  store.OpenInMemory();

  small.Free();
  KeyValueStore next;
  ASSERT_TRUE(next.Open(file));
  // The file still has the 300 written before the disk filled; the later 5 existed only in memory.
  EXPECT_EQ(next.GetInt("gold"), 300);
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeCreatedLeavesNoEmptyFile) {
  const std::string disk = dir + "/disk";
  test_support::SmallDisk small(disk);
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  // Filled before the first open, so the store fails while it is being created and not on a later
  // write.
  small.Fill();
  LogCapture log;
  EXPECT_FALSE(KeyValueStore::OpenMain(disk + "/data"));
  EXPECT_EQ(KeyValueStore::Main().GetProblem(), KeyValueStore::Problem::NoSpace);
  EXPECT_FALSE(fs::exists(disk + "/data/store.db"));
  EXPECT_TRUE(KeyValueStore::Main().SetInt("gold", 1));
  // The main store is shared by the whole process, so it is put back in memory and holds no file
  // in this directory after the test.
  KeyValueStore::Main().OpenInMemory();
}

// [SECTION] renames and the main store

TEST_F(KeyValueStoreTest, RenameKeyMovesAValueOfAnyType) {
  KeyValueStore store;
  const unsigned char blob[] = {1, 0, 2};
  sqlite3* raw = nullptr;  // a value of a type the setters never write
  ASSERT_TRUE(store.Open(path));
  // The open above created the file and its table; switching to memory releases it so that the raw
  // connection can insert a row.
  store.OpenInMemory();
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(raw, "INSERT INTO kv VALUES ('b', ?1)", -1, &stmt, nullptr);
  // SQLITE_STATIC makes SQLite use the array without copying it, so the array must stay alive
  // until the step has run. The zero byte inside it is part of the value.
  sqlite3_bind_blob(stmt, 1, blob, sizeof blob, SQLITE_STATIC);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
  sqlite3_finalize(stmt);
  sqlite3_close(raw);

  ASSERT_TRUE(store.Open(path));
  store.SetInt("i", 4);
  store.SetString("aside", "taken");
  EXPECT_EQ(store.TypeOf("b"), KeyValueStore::ValueType::Blob);
  EXPECT_EQ(store.TypeOf("i"), KeyValueStore::ValueType::Int);
  EXPECT_EQ(store.TypeOf("none"), KeyValueStore::ValueType::Absent);
  // The target already holds a string: the rename replaces it, takes the blob's type along and
  // removes the old key.
  EXPECT_TRUE(store.RenameKey("b", "aside"));
  EXPECT_EQ(store.TypeOf("aside"), KeyValueStore::ValueType::Blob);
  EXPECT_FALSE(store.HasKey("b"));
  LogCapture log;
  // A missing source is an error that names the key, unlike DeleteKey, which accepts one.
  EXPECT_FALSE(store.RenameKey("none", "x"));
  EXPECT_EQ(log.Count(LogLevel::Error, "\"none\""), 1);
}

TEST_F(KeyValueStoreTest, OpenMainCreatesTheDataDirectory) {
  const std::string dataDir = dir + "/nested/data";
  ASSERT_TRUE(KeyValueStore::OpenMain(dataDir));
  EXPECT_EQ(KeyValueStore::Main().Path(), dataDir + "/store.db");
  KeyValueStore::Main().SetInt("controller", 1);
  KeyValueStore::Main().OpenInMemory();
  // Switching to memory starts empty, so the value read after the second OpenMain can come only
  // from the file.
  EXPECT_FALSE(KeyValueStore::Main().HasKey("controller"));

  ASSERT_TRUE(KeyValueStore::OpenMain(dataDir));
  EXPECT_EQ(KeyValueStore::Main().GetInt("controller"), 1);
  KeyValueStore::Main().OpenInMemory();
}

// The directory cannot be made because a file has its name. The store then works in memory, and
// the file in the way must keep its contents.
TEST_F(KeyValueStoreTest, OpenMainWithAFileInPlaceOfTheDirectoryFallsBackToMemory) {
  WriteFile(dir + "/data", "a file, not a directory");
  LogCapture log;
  EXPECT_FALSE(KeyValueStore::OpenMain(dir + "/data"));
  EXPECT_EQ(log.Count(LogLevel::Error, dir + "/data"), 1);
  EXPECT_EQ(KeyValueStore::Main().GetProblem(), KeyValueStore::Problem::Unavailable);
  EXPECT_TRUE(KeyValueStore::Main().SetInt("x", 1));
  EXPECT_EQ(ReadFile(dir + "/data"), "a file, not a directory");
}

}  // namespace
}  // namespace eng
