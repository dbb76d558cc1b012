// The class server's work, apart from HTTP: each request's rules against the classes held,
// every change committed to the database before it is answered, each student's job run on
// the compute threads from the settings and seed the class gave (never a result a page sends),
// the tools' large runs on a thread of their own and kept, and each class's new view pushed to
// the pages listening. The classes live on one thread, the service's: the network's threads
// post to it, and each answer comes back through its callback, on that thread. Changes that
// arrive together are committed in one transaction, so one disk flush serves a burst of runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include "class/class_book.h"
#include "class/class_store.h"
#include "class/http_reply.h"
#include "class/live_hub.h"
#include "class/request_readers.h"
#include "common/report/report.h"

namespace ct::classroom {

class ClassService {
 public:
  using Answer = std::function<void(Reply)>;

  struct Options {
    std::string database;  // the SQLite file
    int computeThreads = 2;
    std::function<std::int64_t()> now;            // seconds since 1970
    std::function<void(const std::string&)> log;  // one line each
  };

  // Opens the database and reads every class kept; throws StoreError.
  explicit ClassService(Options options);
  ~ClassService();
  ClassService(const ClassService&) = delete;
  ClassService& operator=(const ClassService&) = delete;

  std::size_t Classes() const { return loaded_; }

  void Start(StartRequest request, Answer answer);
  void Join(std::string code, JoinRequest request, Answer answer);
  void Predict(std::string code, std::string token, std::string body, Answer answer);
  void Submit(std::string code, std::string token, std::string body, Answer answer);
  void StudentRow(std::string code, std::string token, Answer answer);

  // The teacher's: the class's view, close it, hide a nickname (deleting it), remove a run
  // from every number, and the pooled runs as the tools report them.
  void Teacher(std::string code, std::string key, Answer answer);
  void Close(std::string code, std::string key, Answer answer);
  void Hide(std::string code, std::string key, std::int64_t student, Answer answer);
  void Remove(std::string code, std::string key, std::int64_t student, Answer answer);
  void Export(std::string code, std::string key, ct::report::OutputFormat format, Answer answer);

  // A page listens to the class: the view now, then each new one. Answered with a refusal
  // where the key or token does not fit the class.
  void Listen(std::string code, LiveRequest request, std::weak_ptr<LiveSink> sink, Answer answer);

  // Deletes the classes expired by now; also every minute by itself.
  void SweepExpired();

  // Every change received committed and answered, then the threads ended.
  void Stop();

 private:
  struct Batch;
  struct Change {
    Answer answer;  // none for the server's own changes
    std::function<Reply(Batch&)> apply;
  };
  struct LargeRunState {
    std::optional<LargeRun> run;
    bool running = false;
  };

  void Post(std::function<void()> work);
  void Write(Answer answer, std::function<Reply(Batch&)> apply);
  void Flush();
  void Reload();
  void Publish(const ClassRecord& record);
  // The live view of a class for the teacher (student 0) or a student, `open` the students'
  // view where it has been made already.
  std::shared_ptr<const std::string> LiveView(const ClassRecord& record, std::int64_t student,
                                              const std::string* open) const;
  void EnsureLargeRuns(const ClassRecord& record);
  const LargeRun* FindLargeRun(const ClassRecord& record, int group) const;
  void ScheduleSweep();
  void Log(const std::string& line) const;

  // The class of a code, or the refusal that answers for it.
  ClassRecord* FindClass(const std::string& code, Reply& refusal);
  // The class of a code whose key this is.
  ClassRecord* TeachersClass(const std::string& code, const std::string& key, Reply& refusal);

  Options options_;
  std::unique_ptr<ClassStore> store_;
  ClassBook book_;
  LiveHub hub_;
  std::map<std::string, LargeRunState> largeRuns_;
  std::vector<Change> pending_;
  bool flushPosted_ = false;
  bool broken_ = false;  // the database could not be read again after a failed commit
  std::size_t loaded_ = 0;

  boost::asio::io_context context_;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
  boost::asio::steady_timer sweep_;
  boost::asio::thread_pool compute_;
  boost::asio::thread_pool large_;
  std::thread thread_;
  bool stopped_ = false;
  std::atomic<bool> stopping_{false};  // the large runs leave their jobs
};

}  // namespace ct::classroom
