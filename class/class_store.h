// The class server's database: one SQLite file in the data folder, in WAL mode with full
// synchronous commits, so that a change is on the disk once its transaction has committed
// (the server acknowledges nothing before). It keeps the classes, their students (a token,
// the optional nickname, group and job, prediction) and the runs the server computed, the
// tools' large runs, and nothing else: no address, no name, no time but a class's start and
// expiry. A class and everything of it goes when it expires. Every call that fails throws
// StoreError with SQLite's words.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "class/class_book.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ct::classroom {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ClassStore {
 public:
  // Opens (making it where it is missing) the database file at `path`.
  explicit ClassStore(const std::string& path);
  ~ClassStore();
  ClassStore(const ClassStore&) = delete;
  ClassStore& operator=(const ClassStore&) = delete;

  // Every class with its students and runs, as kept; a class whose activity this server no
  // longer offers is left out (and named in `skipped`).
  std::vector<ClassRecord> LoadAll(std::vector<std::string>* skipped = nullptr);

  void Begin();
  void Commit();
  void Rollback();  // never throws

  // Each returns the new row's id where it makes one.
  std::int64_t InsertClass(const ClassRecord& record);
  std::int64_t InsertStudent(std::int64_t classId, const Student& student);
  void SetPrediction(std::int64_t studentId, double prediction);
  void InsertSubmission(std::int64_t studentId, const Submission& submission);
  void SetClosed(std::int64_t classId);
  void HideNickname(std::int64_t studentId);
  void RemoveSubmission(std::int64_t studentId);
  void SetVersion(std::int64_t classId, std::int64_t version);
  // The classes expired at `now` (seconds since 1970), deleted with all they hold.
  std::vector<std::int64_t> DeleteExpired(std::int64_t now);

  // What deletions left in the write-ahead log written into the file and the log emptied, so
  // that deleted data are in neither.
  void Checkpoint();

  std::optional<std::string> LargeRun(std::string_view key);
  void PutLargeRun(std::string_view key, std::string_view result);

  // The file is what `file` calls an SQLite database and holds WAL mode.
  std::string JournalMode();

 private:
  class Statement;
  void Execute(const char* sql);
  [[noreturn]] void Fail(std::string_view what);

  sqlite3* db_ = nullptr;
};

}  // namespace ct::classroom
