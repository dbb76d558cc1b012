/*
 * Runs a classroom's requests on one thread that owns the classes in memory, so the book, the hub
 * and the pending changes need no lock. A request posts itself to that thread and checks its code,
 * key or token. Reads answer from memory, and changes go through Write into a queue that Flush
 * applies, commits as one transaction and only then answers. Long computations leave for two
 * thread pools and post their results back, where they are checked again and written like other
 * changes. After a commit, Flush runs the follow-ups and pushes a new view of each changed class
 * to the pages listening. Stop must end the pools before the service's thread, because their jobs
 * still post to it.
 */
#include "class/class_service.h"

#include <chrono>
#include <exception>
#include <utility>

#include <boost/asio/post.hpp>

#include "class/class_codes.h"
#include "class/class_views.h"

namespace ct::classroom {

namespace {

using json = nlohmann::json;

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
// The cap for one class, shared by teacher and student pages: a class of 40 students would have
// room for 2 * 40 + 16 = 96 pages.
constexpr std::size_t kMostListeners = 2 * kMostStudents + 16;
constexpr auto kSweepEvery = std::chrono::minutes(1);

// Marked as a wrong guess at a secret, as WrongToken is, while Closed carries no such mark: there
// the caller's code and secret did fit.
Reply WrongKey() {
  return Reply::Refused(
      403, "key: does not open this class; allowed: the key kept by the browser that started it",
      Guess::WrongSecret);
}

Reply WrongToken() {
  return Reply::Refused(
      403,
      "token: is not a student's of this class; allowed: the token this class gave at the join",
      Guess::WrongSecret);
}

Reply Closed() {
  return Reply::Refused(409,
                        "class: is closed; allowed: joins, predictions and runs while it is open");
}

// Lists the settings in the activity's own field order, not the map's, and leaves out a field the
// map lacks. The comma depends on whether text is still empty, so a skipped first field leaves no
// stray separator: fields a, b, c with only b and c set give "b 2, c 3".
std::string PageSettingsText(const Activity& activity, const SettingTexts& settings) {
  std::string text;
  for (const std::string_view field : activity.pageFields) {
    const auto found = settings.find(field);
    if (found == settings.end()) continue;
    text.append(text.empty() ? "" : ", ").append(field).append(" ").append(found->second);
  }
  return text;
}

}  // namespace

// The answers and the follow-ups of one transaction's changes.
struct ClassService::Batch {
  ClassService& service;
  // Ids rather than pointers, since a later change of the same batch may remove the class. Being a
  // set, it has a class that thirty joins touched published once.
  std::set<std::int64_t> changed;
  std::vector<std::function<void()>> after;  // once committed
  bool erased = false;  // something was deleted: the log is emptied after the commit

  // The class changed: its version counts it, in the same transaction.
  void Touch(ClassRecord& record) {
    // Memory is raised before the database is told. If SetVersion or a later step throws, Flush
    // rolls back and reloads the book, so the two do not drift apart.
    ++record.version;
    service.store_->SetVersion(record.id, record.version);
    changed.insert(record.id);
  }
};

// Everything up to the start of thread_ runs on the constructing thread, while no handler can
// touch the book yet. A computeThreads of 0 or less still gives one compute thread. The pool for
// large runs has a single thread, so those run one after another and leave the students' pool
// free.
ClassService::ClassService(Options options)
    : options_(std::move(options)),
      store_(std::make_unique<ClassStore>(options_.database)),
      work_(context_.get_executor()),
      sweep_(context_),
      compute_(static_cast<std::size_t>(std::max(1, options_.computeThreads))),
      large_(1) {
  std::vector<std::string> skipped;
  for (ClassRecord& record : store_->LoadAll(&skipped))
    book_.Add(std::move(record));
  for (const std::string& code : skipped)
    Log("kept class " + code + " is of an activity this server does not offer: left out");
  // Written once, before the service's thread exists, so Classes() can read it from another
  // thread. It stays the count at the start and does not follow later joins of the book or
  // expiries.
  loaded_ = book_.Size();
  // Large runs may start, and even finish, before thread_ does. Their results are only posted to
  // context_, so they wait there and do not touch largeRuns_ while this loop is using it.
  book_.ForEach([&](ClassRecord& record) { EnsureLargeRuns(record); });
  thread_ = std::thread([this] { context_.run(); });
  Post([this] {
    SweepExpired();
    ScheduleSweep();
  });
}

ClassService::~ClassService() {
  Stop();
}

// A second call returns at once, so the destructor may follow an explicit Stop(). Once the
// service's thread has ended nothing runs context_, so a request posted later would get no answer.
void ClassService::Stop() {
  if (stopped_) return;
  stopped_ = true;
  // A large run leaves its jobs at once (it is computed again at the next start); the
  // students' jobs running end and post their runs, which the service commits and answers.
  stopping_ = true;
  // Both pools are joined while context_ still runs and work_ still holds it open. Ending the
  // context first would leave the results of the last jobs posted but not run, and their students
  // without an answer.
  large_.join();
  compute_.join();
  // A waiting timer counts as work and would keep context_.run() from returning. The cancel is
  // posted because the timer is used on the service's thread.
  boost::asio::post(context_, [this] { sweep_.cancel(); });
  work_.reset();
  // With the guard gone, run() returns once the queue is empty, which includes a Flush already
  // posted and the changes it holds.
  thread_.join();
}

void ClassService::Log(const std::string& line) const {
  if (options_.log) options_.log(line);
}

// Only queues the work and does not run it inside the call, even from the service's own thread. A
// handler therefore finishes before what it posts begins.
void ClassService::Post(std::function<void()> work) {
  boost::asio::post(context_, std::move(work));
}

// To be called on the service's thread, as pending_ has no lock. The apply runs later, after other
// handlers and changes, so it must look its class and student up again and not keep pointers from
// the first check. If joins A, B and C are waiting, A's Write posts one Flush behind B and C, and
// all three share its transaction.
void ClassService::Write(Answer answer, std::function<Reply(Batch&)> apply) {
  pending_.push_back(Change{std::move(answer), std::move(apply)});
  if (flushPosted_) return;
  flushPosted_ = true;
  // After every handler already waiting: the changes they make join this transaction.
  Post([this] { Flush(); });
}

void ClassService::Flush() {
  // Lowered before anything else, so that a Write made from here on posts a Flush of its own and
  // is not left in the queue.
  flushPosted_ = false;
  std::vector<Change> changes = std::move(pending_);
  pending_.clear();
  // Changes can be queued before the failure that sets broken_, so the check made when they were
  // requested is not enough.
  if (broken_) {
    for (Change& change : changes) {
      if (change.answer)
        change.answer(Reply::Refused(503,
                                     "store: the class's database cannot be read; allowed: "
                                     "requests once the server has been started again"));
    }
    return;
  }
  Batch batch{*this, {}, {}};
  std::vector<Reply> replies;
  // The changes are applied in order and their replies held back until the commit. A refusal is a
  // normal return and does not undo anything, so an apply has to refuse before its first write. An
  // exception from one change fails the whole batch.
  try {
    store_->Begin();
    for (Change& change : changes)
      replies.push_back(change.apply(batch));
    store_->Commit();
  } catch (const std::exception& error) {
    store_->Rollback();
    Log(std::string("the database did not keep ") + std::to_string(changes.size()) +
        " changes: " + error.what());
    // The applies have already altered the book, for instance by adding a joined student, so
    // rolling back the database alone would leave memory ahead of it. The batch's follow-ups and
    // changed ids are dropped with it.
    Reload();
    for (Change& change : changes) {
      if (change.answer)
        change.answer(Reply::Refused(
            503, std::string("store: the class's database did not keep this: ") + error.what()));
    }
    return;
  }
  // One reply was pushed for each change, in the same order, so the index pairs them. The server's
  // own changes have no answer to call.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (changes[i].answer) changes[i].answer(std::move(replies[i]));
  }
  if (batch.erased) {
    // The deletion is committed and answered by now, so a failure here is logged and does not turn
    // into a refusal.
    try {
      store_->Checkpoint();
    } catch (const std::exception& error) {
      Log(std::string("the database's log could not be emptied after a deletion: ") + error.what());
    }
  }
  // Follow-ups come before the views, and they run only for a commit that succeeded.
  for (auto& follow : batch.after)
    follow();
  for (const std::int64_t id : batch.changed) {
    // A class changed and then deleted in the same batch is no longer in the book, so it gets no
    // view.
    if (const ClassRecord* record = book_.FindById(id)) Publish(*record);
  }
}

// Replaces every record, so a ClassRecord or Student pointer taken earlier is dead afterwards. The
// hub's listeners and the large runs are left as they are. If reading fails, broken_ is set and
// not cleared again while the server runs.
void ClassService::Reload() {
  book_.Clear();
  try {
    for (ClassRecord& record : store_->LoadAll())
      book_.Add(std::move(record));
  } catch (const std::exception& error) {
    broken_ = true;
    Log(std::string("the database cannot be read again: ") + error.what() +
        "; every request is refused until the server is started again");
  }
}

std::shared_ptr<const std::string> ClassService::LiveView(const ClassRecord& record,
                                                          std::int64_t student,
                                                          const std::string* open) const {
  const LargeRunOf large = [this](const ClassRecord& r, int g) { return FindLargeRun(r, g); };
  const auto text = [](const json& value) {
    // Invalid UTF-8 in a text is replaced, where the default handling would throw.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
  };
  if (student == 0)
    return std::make_shared<const std::string>(text(ClassView(record, large, true)));
  // The students' view with each one's own row: {"type": "class", ..., "you": {...}}.
  const std::string own = open ? *open : text(ClassView(record, large, false));
  const Student* row = record.FindStudent(student);
  // Splices the student's row in as text instead of building the class's JSON again:
  // {"type":"class"} loses its last brace and becomes {"type":"class","you":null} when there is no
  // such row. This needs the students' view to be an object with at least one member, or the comma
  // would not be valid JSON.
  std::string view = own.substr(0, own.size() - 1);
  view += ",\"you\":";
  view += row ? text(StudentView(record, *row)) : "null";
  view += '}';
  return std::make_shared<const std::string>(std::move(view));
}

void ClassService::Publish(const ClassRecord& record) {
  // With nobody listening no view is built, so a change to an unwatched class costs nothing here.
  if (hub_.Listening(record.id) == 0) return;
  const auto teacher = LiveView(record, 0, nullptr);
  // The part common to all students is made once and lent to each LiveView call: thirty listening
  // students need one dump of it, not thirty.
  const std::string open =
      ClassView(
          record, [this](const ClassRecord& r, int g) { return FindLargeRun(r, g); }, false)
          .dump(-1, ' ', false, json::error_handler_t::replace);
  hub_.Publish(record.id, teacher,
               [&](std::int64_t student) { return LiveView(record, student, &open); });
}

// -- the large runs -------------------------------------------------------------------------

const LargeRun* ClassService::FindLargeRun(const ClassRecord& record, int group) const {
  // Null both when no run was asked for and while it is still being computed. The group indexes
  // record.groups unchecked, so it must be one of the class's own. The pointer returned stays
  // valid as the map grows, since std::map does not move its entries.
  const auto found = largeRuns_.find(
      LargeRunKey(*record.activity, record.groups[static_cast<std::size_t>(group)]));
  if (found == largeRuns_.end() || !found->second.run) return nullptr;
  return &*found->second.run;
}

// Sees to it that each group's settings have a large run: already in memory, read from the
// database, or started now. Runs are filed by activity and settings, not by class, so two classes
// with equal settings share one.
void ClassService::EnsureLargeRuns(const ClassRecord& record) {
  const Activity& activity = *record.activity;
  for (const SettingTexts& settings : record.groups) {
    const std::string key = LargeRunKey(activity, settings);
    LargeRunState& state = largeRuns_[key];
    if (state.run || state.running) continue;
    if (auto kept = store_->LargeRun(key)) {
      state.run = LargeRunFromJson(json::parse(*kept));
      continue;
    }
    // Set before the job is posted, so a second class or group with the same key does not start
    // the same run again.
    state.running = true;
    // The activity's row by its address, which the table keeps for the server's life.
    boost::asio::post(large_, [this, key, settings, row = &activity] {
      std::optional<LargeRun> ran = row->model->RunLarge(settings, row->largeRun, 1, stopping_);
      // An empty result, as when the server is stopping, stores nothing.
      if (!ran) return;
      // Back to the service's thread, the one that may touch largeRuns_.
      Post([this, key, run = std::move(*ran)] {
        LargeRunState& done = largeRuns_[key];
        done.running = false;
        done.run = run;
        // The run is already usable in memory; this write keeps it for the next start, where it is
        // found by its key and not computed again.
        Write({}, [this, key, run](Batch& batch) {
          store_->PutLargeRun(key, LargeRunJson(run).dump());
          // Every class at these settings shows it.
          book_.ForEach([&](ClassRecord& record) {
            for (const SettingTexts& settings : record.groups) {
              // Added to changed without Touch: the pages get a view with the run in it, while the
              // class's version stays the same because its record did not change.
              if (LargeRunKey(*record.activity, settings) == key) batch.changed.insert(record.id);
            }
          });
          return Reply{};
        });
      });
    });
  }
}

// -- finding classes ------------------------------------------------------------------------

ClassRecord* ClassService::FindClass(const std::string& code, Reply& refusal) {
  // The refusal is filled only when null is returned. The broken check comes first because the
  // book may then be empty, and each code would otherwise be refused as unknown. Callers may use
  // the pointer within the current handler only, since a later one can delete or reload the class.
  if (broken_) {
    refusal = Reply::Refused(503,
                             "store: the class's database cannot be read; allowed: "
                             "requests once the server has been started again");
    return nullptr;
  }
  ClassRecord* record = book_.Find(code);
  if (record == nullptr) {
    refusal = Reply::Refused(404,
                             setting_text::Refusal("code", ShownCode(code), "names no class",
                                                   "the code the teacher's page shows"),
                             Guess::UnknownCode);
  }
  return record;
}

ClassRecord* ClassService::TeachersClass(const std::string& code, const std::string& key,
                                         Reply& refusal) {
  ClassRecord* record = FindClass(code, refusal);
  // An unknown code keeps FindClass's 404, and a known one with a wrong key gives 403.
  if (record != nullptr && !SameSecret(record->key, key)) {
    refusal = WrongKey();
    return nullptr;
  }
  return record;
}

// -- the requests ---------------------------------------------------------------------------

void ClassService::Start(StartRequest request, Answer answer) {
  Post([this, request = std::move(request), answer = std::move(answer)]() mutable {
    if (broken_) {
      Reply refusal;
      // The empty code does not matter: while broken_ is set, FindClass gives its 503 before it
      // looks at the code.
      FindClass({}, refusal);
      return answer(refusal);
    }
    Write(std::move(answer), [this, request = std::move(request)](Batch& batch) {
      // Counted inside the transaction, so classes added earlier in the same batch count towards
      // the limit.
      if (book_.Size() >= kMostClasses) {
        return Reply::Refused(503, "class: this server holds " + std::to_string(kMostClasses) +
                                       " classes already; allowed: a class once one has expired");
      }
      ClassRecord record;
      // Drawn again until no class held has the code. That covers classes started earlier in this
      // batch, as each is put in the book before the next apply runs.
      do {
        record.code = NewJoinCode();
      } while (book_.Find(record.code) != nullptr);
      record.key = NewSecret();
      record.activity = request.activity;
      record.groups = request.groups;
      record.seed = NewBatchSeed();
      record.created = options_.now();
      // Keeping a class 7 days adds 7 * 86400 = 604800 seconds to the time of its start.
      record.expires = record.created + request.keepDays * kSecondsPerDay;
      record.version = 1;
      // The database gives the id, so the insert precedes the Add that hands the finished record
      // to the book.
      record.id = store_->InsertClass(record);
      ClassRecord& added = book_.Add(std::move(record));
      batch.changed.insert(added.id);
      const std::int64_t id = added.id;
      // Waits for the commit, so that no large run is begun for a class that is rolled back. It
      // holds the id and not the reference, because the class may be gone by then.
      batch.after.push_back([this, id] {
        if (const ClassRecord* started = book_.FindById(id)) {
          Log("class " + ShownCode(started->code) +
              " started: " + std::string(started->activity->id));
          EnsureLargeRuns(*started);
        }
      });
      return Reply::Json({{"code", ShownCode(added.code)},
                          {"key", added.key},
                          {"expires", added.expires},
                          {"activity", added.activity->id}});
    });
  });
}

void ClassService::Join(std::string code, JoinRequest request, Answer answer) {
  Post([this, code = std::move(code), request = std::move(request),
        answer = std::move(answer)]() mutable {
    Reply refusal;
    // Turns an unknown code away without a transaction. The apply looks again, since the class may
    // expire between this check and the Flush.
    if (FindClass(code, refusal) == nullptr) return answer(refusal);
    Write(std::move(answer), [this, code, request = std::move(request)](Batch& batch) {
      Reply refusal;
      ClassRecord* record = FindClass(code, refusal);
      if (record == nullptr) return refusal;
      if (record->closed) return Closed();
      if (record->students.size() >= kMostStudents) {
        return Reply::Refused(409, "class: has " + std::to_string(kMostStudents) +
                                       " students; allowed: at most " +
                                       std::to_string(kMostStudents) + " in one class");
      }
      Student student;
      student.token = NewSecret();
      student.nickname = request.nickname;
      student.group = record->NextGroup();
      // Taken before the student is added, so it counts those already in the group: with three
      // there, the new job is 3, and the first of a group gets 0.
      student.job = record->StudentsIn(student.group);
      student.id = store_->InsertStudent(record->id, student);
      // Copied out before the student is moved into the book.
      const std::string token = student.token;
      book_.AddStudent(*record, std::move(student));
      batch.Touch(*record);
      json reply = StudentView(*record, record->students.back());
      // The student's page needs the token for its later requests, so it is added to the view in
      // this reply.
      reply["token"] = token;
      return Reply::Json(reply);
    });
  });
}

void ClassService::Predict(std::string code, std::string token, std::string body, Answer answer) {
  Post([this, code = std::move(code), token = std::move(token), body = std::move(body),
        answer = std::move(answer)]() mutable {
    Reply refusal;
    if (FindClass(code, refusal) == nullptr) return answer(refusal);
    Write(std::move(answer), [this, code, token, body](Batch& batch) {
      Reply refusal;
      ClassRecord* record = FindClass(code, refusal);
      if (record == nullptr) return refusal;
      Student* student = book_.FindStudent(*record, token);
      if (student == nullptr) return WrongToken();
      // Reading the body needs the class's activity, so it waits until class and token are known
      // to fit.
      auto request = ReadPrediction(body, *record->activity);
      if (!request.ok()) return Reply::Refused(400, request.refusal());
      if (record->closed) return Closed();
      // Holds for a removed run too, since removal only marks the submission. Before the run is
      // in, a new prediction replaces the last one.
      if (student->submission) {
        return Reply::Refused(409,
                              "prediction: your run is in already; allowed: a prediction "
                              "before the run is sent");
      }
      store_->SetPrediction(student->id, request.value().prediction);
      student->prediction = request.value().prediction;
      batch.Touch(*record);
      return Reply::Json(StudentView(*record, *student));
    });
  });
}

// Works in three steps: checks on the service's thread, the job on a compute thread, then the
// write back on the service's thread. The service goes on with other requests while the job runs,
// so the write repeats the checks that may have changed.
void ClassService::Submit(std::string code, std::string token, std::string body, Answer answer) {
  Post([this, code = std::move(code), token = std::move(token), body = std::move(body),
        answer = std::move(answer)]() mutable {
    Reply refusal;
    ClassRecord* record = FindClass(code, refusal);
    if (record == nullptr) return answer(refusal);
    Student* student = book_.FindStudent(*record, token);
    if (student == nullptr) return answer(WrongToken());
    auto request = ReadSubmission(body, *record->activity);
    if (!request.ok()) return answer(Reply::Refused(400, request.refusal()));
    // Comes before the check for a closed class, so a page that sends its run again after the
    // close still gets its row.
    if (student->submission) {
      if (student->submission->removed)
        return answer(Reply::Refused(409, "run: was removed by the teacher"));
      // Sent again (a page that lost the answer): the run kept is the answer.
      return answer(Reply::Json(StudentView(*record, *student)));
    }
    if (record->closed) return answer(Closed());
    const Activity& activity = *record->activity;
    const SettingTexts& settings = record->groups[static_cast<std::size_t>(student->group)];
    const std::uint64_t seed = StudentSeed(*record, *student);
    // The seed and settings sent only have to match the class's own; a page holding others is
    // refused and not given a run that differs from what it shows.
    if (request.value().seed != seed) {
      return answer(Reply::Refused(
          409, setting_text::Refusal("seed", std::to_string(request.value().seed),
                                     "is not the seed of your run", std::to_string(seed))));
    }
    if (request.value().settings != settings) {
      return answer(Reply::Refused(
          409, "settings: " + PageSettingsText(activity, request.value().settings) +
                   " are not your group's; allowed: " + PageSettingsText(activity, settings)));
    }
    // The job runs on a compute thread, from the settings and seed alone.
    const std::optional<double> prediction = request.value().prediction;
    // The settings are captured by value, as the record they belong to may be deleted while the
    // job runs.
    boost::asio::post(compute_, [this, code, token, settings, seed, prediction, row = &activity,
                                 answer = std::move(answer)]() mutable {
      JobOutcome outcome = row->model->RunJob(settings, seed);
      Post([this, code, token, prediction, outcome = std::move(outcome),
            answer = std::move(answer)]() mutable {
        Write(std::move(answer),
              [this, code, token, prediction, outcome = std::move(outcome)](Batch& batch) {
                Reply refusal;
                ClassRecord* record = FindClass(code, refusal);
                if (record == nullptr) return refusal;
                Student* student = book_.FindStudent(*record, token);
                if (student == nullptr) return WrongToken();
                // Two copies of one request can both pass the first check while the job is
                // computed. The first to be written is kept, and the second is answered with it.
                if (student->submission) return Reply::Json(StudentView(*record, *student));
                // A class closed while the job was running does not take the run.
                if (record->closed) return Closed();
                Submission submission{outcome.record, outcome.value, false};
                store_->InsertSubmission(student->id, submission);
                // A prediction sent with the run replaces the earlier one; without it the earlier
                // one stands.
                if (prediction) store_->SetPrediction(student->id, *prediction);
                student->submission = std::move(submission);
                if (prediction) student->prediction = prediction;
                batch.Touch(*record);
                return Reply::Json(StudentView(*record, *student));
              });
      });
    });
  });
}

// Reads from memory without a Write. It cannot see a change half made, because Flush applies and
// commits, or reloads, within a single handler.
void ClassService::StudentRow(std::string code, std::string token, Answer answer) {
  Post([this, code = std::move(code), token = std::move(token), answer = std::move(answer)] {
    Reply refusal;
    ClassRecord* record = FindClass(code, refusal);
    if (record == nullptr) return answer(refusal);
    const Student* student = book_.FindStudent(*record, token);
    if (student == nullptr) return answer(WrongToken());
    answer(Reply::Json(StudentView(*record, *student)));
  });
}

void ClassService::Teacher(std::string code, std::string key, Answer answer) {
  Post([this, code = std::move(code), key = std::move(key), answer = std::move(answer)] {
    Reply refusal;
    const ClassRecord* record = TeachersClass(code, key, refusal);
    if (record == nullptr) return answer(refusal);
    answer(Reply::Json(ClassView(
        *record, [this](const ClassRecord& r, int g) { return FindLargeRun(r, g); }, true)));
  });
}

void ClassService::Close(std::string code, std::string key, Answer answer) {
  Post([this, code = std::move(code), key = std::move(key), answer = std::move(answer)]() mutable {
    Reply refusal;
    if (TeachersClass(code, key, refusal) == nullptr) return answer(refusal);
    Write(std::move(answer), [this, code, key](Batch& batch) {
      Reply refusal;
      ClassRecord* record = TeachersClass(code, key, refusal);
      if (record == nullptr) return refusal;
      // Closing a closed class gives the same answer, with no new version and no second log line.
      if (!record->closed) {
        store_->SetClosed(record->id);
        record->closed = true;
        batch.Touch(*record);
        Log("class " + ShownCode(record->code) + " closed");
      }
      return Reply::Json({{"state", "closed"}});
    });
  });
}

void ClassService::Hide(std::string code, std::string key, std::int64_t student, Answer answer) {
  Post([this, code = std::move(code), key = std::move(key), student,
        answer = std::move(answer)]() mutable {
    Reply refusal;
    if (TeachersClass(code, key, refusal) == nullptr) return answer(refusal);
    Write(std::move(answer), [this, code, key, student](Batch& batch) {
      Reply refusal;
      ClassRecord* record = TeachersClass(code, key, refusal);
      if (record == nullptr) return refusal;
      Student* row = record->FindStudent(student);
      if (row == nullptr) {
        return Reply::Refused(404,
                              "student: '" + std::to_string(student) + "' is no row of this class");
      }
      store_->HideNickname(row->id);
      row->nickname.clear();
      row->nicknameHidden = true;
      batch.Touch(*record);
      // Has Flush empty the database's log after the commit, so the nickname does not stay behind
      // there.
      batch.erased = true;
      return Reply::Json({{"hidden", row->id}});
    });
  });
}

void ClassService::Remove(std::string code, std::string key, std::int64_t student, Answer answer) {
  Post([this, code = std::move(code), key = std::move(key), student,
        answer = std::move(answer)]() mutable {
    Reply refusal;
    if (TeachersClass(code, key, refusal) == nullptr) return answer(refusal);
    Write(std::move(answer), [this, code, key, student](Batch& batch) {
      Reply refusal;
      ClassRecord* record = TeachersClass(code, key, refusal);
      if (record == nullptr) return refusal;
      Student* row = record->FindStudent(student);
      // A run removed before still counts as a submission, so removing it again succeeds.
      if (row == nullptr || !row->submission) {
        return Reply::Refused(
            404, "student: '" + std::to_string(student) + "' has no run in this class");
      }
      store_->RemoveSubmission(row->id);
      // The submission stays in place with a mark, which is what makes Submit refuse another run
      // from this student.
      row->submission->removed = true;
      batch.Touch(*record);
      return Reply::Json({{"removed", row->id}});
    });
  });
}

void ClassService::Export(std::string code, std::string key, ct::report::OutputFormat format,
                          Answer answer) {
  Post([this, code = std::move(code), key = std::move(key), format, answer = std::move(answer)] {
    Reply refusal;
    const ClassRecord* record = TeachersClass(code, key, refusal);
    if (record == nullptr) return answer(refusal);
    Reply reply;
    // The report is made on the service's thread, so other requests wait until it is done.
    reply.body = record->activity->model->Report(PooledJobs(*record), record->seed, format);
    const bool csv = format == ct::report::OutputFormat::Csv;
    reply.contentType = csv ? "text/csv; charset=utf-8" : "application/json";
    reply.fileName = "class-" + ShownCode(record->code) + (csv ? ".csv" : ".json");
    answer(std::move(reply));
  });
}

void ClassService::Listen(std::string code, LiveRequest request, std::weak_ptr<LiveSink> sink,
                          Answer answer) {
  Post([this, code = std::move(code), request = std::move(request), sink = std::move(sink),
        answer = std::move(answer)] {
    Reply refusal;
    const ClassRecord* record = FindClass(code, refusal);
    if (record == nullptr) return answer(refusal);
    // 0 stands for the teacher, as in LiveView, so a student's id must not be 0.
    std::int64_t student = 0;
    if (request.teacher) {
      if (!SameSecret(record->key, request.secret)) return answer(WrongKey());
    } else {
      // The cast is there because FindStudent takes a record that is not const; only the id is
      // read from the result.
      const Student* own = book_.FindStudent(*const_cast<ClassRecord*>(record), request.secret);
      if (own == nullptr) return answer(WrongToken());
      student = own->id;
    }
    if (!hub_.Add(record->id, {sink, student}, kMostListeners)) {
      return answer(Reply::Refused(
          503, "live: " + std::to_string(kMostListeners) + " pages listen to this class already"));
    }
    // The answer goes out before the first view. Joining the hub and making that view happen in
    // one handler, so no change can fall between them and be missed.
    answer(Reply{});
    if (auto listening = sink.lock()) listening->Deliver(LiveView(*record, student, nullptr));
  });
}

// Posts first, so it may be called from any thread. Requests do not look at the expiry themselves:
// a class past it goes on working until the next sweep, about a minute at most while the timer
// keeps time.
void ClassService::SweepExpired() {
  Post([this] {
    if (broken_) return;
    Write({}, [this](Batch& batch) {
      const std::vector<std::int64_t> expired = store_->DeleteExpired(options_.now());
      // Combined with the old value, so that a nickname hidden earlier in the batch still has the
      // log emptied.
      batch.erased = batch.erased || !expired.empty();
      for (const std::int64_t id : expired) {
        const ClassRecord* record = book_.FindById(id);
        // Logged before the removal, which destroys the record holding the code.
        if (record != nullptr) Log("class " + ShownCode(record->code) + " expired: deleted");
        book_.Remove(id);
        // The pages are told only after the commit; a rollback would otherwise end them for a
        // class that is still kept.
        batch.after.push_back(
            [this, id] { hub_.End(id, "class: has expired, and everything it held is deleted"); });
      }
      return Reply{};
    });
  });
}

void ClassService::ScheduleSweep() {
  sweep_.expires_after(kSweepEvery);
  sweep_.async_wait([this](const boost::system::error_code& error) {
    // A cancelled wait arrives here as an error and does not set the timer again, which lets the
    // service's thread run out of work in Stop.
    if (error) return;
    SweepExpired();
    // The timer fires once for each wait, so each sweep has to arm the next.
    ScheduleSweep();
  });
}

}  // namespace ct::classroom
