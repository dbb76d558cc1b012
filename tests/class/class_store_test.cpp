// The class server's database: an SQLite file in WAL mode that gives back every class,
// student and run as kept, deletes an expired class with everything of it, and leaves no
// trace of a hidden nickname in its files.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "class/activities.h"
#include "class/class_book.h"
#include "class/class_store.h"

namespace ct::classroom {
namespace {

// Each test gets a folder of its own, named from the process id and the test's name, so that tests
// run at once in separate processes never open the same database. The helpers look at the database
// past ClassStore, as raw bytes or through a second connection, so a store cannot vouch for
// itself.
class ClassStoreTest : public ::testing::Test {
 protected:
  ClassStoreTest() {
    folder_ = std::filesystem::temp_directory_path() /
              ("ct-class-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by a run that was killed could bring old rows into the counts; where there is
    // none, remove_all does nothing.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~ClassStoreTest() override { std::filesystem::remove_all(folder_); }

  std::string Path() const { return (folder_ / "classes.sqlite").string(); }

  // The suffix "" reads the database itself and "-wal" the log that SQLite keeps beside it. A file
  // that is not there reads as empty bytes.
  std::string FileBytes(const std::string& suffix) const {
    std::ifstream in(Path() + suffix, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Reads through a connection of its own while the store is still open, so it sees committed rows
  // only: call it after Commit. The table's name is joined into the SQL because SQLite binds
  // values, not names.
  long long Count(const char* table) const {
    sqlite3* db = nullptr;
    sqlite3_open(Path().c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, (std::string("SELECT count(*) FROM ") + table).c_str(), -1, &statement,
                       nullptr);
    sqlite3_step(statement);
    const long long count = sqlite3_column_int64(statement, 0);
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
  }

  static ClassRecord AClass(const char* code, std::int64_t expires) {
    ClassRecord record;
    record.code = code;
    record.key = "0123456789abcdef0123456789abcdef";
    record.activity = FindActivity("clarvel-split");
    // The groups differ in their bias alone, so groups given back in the wrong order would fail
    // the comparison.
    record.groups = {{{"shape", "pyramid"}, {"bias", "1%"}},
                     {{"shape", "pyramid"}, {"bias", "5%"}}};
    record.seed = 18446744073709551615ull;  // the largest, which SQLite's integers cannot hold
    record.created = 1000;
    record.expires = expires;
    record.version = 3;
    return record;
  }

  std::filesystem::path folder_;
};

// The inner block destroys the first store before a second opens the same path, so what LoadAll
// gives has come from the file and not from memory.
TEST_F(ClassStoreTest, EveryClassStudentAndRunComesBackAsKept) {
  {
    ClassStore store(Path());
    EXPECT_EQ(store.JournalMode(), "wal");
    store.Begin();
    ClassRecord record = AClass("K7QMX3HP", 5000);
    record.id = store.InsertClass(record);
    Student ann{0, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "Ann", false, 1, 0, std::nullopt, {}};
    ann.id = store.InsertStudent(record.id, ann);
    // Ann was inserted without a prediction, so the 12.5 checked below can only come from this
    // update.
    store.SetPrediction(ann.id, 12.5);
    store.InsertSubmission(ann.id, Submission{R"({"periods":40})", 0.3, false});
    // The second student covers the empty cases: no nickname, and a run without a value that is
    // then marked as removed but still given back.
    Student none{0, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "", false, 0, 0, std::nullopt, {}};
    none.id = store.InsertStudent(record.id, none);
    store.InsertSubmission(none.id, Submission{R"({"periods":41})", std::nullopt, false});
    store.RemoveSubmission(none.id);
    store.SetClosed(record.id);
    // Replaces the 3 that AClass set, so reading 9 shows that the update was kept.
    store.SetVersion(record.id, 9);
    store.Commit();
  }
  // The header's sixteenth byte is a zero, so the length is given; without it the string would end
  // after 15.
  EXPECT_EQ(FileBytes("").substr(0, 16), std::string("SQLite format 3\0", 16));
  ClassStore again(Path());
  const auto records = again.LoadAll();
  ASSERT_EQ(records.size(), 1u);
  const ClassRecord& record = records.front();
  EXPECT_EQ(record.code, "K7QMX3HP");
  EXPECT_EQ(record.activity, FindActivity("clarvel-split"));
  EXPECT_EQ(record.groups, AClass("", 0).groups);
  EXPECT_EQ(record.seed, 18446744073709551615ull);
  EXPECT_EQ(record.expires, 5000);
  EXPECT_TRUE(record.closed);
  EXPECT_EQ(record.version, 9);
  ASSERT_EQ(record.students.size(), 2u);
  const Student& ann = record.students[0];
  EXPECT_EQ(ann.nickname, "Ann");
  EXPECT_EQ(ann.group, 1);
  EXPECT_EQ(ann.prediction, 12.5);
  ASSERT_TRUE(ann.submission.has_value());
  EXPECT_EQ(ann.submission->record, R"({"periods":40})");
  EXPECT_EQ(ann.submission->value, 0.3);
  EXPECT_FALSE(ann.submission->removed);
  const Student& none = record.students[1];
  ASSERT_TRUE(none.submission.has_value());
  EXPECT_EQ(none.submission->value, std::nullopt);
  EXPECT_TRUE(none.submission->removed);
}

// With the time at 500, the class that expires at 100 goes and the one that expires at 900 stays.
// Only the first has a student and a run, so both tables must end empty.
TEST_F(ClassStoreTest, AnExpiredClassGoesWithEverythingItHeld) {
  ClassStore store(Path());
  store.Begin();
  const std::int64_t old = store.InsertClass(AClass("AAAAAAAA", 100));
  const std::int64_t current = store.InsertClass(AClass("BBBBBBBB", 900));
  const Student student{0, "cccccccccccccccccccccccccccccccc", "Cy", false, 0, 0, 40.0, {}};
  store.InsertSubmission(store.InsertStudent(old, student), Submission{"{}", 0.1, false});
  store.Commit();
  store.Begin();
  EXPECT_EQ(store.DeleteExpired(500), (std::vector<std::int64_t>{old}));
  store.Commit();
  const auto records = store.LoadAll();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.front().id, current);
  // Students are loaded inside their class, so rows left without one would not show in the
  // records; the tables are counted instead.
  EXPECT_EQ(Count("students"), 0);
  EXPECT_EQ(Count("submissions"), 0);
}

TEST_F(ClassStoreTest, AHiddenNicknameIsInNeitherTheFileNorItsLog) {
  const std::string nickname = "Zebediah-the-unmistakable";
  ClassStore store(Path());
  store.Begin();
  const std::int64_t id = store.InsertClass(AClass("AAAAAAAA", 100));
  const Student student{0, "dddddddddddddddddddddddddddddddd", nickname, false, 0, 0, {}, {}};
  const std::int64_t row = store.InsertStudent(id, student);
  store.Commit();
  // Brings the committed pages from the log into the main file, where the next line looks for the
  // nickname. Finding it there first gives the later searches, which must find nothing, their
  // meaning.
  store.Checkpoint();
  ASSERT_NE(FileBytes("").find(nickname), std::string::npos) << "the test sees the file";
  store.Begin();
  store.HideNickname(row);
  store.Commit();
  // Until this second checkpoint the main file may still hold the page with the old name. The
  // store stays open, so the log is searched as it stands in use.
  store.Checkpoint();
  EXPECT_EQ(FileBytes("").find(nickname), std::string::npos);
  EXPECT_EQ(FileBytes("-wal").find(nickname), std::string::npos);
  EXPECT_TRUE(store.LoadAll().front().students.front().nicknameHidden);
}

// SQLite creates a missing file but not a missing folder, so opening fails and the constructor
// must throw a StoreError whose text holds the path.
TEST_F(ClassStoreTest, AFolderThatCannotHoldItIsNamed) {
  try {
    ClassStore store((folder_ / "no-such-folder" / "classes.sqlite").string());
    FAIL() << "opened";
  } catch (const StoreError& error) {
    EXPECT_NE(std::string(error.what()).find("no-such-folder"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace ct::classroom
