/*
 * Keeps classes, students, submissions and large runs in SQLite tables, with most work done by a
 * prepared statement that lives for one call. The constructor sets up the connection and creates
 * the tables before any other method can run. LoadAll rebuilds the records in memory from the
 * rows, and the remaining methods write single changes that a caller can join between Begin and
 * Commit or drop with Rollback. Row ids tie the steps together: the id from InsertClass goes to
 * InsertStudent, and the id from that goes to the calls that change a student.
 */
#include "class/class_store.h"

#include <sqlite3.h>

#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace ct::classroom {

// One prepared statement, finalized when it goes.
class ClassStore::Statement {
 public:
  // The length -1 makes SQLite read the SQL up to its terminating zero. When preparing fails,
  // SQLite leaves the pointer null, so the throw leaves nothing to finalize even though the
  // destructor does not run.
  Statement(ClassStore& store, const char* sql) : store_(store) {
    if (sqlite3_prepare_v2(store.db_, sql, -1, &statement_, nullptr) != SQLITE_OK)
      store.Fail("preparing a statement");
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1 and each Bind returns the statement, so calls chain up to Run. A plain
  // int or bool is ambiguous between the int64 and double overloads, which is why callers cast
  // those to int64.
  Statement& Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(statement_, index, value));
    return *this;
  }
  Statement& Bind(int index, double value) {
    Check(sqlite3_bind_double(statement_, index, value));
    return *this;
  }
  Statement& Bind(int index, std::string_view text) {
    // The length is passed because a string_view need not end in a zero, and SQLITE_TRANSIENT
    // makes SQLite copy the bytes, so the caller's text may go before the statement runs.
    Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& BindNull(int index) {
    Check(sqlite3_bind_null(statement_, index));
    return *this;
  }
  Statement& Bind(int index, const std::optional<double>& value) {
    return value ? Bind(index, *value) : BindNull(index);
  }

  // True while there is a row; false once done.
  bool Step() {
    const int status = sqlite3_step(statement_);
    if (status == SQLITE_ROW) return true;
    // Whatever is neither a row nor the end throws here, a lock still held after the busy timeout
    // included, so false means only that the statement has finished.
    if (status != SQLITE_DONE) store_.Fail("stepping a statement");
    return false;
  }
  void Run() {
    while (Step()) {
    }
  }

  // Columns count from 0, unlike the parameters of Bind.
  std::int64_t Whole(int column) const { return sqlite3_column_int64(statement_, column); }
  double Real(int column) const { return sqlite3_column_double(statement_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  std::optional<double> OptionalReal(int column) const {
    // Asked first because SQLite reads a NULL as 0.0, which could not be told from a stored zero.
    if (IsNull(column)) return std::nullopt;
    return Real(column);
  }
  std::string Text(int column) const {
    // The text is fetched before its byte count, so that the count is that of the UTF-8 form. The
    // copy is needed because SQLite's buffer lasts only until the next step or finalize.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text == nullptr
               ? std::string()
               : std::string(text,
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }

 private:
  void Check(int status) {
    if (status != SQLITE_OK) store_.Fail("binding a value");
  }

  ClassStore& store_;
  sqlite3_stmt* statement_ = nullptr;
};

namespace {

// Run at each opening, so a table that already exists keeps its old columns whatever is changed
// here. The keys carry rules of their own: one student for each job of a group, one submission for
// each student, and rows that go with their class. large_runs refers to no class and outlives
// them. The seed is text because an unsigned 64-bit value can exceed SQLite's signed INTEGER.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS classes(
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  teacher_key TEXT NOT NULL,
  activity TEXT NOT NULL,
  groups TEXT NOT NULL,
  seed TEXT NOT NULL,
  created INTEGER NOT NULL,
  expires INTEGER NOT NULL,
  closed INTEGER NOT NULL DEFAULT 0,
  version INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS students(
  id INTEGER PRIMARY KEY,
  class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
  token TEXT NOT NULL UNIQUE,
  nickname TEXT NOT NULL DEFAULT '',
  nickname_hidden INTEGER NOT NULL DEFAULT 0,
  grp INTEGER NOT NULL,
  job INTEGER NOT NULL,
  prediction REAL,
  UNIQUE(class_id, grp, job));
CREATE INDEX IF NOT EXISTS students_of_class ON students(class_id);
CREATE TABLE IF NOT EXISTS submissions(
  student_id INTEGER PRIMARY KEY REFERENCES students(id) ON DELETE CASCADE,
  record TEXT NOT NULL,
  value REAL,
  removed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS large_runs(
  key TEXT PRIMARY KEY,
  result TEXT NOT NULL);
)sql";

// The groups become one JSON array of objects, such as [{"bias":"5%"},{"bias":"10%"}]. Their order
// must be kept, since a student's grp is an index into it.
std::string GroupsText(const std::vector<SettingTexts>& groups) {
  nlohmann::json list = nlohmann::json::array();
  for (const SettingTexts& group : groups) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [field, text] : group)
      object[field] = text;
    list.push_back(std::move(object));
  }
  return list.dump();
}

std::vector<SettingTexts> GroupsOf(const std::string& text) {
  std::vector<SettingTexts> groups;
  for (const auto& object : nlohmann::json::parse(text)) {
    SettingTexts& group = groups.emplace_back();
    for (const auto& item : object.items())
      group[item.key()] = item.value().get<std::string>();
  }
  return groups;
}

}  // namespace

ClassStore::ClassStore(const std::string& path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // A null handle means SQLite could not even allocate the connection. Otherwise the failed
    // handle holds the message, which is copied before closing frees it, and it must still be
    // closed.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(path + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);
  Execute("PRAGMA journal_mode=WAL");
  // SQLite answers with the mode in force instead of failing when WAL is impossible, so the mode
  // is read back. An in-memory database, for example, answers "memory" and is refused.
  if (JournalMode() != "wal") {
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(path + ": the database cannot be put in WAL mode");
  }
  // Every commit reaches the disk before it returns: an acknowledged run survives a crash of
  // the server and of the machine.
  Execute("PRAGMA synchronous=FULL");
  // SQLite leaves foreign keys off unless a connection asks for them, and without them ON DELETE
  // CASCADE would do nothing and DeleteExpired would leave students behind.
  Execute("PRAGMA foreign_keys=ON");
  // What is deleted (an expired class, a hidden nickname) is overwritten, not left in the file.
  Execute("PRAGMA secure_delete=ON");
  Execute(kSchema);
}

ClassStore::~ClassStore() {
  if (db_ != nullptr) sqlite3_close(db_);
}

// The text is that of the connection's latest failed call, so this must be called before any other
// SQLite call on it.
void ClassStore::Fail(std::string_view what) {
  throw StoreError(std::string(what) + ": " + sqlite3_errmsg(db_));
}

void ClassStore::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw StoreError(message);
  }
}

std::string ClassStore::JournalMode() {
  Statement statement(*this, "PRAGMA journal_mode");
  return statement.Step() ? statement.Text(0) : std::string();
}

void ClassStore::Begin() {
  // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
  // halfway through the changes.
  Execute("BEGIN IMMEDIATE");
}

void ClassStore::Commit() {
  Execute("COMMIT");
}

void ClassStore::Rollback() {
  // Autocommit is 0 only inside a transaction, and SQLite may already have ended one itself after
  // some errors. The result is ignored and Execute avoided, because that would throw.
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::vector<ClassRecord> ClassStore::LoadAll(std::vector<std::string>* skipped) {
  std::vector<ClassRecord> records;
  // Maps a class id to its position in records. Positions stay right while the vector grows, where
  // pointers would not.
  std::map<std::int64_t, std::size_t> indexOf;
  {
    Statement classes(*this,
                      "SELECT id, code, teacher_key, activity, groups, seed, created, expires, "
                      "closed, version FROM classes ORDER BY id");
    while (classes.Step()) {
      const Activity* activity = FindActivity(classes.Text(3));
      if (activity == nullptr) {
        if (skipped) skipped->push_back(classes.Text(1) + " (" + classes.Text(3) + ")");
        continue;
      }
      ClassRecord record;
      record.id = classes.Whole(0);
      record.code = classes.Text(1);
      record.key = classes.Text(2);
      record.activity = activity;
      record.groups = GroupsOf(classes.Text(4));
      record.seed = std::stoull(classes.Text(5));
      record.created = classes.Whole(6);
      record.expires = classes.Whole(7);
      record.closed = classes.Whole(8) != 0;
      record.version = classes.Whole(9);
      // Must come before the push_back, while the size is still the index this record will get.
      indexOf[record.id] = records.size();
      records.push_back(std::move(record));
    }
  }
  // The left join keeps students without a submission. As a student has at most one, no student
  // comes twice.
  Statement students(*this,
                     "SELECT s.id, s.class_id, s.token, s.nickname, s.nickname_hidden, s.grp, "
                     "s.job, s.prediction, r.record, r.value, r.removed, r.student_id IS NOT NULL "
                     "FROM students s LEFT JOIN submissions r ON r.student_id = s.id "
                     "ORDER BY s.id");
  while (students.Step()) {
    const auto found = indexOf.find(students.Whole(1));
    // The class was skipped above, so its students are left out too.
    if (found == indexOf.end()) continue;
    Student student;
    student.id = students.Whole(0);
    student.token = students.Text(2);
    student.nickname = students.Text(3);
    student.nicknameHidden = students.Whole(4) != 0;
    student.group = static_cast<int>(students.Whole(5));
    student.job = static_cast<int>(students.Whole(6));
    student.prediction = students.OptionalReal(7);
    // Column 11 tells a missing submission from one whose value is NULL, which column 9 alone
    // could not.
    if (students.Whole(11) != 0)
      student.submission =
          Submission{students.Text(8), students.OptionalReal(9), students.Whole(10) != 0};
    records[found->second].students.push_back(std::move(student));
  }
  return records;
}

// Writes the class row alone, as open whatever record.closed says; its students need
// InsertStudent.
std::int64_t ClassStore::InsertClass(const ClassRecord& record) {
  Statement insert(*this,
                   "INSERT INTO classes(code, teacher_key, activity, groups, seed, created, "
                   "expires, closed, version) VALUES(?, ?, ?, ?, ?, ?, ?, 0, ?)");
  insert.Bind(1, record.code)
      .Bind(2, record.key)
      .Bind(3, record.activity->id)
      .Bind(4, GroupsText(record.groups))
      .Bind(5, std::to_string(record.seed))
      .Bind(6, record.created)
      .Bind(7, record.expires)
      .Bind(8, record.version)
      .Run();
  return sqlite3_last_insert_rowid(db_);
}

std::int64_t ClassStore::InsertStudent(std::int64_t classId, const Student& student) {
  Statement insert(*this,
                   "INSERT INTO students(class_id, token, nickname, grp, job, prediction) "
                   "VALUES(?, ?, ?, ?, ?, ?)");
  insert.Bind(1, classId)
      .Bind(2, student.token)
      .Bind(3, student.nickname)
      .Bind(4, static_cast<std::int64_t>(student.group))
      .Bind(5, static_cast<std::int64_t>(student.job))
      .Bind(6, student.prediction)
      .Run();
  return sqlite3_last_insert_rowid(db_);
}

// As in the other updates here, an id that matches no row changes nothing and raises no error.
void ClassStore::SetPrediction(std::int64_t studentId, double prediction) {
  Statement(*this, "UPDATE students SET prediction = ? WHERE id = ?")
      .Bind(1, prediction)
      .Bind(2, studentId)
      .Run();
}

// A second submission for the same student breaks the primary key and throws, leaving the first as
// it was.
void ClassStore::InsertSubmission(std::int64_t studentId, const Submission& submission) {
  Statement(*this, "INSERT INTO submissions(student_id, record, value, removed) VALUES(?, ?, ?, ?)")
      .Bind(1, studentId)
      .Bind(2, submission.record)
      .Bind(3, submission.value)
      .Bind(4, static_cast<std::int64_t>(submission.removed))
      .Run();
}

void ClassStore::SetClosed(std::int64_t classId) {
  Statement(*this, "UPDATE classes SET closed = 1 WHERE id = ?").Bind(1, classId).Run();
}

// The flag stays behind to tell a hidden nickname from one that was never given.
void ClassStore::HideNickname(std::int64_t studentId) {
  Statement(*this, "UPDATE students SET nickname = '', nickname_hidden = 1 WHERE id = ?")
      .Bind(1, studentId)
      .Run();
}

// The row is only marked, so its record stays and the student still cannot insert another.
void ClassStore::RemoveSubmission(std::int64_t studentId) {
  Statement(*this, "UPDATE submissions SET removed = 1 WHERE student_id = ?")
      .Bind(1, studentId)
      .Run();
}

void ClassStore::SetVersion(std::int64_t classId, std::int64_t version) {
  Statement(*this, "UPDATE classes SET version = ? WHERE id = ?")
      .Bind(1, version)
      .Bind(2, classId)
      .Run();
}

std::vector<std::int64_t> ClassStore::DeleteExpired(std::int64_t now) {
  // The ids are collected first because the rows are gone after the delete. A class with expires
  // 1000 stays at now 999 and goes at 1000.
  std::vector<std::int64_t> ids;
  {
    Statement expired(*this, "SELECT id FROM classes WHERE expires <= ?");
    expired.Bind(1, now);
    while (expired.Step())
      ids.push_back(expired.Whole(0));
  }
  Statement(*this, "DELETE FROM classes WHERE expires <= ?").Bind(1, now).Run();
  return ids;
}

void ClassStore::Checkpoint() {
  // SQLite refuses a checkpoint inside an open transaction on the same connection, so this belongs
  // after Commit.
  Execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

std::optional<std::string> ClassStore::LargeRun(std::string_view key) {
  Statement select(*this, "SELECT result FROM large_runs WHERE key = ?");
  select.Bind(1, key);
  // No row gives nullopt, which differs from a kept result that is empty.
  if (!select.Step()) return std::nullopt;
  return select.Text(0);
}

void ClassStore::PutLargeRun(std::string_view key, std::string_view result) {
  Statement(*this, "INSERT OR REPLACE INTO large_runs(key, result) VALUES(?, ?)")
      .Bind(1, key)
      .Bind(2, result)
      .Run();
}

}  // namespace ct::classroom
