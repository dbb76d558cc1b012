/*
 * Holds the classes in memory under three indexes that have to agree: records by join code, codes
 * by class id, and class and student ids by token. Add, AddStudent and Remove update them
 * together; a student pushed straight into a record would not be found by token. Nothing here
 * locks, so callers must keep changes and lookups from overlapping.
 */
#include "class/class_book.h"

#include <algorithm>

namespace ct::classroom {

int ClassRecord::StudentsIn(int group) const {
  return static_cast<int>(std::count_if(students.begin(), students.end(),
                                        [&](const Student& s) { return s.group == group; }));
}

int ClassRecord::NextGroup() const {
  int best = 0;
  for (int g = 1; g < static_cast<int>(groups.size()); ++g) {
    // Strictly fewer, so the earlier group keeps a tie: with 5, 4 and 4 students the answer is
    // group 1.
    if (StudentsIn(g) < StudentsIn(best)) best = g;
  }
  return best;
}

const Student* ClassRecord::FindStudent(std::int64_t id) const {
  for (const Student& student : students) {
    if (student.id == id) return &student;
  }
  return nullptr;
}

Student* ClassRecord::FindStudent(std::int64_t id) {
  // The cast is sound because this overload is called only on a non-const record.
  return const_cast<Student*>(std::as_const(*this).FindStudent(id));
}

ClassRecord* ClassBook::Find(std::string_view code) {
  const auto found = byCode_.find(code);
  return found == byCode_.end() ? nullptr : &found->second;
}

const ClassRecord* ClassBook::Find(std::string_view code) const {
  const auto found = byCode_.find(code);
  return found == byCode_.end() ? nullptr : &found->second;
}

ClassRecord* ClassBook::FindById(std::int64_t id) {
  const auto found = codeOfId_.find(id);
  return found == codeOfId_.end() ? nullptr : Find(found->second);
}

Student* ClassBook::FindStudent(ClassRecord& record, std::string_view token) {
  const auto found = tokens_.find(std::string(token));
  // A token known to the book but belonging to another class is treated like an unknown one.
  if (found == tokens_.end() || found->second.first != record.id) return nullptr;
  return record.FindStudent(found->second.second);
}

ClassRecord& ClassBook::Add(ClassRecord record) {
  // The indexes are filled before the record is moved into the map, while its code and students
  // can still be read.
  codeOfId_[record.id] = record.code;
  for (const Student& student : record.students)
    tokens_[student.token] = {record.id, student.id};
  const std::string code = record.code;
  return byCode_.insert_or_assign(code, std::move(record)).first->second;
}

void ClassBook::AddStudent(ClassRecord& record, Student student) {
  tokens_[student.token] = {record.id, student.id};
  // The push may move the whole vector, so Student pointers taken earlier must not be used after
  // it.
  record.students.push_back(std::move(student));
}

void ClassBook::Remove(std::int64_t classId) {
  ClassRecord* record = FindById(classId);
  if (record == nullptr) return;
  for (const Student& student : record->students)
    tokens_.erase(student.token);
  // Copied because the erase below destroys the record that holds the code.
  const std::string code = record->code;
  codeOfId_.erase(classId);
  byCode_.erase(code);
}

void ClassBook::Clear() {
  byCode_.clear();
  codeOfId_.clear();
  tokens_.clear();
}

}  // namespace ct::classroom
