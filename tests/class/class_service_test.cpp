// The class service on a real database in a temporary folder: a class started, students
// joined into groups with their seeds, predictions, runs the service computes itself and
// keeps before it answers, the teacher's changes, the refusals of requests that do not fit,
// the live views, expiry, and a service started again on the same file.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "class/activities.h"
#include "class/class_codes.h"
#include "class/class_service.h"
#include "class/class_store.h"
#include "class/class_views.h"
#include "class/live_hub.h"
#include "class/request_readers.h"
#include "common/job_seed.h"

namespace ct::classroom {
namespace {

using json = nlohmann::json;

// A page listening: every view it is given, and the line it was ended with.
class RecordingSink final : public LiveSink {
 public:
  // Called by the service, possibly on a thread of its own, while the test waits in Await, so the
  // view is parsed and stored under the mutex and then the waiter is woken to look again. The
  // message is shared and const; the sink keeps its own parsed copy.
  void Deliver(std::shared_ptr<const std::string> message) override {
    const std::lock_guard lock(mutex_);
    views_.push_back(json::parse(*message));
    changed_.notify_all();
  }
  void End(std::string line) override {
    const std::lock_guard lock(mutex_);
    ended_ = line;
    changed_.notify_all();
  }
  // The first view that passes `wanted`, within 30 s.
  template <class Wanted>
  std::optional<json> Await(Wanted&& wanted) {
    // Views delivered before the call count as well: the predicate runs once before waiting, then
    // again over the whole list at each wake. `wanted` is called with the mutex held, so it must
    // not call back into this sink, and it sees a const view, so a key it reads with [] must be
    // there. When 30 s pass without a match the result is nullopt.
    std::unique_lock lock(mutex_);
    std::optional<json> found;
    changed_.wait_for(lock, std::chrono::seconds(30), [&] {
      for (const json& view : views_) {
        if (wanted(view)) found = view;
      }
      return found.has_value();
    });
    return found;
  }
  std::string AwaitEnd() {
    std::unique_lock lock(mutex_);
    // An empty `ended_` means "not ended yet", so the wait tells an end by its text. After 30 s
    // without one the empty string is returned, and the caller's comparison with the expected line
    // fails.
    changed_.wait_for(lock, std::chrono::seconds(30), [&] { return !ended_.empty(); });
    return ended_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<json> views_;
  std::string ended_;
};

// Each test gets a service of its own on a new database file, a clock that the test moves by hand,
// and helpers that turn the service's callback answers into plain return values.
class ClassServiceTest : public ::testing::Test {
 protected:
  ClassServiceTest() {
    // The process id and the test's name together keep tests that run at the same time in separate
    // folders. A folder left behind under the same name is deleted first, so that no classes from
    // it are loaded.
    folder_ = std::filesystem::temp_directory_path() /
              ("ct-class-service-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Open();
  }
  ~ClassServiceTest() override {
    // The service goes before its folder, so that it no longer works on the database file when
    // that is deleted.
    service_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::string Path() const { return (folder_ / "classes.sqlite").string(); }

  void Open() {
    // The old service must be gone before the new one is made: the assignment below would
    // otherwise construct the second service on the same file while the first still lived. On the
    // first call there is nothing to reset.
    service_.reset();
    ClassService::Options options;
    options.database = Path();
    options.computeThreads = 2;
    // The lambda reads the fixture's clock through `this`, which holds because `now_` is declared
    // before `service_` and so outlives it.
    options.now = [this] { return now_.load(); };
    options.log = [](const std::string&) {};
    service_ = std::make_unique<ClassService>(std::move(options));
  }

  // The answer of one call of the service, awaited.
  template <class Call>
  Reply Ask(Call&& call) {
    // A promise can't be copied, but a callback that is stored may have to be; sharing it through
    // a pointer makes the lambda copyable and keeps the promise alive for as long as the callback
    // is held. The service must answer once: a second set_value would throw.
    auto promise = std::make_shared<std::promise<Reply>>();
    auto answer = promise->get_future();
    call([promise](Reply reply) { promise->set_value(std::move(reply)); });
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    return answer.get();
  }

  json Body(const Reply& reply) const { return json::parse(reply.body); }

  struct Started {
    std::string code;  // as kept
    std::string key;
  };

  Started Start(const char* request) {
    const Reply reply =
        Ask([&](auto answer) { service_->Start(ReadStart(request).value(), std::move(answer)); });
    EXPECT_EQ(reply.status, 200u) << reply.body;
    // The reply carries the code as shown to people, such as AAAA-AAAA, while the service's calls
    // take it as kept, AAAAAAAA. TypedCode turns the one into the other, and ShownCode goes the
    // other way.
    return {*TypedCode(Body(reply)["code"].get<std::string>()), Body(reply)["key"]};
  }

  json Join(const Started& started, const char* body = "{}") {
    const Reply reply = Ask([&](auto answer) {
      service_->Join(started.code, ReadJoin(body).value(), std::move(answer));
    });
    EXPECT_EQ(reply.status, 200u) << reply.body;
    return Body(reply);
  }

  Reply Run(const Started& started, const json& student, const json& body) {
    return Ask([&](auto answer) {
      service_->Submit(started.code, student["token"], body.dump(), std::move(answer));
    });
  }
  Reply Run(const Started& started, const json& student) {
    // Sends back the very settings and seed that the join gave, so the submission fits the
    // student's place. The seed stays text throughout: a 64-bit value above 2^53 could lose digits
    // in a reader that takes JSON numbers as doubles.
    return Run(started, student, {{"settings", student["settings"]}, {"seed", student["seed"]}});
  }

  json TeacherView(const Started& started) {
    const Reply reply =
        Ask([&](auto answer) { service_->Teacher(started.code, started.key, std::move(answer)); });
    EXPECT_EQ(reply.status, 200u) << reply.body;
    return Body(reply);
  }

  std::filesystem::path folder_;
  // In seconds, as the expiry test adds 24 * 60 * 60 for a day. It stands still unless a test
  // moves it, so a slow test can't let a class expire. Atomic, since the service may read it from
  // its own threads.
  std::atomic<std::int64_t> now_{1'700'000'000};
  std::unique_ptr<ClassService> service_;
};

TEST_F(ClassServiceTest, StudentsJoinIntoGroupsInTurnEachWithTheJobSeedOfItsPlace) {
  const Started started = Start(R"({"activity":"clarvel-split"})");
  const json view = TeacherView(started);
  const std::uint64_t seed = std::stoull(view["seed"].get<std::string>());
  // Five joins over two groups: students 0, 2 and 4 take places 0, 1 and 2 of group 0, students 1
  // and 3 take places 0 and 1 of group 1. Student 3 therefore has the seed JobSeed(seed, 1, 1).
  for (int i = 0; i < 5; ++i) {
    const json student = Join(started);
    EXPECT_EQ(student["group"], i % 2);
    const std::uint64_t expected =
        JobSeed(seed, static_cast<std::uint64_t>(i % 2), static_cast<std::uint64_t>(i / 2));
    EXPECT_EQ(student["seed"], std::to_string(expected));
    // In the address the percent sign of the setting is itself escaped as %25, so "1%25" is read
    // back as 1% and "5%25" as 5%.
    EXPECT_EQ(student["address"], std::string("clarvel.html?shape=pyramid&bias=") +
                                      (i % 2 == 0 ? "1%25" : "5%25") +
                                      "&seed=" + std::to_string(expected));
    EXPECT_TRUE(IsSecret(student["token"].get<std::string>()));
  }
}

TEST_F(ClassServiceTest, ARunIsComputedByTheServiceAndKeptBeforeItIsAnswered) {
  const Started started = Start(R"({"activity":"clarvel-predict"})");
  const json student = Join(started, R"({"nickname":"Ann"})");
  const Reply reply =
      Run(started, student,
          {{"settings", student["settings"]}, {"seed", student["seed"]}, {"prediction", "15"}});
  ASSERT_EQ(reply.status, 200u) << reply.body;
  // What the job set's job of those settings and seed gives, not anything a page said.
  const Activity& activity = *FindActivity("clarvel-predict");
  SettingTexts texts = activity.fixed;
  texts["shape"] = "pyramid";
  texts["bias"] = "5%";
  const JobOutcome expected = activity.model->RunJob(
      activity.model->ReadSettings(texts).value(), std::stoull(student["seed"].get<std::string>()));
  // The answer gives the share times 100, so 0.25 is answered as 25. The comparison is exact: both
  // sides do the same multiplication, and the JSON text of a double reads back to the same double.
  EXPECT_EQ(Body(reply)["value"], json(*expected.value * 100.0));
  EXPECT_EQ(Body(reply)["prediction"], 15.0);
  // Acknowledged: on the disk, for any other reader of the file.
  ClassStore reader(Path());
  const auto kept = reader.LoadAll();
  ASSERT_EQ(kept.size(), 1u);
  ASSERT_TRUE(kept.front().students.front().submission.has_value());
  EXPECT_EQ(kept.front().students.front().submission->record, expected.record);
  // Sent again, the run kept is the answer.
  EXPECT_EQ(Body(Run(started, student))["value"], Body(reply)["value"]);
}

struct RefusedCase {
  const char* name;
  unsigned status;
  const char* line;  // its start
  Guess guess;
};

TEST_F(ClassServiceTest, RequestsThatDoNotFitAreRefused) {
  const Started started = Start(R"({"activity":"clarvel-predict"})");
  const Started other = Start(R"({"activity":"clarvel-predict"})");
  const json student = Join(started);
  const json stranger = Join(other);
  // Compares the start of the refusal, so a case may leave out the rest of the line; a refusal
  // shorter than `start` simply differs. The default Guess::None also checks that a request with
  // the right code and secret, but the wrong contents, isn't counted as a guess.
  const auto refusal = [&](const char* name, const Reply& reply, unsigned status,
                           const std::string& start, Guess guess = Guess::None) {
    SCOPED_TRACE(name);
    EXPECT_EQ(reply.status, status) << reply.body;
    EXPECT_EQ(reply.refusal.substr(0, start.size()), start);
    EXPECT_EQ(reply.guess, guess);
  };
  refusal("WrongKey",
          Ask([&](auto a) { service_->Teacher(started.code, NewSecret(), std::move(a)); }), 403,
          "key: does not open this class", Guess::WrongSecret);
  refusal("AnotherClassesKey",
          Ask([&](auto a) { service_->Close(started.code, other.key, std::move(a)); }), 403,
          "key: does not open this class", Guess::WrongSecret);
  // The body is an empty object, with neither settings nor seed, and yet the refusal is about the
  // token: the token is checked before the contents of the run.
  refusal("AnotherClassesToken", Ask([&](auto a) {
            service_->Submit(started.code, stranger["token"], "{}", std::move(a));
          }),
          403, "token: is not a student's of this class", Guess::WrongSecret);
  refusal("AnUnknownCode", Ask([&](auto a) { service_->Join("AAAAAAAA", {}, std::move(a)); }), 404,
          "code: 'AAAA-AAAA' names no class", Guess::UnknownCode);
  // The settings are the student's own here and the seed is the student's own in the next case, so
  // each refusal has a single cause.
  refusal("AnotherSeed", Run(started, student, {{"settings", student["settings"]}, {"seed", "7"}}),
          409,
          "seed: '7' is not the seed of your run; allowed: " + student["seed"].get<std::string>());
  refusal("OtherSettings",
          Run(started, student,
              {{"settings", {{"shape", "rectangle"}, {"bias", "5%"}}}, {"seed", student["seed"]}}),
          409,
          "settings: shape rectangle, bias 5% are not your group's; allowed: shape pyramid, "
          "bias 5%");
  // This run is accepted after two refused ones, which shows that a refused submission doesn't use
  // up the student's place. It also sets up the next case, which needs a run that is already in.
  ASSERT_EQ(Run(started, student).status, 200u);
  refusal("APredictionAfterTheRun", Ask([&](auto a) {
            service_->Predict(started.code, student["token"], R"({"prediction":"3"})",
                              std::move(a));
          }),
          409, "prediction: your run is in already");
  // Closing comes last, so that the refusals above come from an open class and have their own
  // reasons.
  ASSERT_EQ(Ask([&](auto a) { service_->Close(started.code, started.key, std::move(a)); }).status,
            200u);
  refusal("AJoinToAClosedClass",
          Ask([&](auto a) { service_->Join(started.code, {}, std::move(a)); }), 409,
          "class: is closed");
}

TEST_F(ClassServiceTest, TheTeachersHideDeletesANicknameAndRemoveKeepsARunOutOfTheNumbers) {
  const Started started = Start(R"({"activity":"clarvel-predict"})");
  const json ann = Join(started, R"({"nickname":"Ann"})");
  const json bob = Join(started, R"({"nickname":"Bob"})");
  ASSERT_EQ(Run(started, ann).status, 200u);
  ASSERT_EQ(Run(started, bob).status, 200u);
  const auto act = [&](std::int64_t id, bool hide) {
    return Ask([&](auto a) {
      if (hide)
        service_->Hide(started.code, started.key, id, std::move(a));
      else
        service_->Remove(started.code, started.key, id, std::move(a));
    });
  };
  ASSERT_EQ(act(ann["student"], true).status, 200u);
  ASSERT_EQ(act(bob["student"], false).status, 200u);
  const json view = TeacherView(started);
  EXPECT_EQ(view["students"][0]["nickname"], "");
  EXPECT_EQ(view["students"][0]["hidden"], true);
  EXPECT_EQ(view["students"][1]["removed"], true);
  // Two runs went in and one is counted: Ann is hidden, which takes away her nickname but leaves
  // her run in the results, while Bob's removed run is left out.
  EXPECT_EQ(view["groups"][0]["results"]["n"], 1);
  // Sending Ann's run again returns the value already kept, which serves here as the expected one.
  // The same resend for Bob is refused, not answered from his kept run.
  EXPECT_EQ(view["groups"][0]["values"], json::array({Body(Run(started, ann))["value"]}));
  EXPECT_EQ(Run(started, bob).refusal, "run: was removed by the teacher");
  EXPECT_EQ(act(999, false).status, 404u);
  // The export is the tools' report of the runs kept: one job.
  const Reply csv = Ask([&](auto a) {
    service_->Export(started.code, started.key, ct::report::OutputFormat::Csv, std::move(a));
  });
  ASSERT_EQ(csv.status, 200u);
  EXPECT_EQ(csv.fileName, "class-" + ShownCode(started.code) + ".csv");
  // Looks for the class's seed followed directly by a count of 1; with Bob's run still in the
  // report that count would be 2.
  EXPECT_NE(csv.body.find("," + view["seed"].get<std::string>() + ",1,"), std::string::npos)
      << csv.body;
}

TEST_F(ClassServiceTest, PagesListeningGetEachNewViewTheTeachersWithNicknames) {
  const Started started = Start(R"({"activity":"clarvel-predict"})");
  const json student = Join(started, R"({"nickname":"Ann"})");
  auto teacher = std::make_shared<RecordingSink>();
  auto own = std::make_shared<RecordingSink>();
  // The flag beside the secret says whether it is the teacher's key or a student's token. Both
  // sinks must be accepted before the run is sent, since the test then waits for the view that the
  // run brings about.
  ASSERT_TRUE(Ask([&](auto a) {
                service_->Listen(started.code, {started.key, true}, teacher, std::move(a));
              }).refusal.empty());
  ASSERT_TRUE(Ask([&](auto a) {
                service_->Listen(started.code, {student["token"], false}, own, std::move(a));
              }).refusal.empty());
  ASSERT_TRUE(teacher->Await([](const json& view) { return view.contains("students"); }));
  ASSERT_EQ(Run(started, student).status, 200u);
  const auto seen =
      teacher->Await([](const json& view) { return view["groups"][0]["submitted"] == 1; });
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ((*seen)["students"][0]["nickname"], "Ann");
  const auto mine =
      own->Await([](const json& view) { return view["groups"][0]["submitted"] == 1; });
  ASSERT_TRUE(mine.has_value());
  // The student's view has the same group counts as the teacher's but no list of students, and so
  // no nicknames; what concerns the student alone stands under "you".
  EXPECT_FALSE(mine->contains("students"));
  EXPECT_EQ((*mine)["you"]["submitted"], true);
  // A token of no student of the class is refused.
  EXPECT_EQ(Ask([&](auto a) {
              service_->Listen(started.code, {NewSecret(), false},
                               std::make_shared<RecordingSink>(), std::move(a));
            }).guess,
            Guess::WrongSecret);
}

TEST_F(ClassServiceTest, AnExpiredClassIsDeletedAndItsPagesTold) {
  const Started started = Start(R"({"activity":"tamsel1-pool","days":"1"})");
  const Started longer = Start(R"({"activity":"tamsel1-pool","days":"3"})");
  auto teacher = std::make_shared<RecordingSink>();
  ASSERT_TRUE(Ask([&](auto a) {
                service_->Listen(started.code, {started.key, true}, teacher, std::move(a));
              }).refusal.empty());
  // Exactly one day, so the class of one day is expired at the very second its time is up, while
  // the class of three days has two left.
  now_ += 24 * 60 * 60;
  service_->SweepExpired();
  // Awaited, as the line may reach the sink from another thread after the sweep has returned.
  EXPECT_EQ(teacher->AwaitEnd(), "class: has expired, and everything it held is deleted");
  // The right key no longer helps: an expired class is answered like a code that never named one.
  EXPECT_EQ(Ask([&](auto a) { service_->Teacher(started.code, started.key, std::move(a)); }).guess,
            Guess::UnknownCode);
  EXPECT_EQ(TeacherView(longer)["state"], "open");
  // Read from the file itself, so the class is shown to be deleted there too and not just dropped
  // from the service's memory.
  EXPECT_EQ(ClassStore(Path()).LoadAll().size(), 1u);
}

TEST_F(ClassServiceTest, AServiceStartedAgainHoldsEveryClassAsItWas) {
  const Started started = Start(R"({"activity":"tamsel1-split"})");
  std::vector<json> students;
  for (int i = 0; i < 4; ++i) {
    students.push_back(Join(started));
    ASSERT_EQ(Run(started, students.back()).status, 200u);
  }
  json before = TeacherView(started);
  // Ends the running service and starts another on the same file, so what the next view shows must
  // have been read back from the database.
  Open();
  EXPECT_EQ(service_->Classes(), 1u);
  json after = TeacherView(started);
  // The large runs may have come in between: the class's own numbers are what is compared.
  for (json* view : {&before, &after}) {
    for (json& group : (*view)["groups"])
      group.erase("largeRun");
    view->erase("version");
  }
  EXPECT_EQ(after, before);
  // The students' tokens still open their places.
  EXPECT_EQ(Body(Run(started, students[3]))["submitted"], true);
}

}  // namespace
}  // namespace ct::classroom
