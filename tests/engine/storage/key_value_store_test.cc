// The saved-integer store: values must survive across runs, a crash mid-write must never cost the old value,
// and a damaged file must be reported once, read as empty and kept rather than overwritten.
#include "engine/storage/key_value_store.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/log_expect.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

int CountLines(LogLevel level) {
  int count = 0;
  for (const LogLine& line : Log::Lines()) count += line.level == level ? 1 : 0;
  return count;
}

// A fresh directory per test, so no test sees another's file.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("snipstitch_kv_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / KeyValueStore::kFileName;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(KeyValueStoreTest, ValuesWrittenByOneStoreAreReadByTheNext) {
  {
    KeyValueStore store(file_);
    store.SetInt("LevelNum", 3);
    store.SetInt("Coins", -7);
    store.SetInt("LevelNum", 4);  // the later write wins
    EXPECT_EQ(store.GetInt("LevelNum"), 4);
  }
  KeyValueStore reread(file_);
  EXPECT_EQ(reread.GetInt("LevelNum"), 4);
  EXPECT_EQ(reread.GetInt("Coins"), -7);
  EXPECT_TRUE(reread.HasKey("Coins"));
  const std::map<std::string, int, std::less<>> expected = {{"Coins", -7}, {"LevelNum", 4}};
  EXPECT_EQ(reread.All(), expected);

  // The file is the plain JSON object the game documents, and no temporary is left behind.
  EXPECT_EQ(nlohmann::json::parse(ReadText(file_)), nlohmann::json({{"LevelNum", 4}, {"Coins", -7}}));
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
}

TEST_F(KeyValueStoreTest, WritesGoThroughWithoutWaitingForTheStoreToClose) {
  KeyValueStore store(file_);
  store.SetInt("LevelNum", 2);
  // A crash right after SetInt must not lose the value: a second reader sees it while the first is still
  // alive.
  EXPECT_EQ(KeyValueStore(file_).GetInt("LevelNum"), 2);
}

// What reaches the file when: a marker key put into the file behind the store's back stays there as long as
// the store writes nothing. Values it holds already write nothing; values set later wait for the next write
// of any kind, or for the store to go.
TEST_F(KeyValueStoreTest, ValuesAlreadyHeldWriteNothingAndLaterOnesGoWithTheNextWrite) {
  auto marked = [&] { return nlohmann::json::parse(ReadText(file_)).contains("Marker"); };
  auto value = [&](const char* key) { return nlohmann::json::parse(ReadText(file_)).value(key, -1); };
  {
    KeyValueStore store(file_);
    store.SetInts({{"LevelNum", 3}, {"Coins", 10}});
    WriteText(file_, R"({"LevelNum": 3, "Coins": 10, "Marker": 1})");
    store.SetInt("LevelNum", 3);
    store.SetInts({{"Coins", 10}, {"LevelNum", 3}});
    EXPECT_TRUE(marked()) << "the values it holds already: no write";
    store.SetIntLater("HintCutting", 1);
    EXPECT_EQ(store.GetInt("HintCutting"), 1) << "read at once";
    EXPECT_TRUE(marked()) << "set later: no write yet";
    store.Flush();
    EXPECT_FALSE(marked());
    EXPECT_EQ(value("HintCutting"), 1);

    WriteText(file_, R"({"LevelNum": 3, "Coins": 10, "HintCutting": 1, "Marker": 1})");
    store.Flush();
    EXPECT_TRUE(marked()) << "nothing waiting: a flush writes nothing";
    store.SetIntLater("HintPeeling", 1);
    store.SetInt("LevelNum", 4);
    EXPECT_EQ(value("HintPeeling"), 1) << "the next write takes what waits";
    EXPECT_EQ(value("LevelNum"), 4);

    store.SetIntLater("HintQuilting", 1);
    EXPECT_EQ(value("HintQuilting"), -1);
  }
  EXPECT_EQ(value("HintQuilting"), 1) << "the store's end writes what waits";
  EXPECT_EQ(KeyValueStore(file_).GetInt("LevelNum"), 4);
}

TEST_F(KeyValueStoreTest, MissingFileIsSilentlyEmpty) {
  KeyValueStore store(file_);
  EXPECT_EQ(store.GetInt("LevelNum"), 0);
  EXPECT_EQ(store.GetInt("LevelNum", 5), 5);
  EXPECT_FALSE(store.HasKey("LevelNum"));
  EXPECT_TRUE(store.All().empty());
  EXPECT_TRUE(Log::Lines().empty()) << testing::LoggedText();
  EXPECT_FALSE(fs::exists(file_)) << "reading must not create the file";
}

TEST_F(KeyValueStoreTest, FirstWriteCreatesMissingDirectories) {
  const fs::path nested = dir_ / "a" / "b" / KeyValueStore::kFileName;
  KeyValueStore(nested).SetInt("LevelNum", 1);
  EXPECT_EQ(KeyValueStore(nested).GetInt("LevelNum"), 1);
}

TEST_F(KeyValueStoreTest, DeleteKeyWritesThrough) {
  KeyValueStore store(file_);
  store.SetInt("LevelNum", 3);
  store.SetInt("Coins", 10);
  store.DeleteKey("LevelNum");
  EXPECT_FALSE(store.HasKey("LevelNum"));
  KeyValueStore reread(file_);
  EXPECT_FALSE(reread.HasKey("LevelNum"));
  EXPECT_EQ(reread.GetInt("Coins"), 10);

  // Deleting what is not there touches nothing, not even a missing file.
  const fs::path other = dir_ / "other.json";
  KeyValueStore(other).DeleteKey("LevelNum");
  EXPECT_FALSE(fs::exists(other));
}

TEST_F(KeyValueStoreTest, WriteCutOffBeforeTheRenameLeavesTheOldValue) {
  KeyValueStore(file_).SetInt("LevelNum", 2);
  // What a crash between writing the temporary and renaming it leaves behind (the name older versions used).
  WriteText(dir_ / "prefs.json.tmp", "{\"LevelNum\": 9, \"Coi");

  KeyValueStore store(file_);
  EXPECT_EQ(store.GetInt("LevelNum"), 2);
  EXPECT_TRUE(Log::Lines().empty()) << testing::LoggedText();
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp")) << "a stale temporary is removed at start";

  store.SetInt("LevelNum", 4);
  EXPECT_EQ(KeyValueStore(file_).GetInt("LevelNum"), 4);
}

// A process that has ended: its id is free (until the system hands it out again, which a test run does not
// wait for).
pid_t EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST_F(KeyValueStoreTest, AtStartTemporariesOfEndedProcessesGoThoseOfLiveOnesStay) {
  const fs::path ended = dir_ / ("prefs.json.tmp." + std::to_string(EndedProcessId()) + ".3");
  const fs::path live = dir_ / ("prefs.json.tmp." + std::to_string(::getppid()) + ".1");
  const fs::path malformed = dir_ / "prefs.json.tmp.x";
  const fs::path otherFile = dir_ / "other.json.tmp.1.1";
  for (const fs::path& path : {ended, live, malformed, otherFile}) WriteText(path, "{\"LevelNum\": 9}");

  KeyValueStore store(file_);
  EXPECT_FALSE(store.HasKey("LevelNum"));
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_FALSE(fs::exists(malformed));
  EXPECT_TRUE(fs::exists(live)) << "another copy of the game may be writing it right now";
  EXPECT_TRUE(fs::exists(otherFile)) << "only this store's temporaries are its business";
  EXPECT_TRUE(Log::Lines().empty()) << testing::LoggedText();
}

// Two copies of the game on one data directory, saving at the same time: every write of each must land
// (the last one wins), none may fail on the other's temporary file.
TEST_F(KeyValueStoreTest, TwoProcessesSavingAtOnceNeverFail) {
  constexpr int kWrites = 300;
  pid_t children[2] = {};
  for (int c = 0; c < 2; ++c) {
    children[c] = ::fork();
    if (children[c] == 0) {
      KeyValueStore store(file_);
      for (int i = 0; i < kWrites; ++i) store.SetInt("LevelNum", c * 1000 + i);
      const bool failed = CountLines(LogLevel::Error) > 0;
      ::_exit(failed ? 1 : 0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed in process " << child;
  }
  const int last = KeyValueStore(file_).GetInt("LevelNum", -1);
  EXPECT_TRUE(last == kWrites - 1 || last == 1000 + kWrites - 1) << last;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename(), "prefs.json") << "left behind: " << entry.path();
  }
}

TEST_F(KeyValueStoreTest, LeftoverTemporaryWithoutAFileIsIgnored) {
  WriteText(dir_ / "prefs.json.tmp", "{\"LevelNum\": 9}");
  KeyValueStore store(file_);
  EXPECT_FALSE(store.HasKey("LevelNum")) << "a write that never reached its rename did not happen";
  EXPECT_TRUE(Log::Lines().empty()) << testing::LoggedText();
}

TEST_F(KeyValueStoreTest, GarbageFileWarnsOnceReadsEmptyAndIsKeptOnFirstWrite) {
  const std::string garbage = "{\"LevelNum\": 3,, oops";
  WriteText(file_, garbage);
  testing::ExpectLog(LogLevel::Warning, file_.string());

  KeyValueStore store(file_);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store.GetInt("LevelNum", -1), -1);
    EXPECT_FALSE(store.HasKey("LevelNum"));
    EXPECT_TRUE(store.All().empty());
  }
  ASSERT_EQ(CountLines(LogLevel::Warning), 1) << testing::LoggedText();
  const std::string warning = Log::Lines().back().text;
  // The second comma is the 16th character.
  EXPECT_NE(warning.find("line 1, column 16"), std::string::npos)
      << "the warning says where the file breaks: " << warning;
  EXPECT_NE(warning.find("prefs.json.broken"), std::string::npos) << "and where it will be kept: " << warning;

  // Reading alone must not touch the damaged file.
  EXPECT_EQ(ReadText(file_), garbage);
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json.broken"));

  store.SetInt("Coins", 1);
  EXPECT_EQ(ReadText(dir_ / "prefs.json.broken"), garbage) << "the damaged file is kept byte for byte";
  EXPECT_EQ(nlohmann::json::parse(ReadText(file_)), nlohmann::json({{"Coins", 1}}));
  EXPECT_NE(testing::LoggedText().find("kept"), std::string::npos);

  // Only the first write moves it aside; the next one must not replace what was kept.
  store.SetInt("Coins", 2);
  EXPECT_EQ(ReadText(dir_ / "prefs.json.broken"), garbage);

  KeyValueStore reread(file_);
  EXPECT_EQ(reread.GetInt("Coins"), 2);
  EXPECT_EQ(CountLines(LogLevel::Warning), 1) << "the new file reads cleanly";
}

TEST_F(KeyValueStoreTest, AnEarlierBrokenFileIsNotOverwritten) {
  WriteText(dir_ / "prefs.json.broken", "first damage");
  WriteText(file_, "second damage");
  testing::ExpectLog(LogLevel::Warning, "prefs.json.broken.2");

  KeyValueStore store(file_);
  store.SetInt("LevelNum", 1);
  EXPECT_EQ(ReadText(dir_ / "prefs.json.broken"), "first damage");
  EXPECT_EQ(ReadText(dir_ / "prefs.json.broken.2"), "second damage");
}

TEST_F(KeyValueStoreTest, FilesThatAreNotAnObjectOfIntsReadAsEmpty) {
  struct Case {
    const char* text;
    const char* problem;  // what the warning must name
  };
  const Case cases[] = {
      {"", "line 1"},
      {"{\"LevelNum\": 3", "line 1"},
      {"\xff\xfe{}", "line 1"},
      {"[1, 2]", "array"},
      {"3", "number"},
      {"\"LevelNum\"", "string"},
      {"null", "null"},
      {"{\"LevelNum\": 3.5}", "\"LevelNum\": 3.5"},
      {"{\"LevelNum\": 3.0}", "\"LevelNum\": 3.0"},
      {"{\"LevelNum\": 1e2}", "\"LevelNum\""},
      {"{\"LevelNum\": \"3\"}", "\"LevelNum\": \"3\""},
      {"{\"LevelNum\": true}", "\"LevelNum\": true"},
      {"{\"LevelNum\": null}", "\"LevelNum\": null"},
      {"{\"LevelNum\": [3]}", "\"LevelNum\": [3]"},
      {"{\"LevelNum\": {\"v\": 3}}", "\"LevelNum\""},
      {"{\"LevelNum\": 2147483648}", "\"LevelNum\": 2147483648"},
      {"{\"LevelNum\": -2147483649}", "\"LevelNum\": -2147483649"},
      {"{\"LevelNum\": 18446744073709551616}", "\"LevelNum\""},
      // Past what a double holds: once an abort at every start.
      {"{\"LevelNum\": 1e400}",
       "line 1, column 14: expected a number within the range of a double, found 1e400"},
      {"{\"LevelNum\": -1e400}", "found -1e400"},
      // A raw newline inside a key: one place named, the newline's own.
      {"{\"LevelNum\": 1, \"bad\nkey\": 2}",
       "line 1, column 21: expected valid JSON (syntax error while parsing object key - invalid string: "
       "control character U+000A (LF) must be escaped"},
      {"{\"LevelNum\": 1,\n \"LevelNum\": 2}",
       "line 2, column 2: expected a key this object does not already"},
      // One bad value spoils the file: a half-trusted file could hand back a stale level.
      {"{\"Coins\": 5, \"LevelNum\": false}", "\"LevelNum\": false"},
  };
  // Nesting far past the reader's depth: once a stack overflow at every start.
  const std::string deep = "{\"LevelNum\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  // More keys than the store keeps.
  std::string many = "{";
  for (size_t i = 0; i <= KeyValueStore::kMaxKeys; ++i)
    many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
  many += "}";
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({deep.c_str(), "nested at most 100 deep"});
  all.push_back({many.c_str(), "holds 10001 keys, more than the 10000 the game keeps"});
  int index = 0;
  for (const Case& c : all) {
    SCOPED_TRACE(std::string("file holds: ") + std::string(c.text).substr(0, 60));
    const fs::path file = dir_ / std::to_string(index++) / KeyValueStore::kFileName;
    fs::create_directories(file.parent_path());
    WriteText(file, c.text);
    testing::ExpectLog(LogLevel::Warning, file.string());

    const int warningsBefore = CountLines(LogLevel::Warning);
    KeyValueStore store(file);
    EXPECT_TRUE(store.All().empty());
    EXPECT_EQ(store.GetInt("Coins", -1), -1);
    ASSERT_EQ(CountLines(LogLevel::Warning), warningsBefore + 1);
    const std::string& warning = Log::Lines().back().text;
    EXPECT_NE(warning.find(c.problem), std::string::npos) << warning;
    EXPECT_EQ(warning.find(", column "), warning.rfind(", column ")) << "one place, said once: " << warning;
  }
}

// What is not a regular file, or is past the size the store reads, is never opened for reading in a way that
// could wait (a FIFO) or never end (a device): it is unreadable like any broken file, and kept on the first
// write.
TEST_F(KeyValueStoreTest, AFifoADirectoryOrAnOversizedFileReadsAsEmptyWithoutWaiting) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem;
  };
  const Case cases[] = {
      {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
       "it is not a regular file but a FIFO"},
      {"directory", [](const fs::path& f) { fs::create_directories(f); },
       "it is not a regular file but a directory"},
      {"oversized",
       [](const fs::path& f) {
         WriteText(f, "{}");
         fs::resize_file(f, (4u << 20) + 1);
       },
       "it is larger than the 4 MB the saved values' file may hold, found 4194305 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / c.name / KeyValueStore::kFileName;
    fs::create_directories(file.parent_path());
    c.make(file);
    testing::ExpectLog(LogLevel::Warning, file.string() + ": " + c.problem);
    KeyValueStore store(file);
    EXPECT_TRUE(store.All().empty());
    store.SetInt("LevelNum", 2);
    EXPECT_EQ(KeyValueStore(file).GetInt("LevelNum"), 2) << "the new file replaced it";
    EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".broken"))) << "and it was kept";
  }
}

// Keys that need escaping come back as they went in; a save is one pass over the keys, and a store full to
// its limit keeps the keys it has and refuses a new one with one error.
TEST_F(KeyValueStoreTest, KeysRoundTripAndANewKeyPastTheLimitIsRefusedOnce) {
  {
    KeyValueStore store(file_);
    for (const char* key : {"quote\"inside", "line\nbreak", "tab\there", "back\\slash", "caf\xc3\xa9", ""})
      store.SetInt(key, 7);
  }
  KeyValueStore again(file_);
  EXPECT_EQ(again.All().size(), 6u);
  EXPECT_EQ(again.GetInt("line\nbreak"), 7);
  EXPECT_EQ(again.GetInt("caf\xc3\xa9"), 7);
  EXPECT_EQ(again.GetInt(""), 7);

  std::string full = "{";
  for (size_t i = 0; i < KeyValueStore::kMaxKeys; ++i)
    full += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
  WriteText(file_, full + "}");
  KeyValueStore store(file_);
  ASSERT_EQ(store.All().size(), KeyValueStore::kMaxKeys);
  testing::ExpectLog(LogLevel::Error, "the store holds 10000 keys, as many as it keeps; not keeping \"new\"");
  const int errorsBefore = CountLines(LogLevel::Error);
  store.SetInt("new", 1);
  store.SetInt("newer", 1);
  EXPECT_EQ(CountLines(LogLevel::Error), errorsBefore + 1);
  EXPECT_FALSE(store.HasKey("new"));
  store.SetInt("k5", 9);
  EXPECT_EQ(KeyValueStore(file_).GetInt("k5"), 9) << "a key it has still saves";
}

TEST_F(KeyValueStoreTest, IntExtremesAndNegativesRoundTrip) {
  WriteText(file_, "{\"Min\": -2147483648, \"Max\": 2147483647, \"Zero\": 0}");
  KeyValueStore store(file_);
  EXPECT_EQ(store.GetInt("Min", 1), INT_MIN);
  EXPECT_EQ(store.GetInt("Max"), INT_MAX);
  EXPECT_EQ(store.GetInt("Zero", 1), 0);
  store.SetInt("Neg", -42);
  KeyValueStore reread(file_);
  EXPECT_EQ(reread.GetInt("Neg"), -42);
  EXPECT_EQ(reread.GetInt("Min"), INT_MIN);
  EXPECT_TRUE(Log::Lines().empty()) << testing::LoggedText();
}

TEST_F(KeyValueStoreTest, FailedWritesLogOneErrorAndKeepValuesInMemory) {
  // A regular file where the directory should be makes every write fail, even for root.
  const fs::path blocker = dir_ / "blocked";
  WriteText(blocker, "not a directory");
  const fs::path file = blocker / KeyValueStore::kFileName;
  testing::ExpectLog(LogLevel::Error, file.string());

  KeyValueStore store(file);
  store.SetInt("LevelNum", 1);
  store.SetInt("LevelNum", 2);
  store.SetInt("Coins", 30);
  EXPECT_EQ(store.GetInt("LevelNum"), 2);
  EXPECT_EQ(store.GetInt("Coins"), 30);
  EXPECT_EQ(CountLines(LogLevel::Error), 1) << testing::LoggedText();

  // Once the disk takes writes again, the next one saves everything held in memory.
  fs::remove(blocker);
  store.SetInt("LevelNum", 3);
  KeyValueStore reread(file);
  EXPECT_EQ(reread.GetInt("LevelNum"), 3);
  EXPECT_EQ(reread.GetInt("Coins"), 30);
}

TEST_F(KeyValueStoreTest, AfterWriteHearsOfEveryWriteThatReachedTheFile) {
  // The browser persists the file each time it is told; a failed write has nothing new to persist.
  const fs::path blocker = dir_ / "blocked";
  WriteText(blocker, "not a directory");
  testing::ExpectLog(LogLevel::Error, "cannot save");
  KeyValueStore store(blocker / KeyValueStore::kFileName);
  std::vector<std::string> seen;
  store.SetAfterWrite([&] { seen.push_back(ReadText(blocker / KeyValueStore::kFileName)); });
  store.SetInt("LevelNum", 1);
  EXPECT_TRUE(seen.empty());

  fs::remove(blocker);
  store.SetInt("LevelNum", 2);
  store.DeleteKey("Missing");  // nothing changes, nothing is written
  store.DeleteKey("LevelNum");
  ASSERT_EQ(seen.size(), 2u);
  // Called once the new file is in place.
  EXPECT_NE(seen[0].find("\"LevelNum\": 2"), std::string::npos) << seen[0];
  EXPECT_EQ(seen[1].find("LevelNum"), std::string::npos) << seen[1];
}

TEST_F(KeyValueStoreTest, SeveralValuesSetTogetherReachTheFileInOneWrite) {
  // A payment and what it pays for are one write: every file the store ever leaves on disk holds both new
  // values or neither.
  KeyValueStore store(file_);
  store.SetInts({{"LevelNum", 2}, {"Coins", 90}});
  std::vector<std::string> seen;
  store.SetAfterWrite([&] { seen.push_back(ReadText(file_)); });
  store.SetInts({{"LevelNum", 3}, {"Coins", 130}, {"Coins", 140}});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(seen[0]), nlohmann::json({{"LevelNum", 3}, {"Coins", 140}}));
  KeyValueStore reread(file_);
  EXPECT_EQ(reread.GetInt("LevelNum"), 3);
  EXPECT_EQ(reread.GetInt("Coins"), 140);
}

TEST_F(KeyValueStoreTest, ReadOnlyDirectoryKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
  KeyValueStore(file_).SetInt("LevelNum", 1);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  testing::ExpectLog(LogLevel::Error, file_.string());
  {
    KeyValueStore store(file_);
    store.SetInt("LevelNum", 2);
    EXPECT_EQ(store.GetInt("LevelNum"), 2);
  }
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(KeyValueStore(file_).GetInt("LevelNum"), 1);
}

// Sets or clears an environment variable for one test and puts the old value back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

TEST(KeyValueStoreDefaultDirectory, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    fs::path expected;
  };
  const Case cases[] = {
      {"/tmp/xdg-data", "/tmp/xdg-data/snipstitch"},
      {nullptr, "/home/player/.local/share/snipstitch"},
      {"", "/home/player/.local/share/snipstitch"},
      {"relative/data", "/home/player/.local/share/snipstitch"},  // only an absolute path counts
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(KeyValueStore::DefaultDirectory(), c.expected);
    EXPECT_EQ(KeyValueStore::DefaultFile(), c.expected / "prefs.json");
  }
}

}  // namespace
}  // namespace engine
