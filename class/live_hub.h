// The pages listening to a class live (the teacher's projector view, students' pages), by
// class: each new view of a class goes to every page listening to it, the teacher's view to
// the teacher's pages and the students' view, with their own row, to each student's. A page
// that is gone is dropped when next met. Used on the service's thread alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ct::classroom {

// A page's live channel, as the hub sees it. Both calls may come from any thread.
class LiveSink {
 public:
  virtual ~LiveSink() = default;
  // The newest view of the class; an earlier one not yet sent may be dropped for it.
  virtual void Deliver(std::shared_ptr<const std::string> message) = 0;
  // The class is gone (expired): the channel closes with this line.
  virtual void End(std::string line) = 0;
};

class LiveHub {
 public:
  // A student's listener is named by the student's id; the teacher's by 0.
  struct Listener {
    std::weak_ptr<LiveSink> sink;
    std::int64_t student = 0;
  };

  // False where the class has `most` listeners already.
  bool Add(std::int64_t classId, Listener listener, std::size_t most);

  // The teacher's view to the teacher's listeners, and studentView(id) to each student's.
  void Publish(std::int64_t classId, const std::shared_ptr<const std::string>& teacherView,
               const std::function<std::shared_ptr<const std::string>(std::int64_t)>& studentView);

  void End(std::int64_t classId, const std::string& line);

  std::size_t Listening(std::int64_t classId);

 private:
  void DropGone(std::vector<Listener>& listeners);

  std::unordered_map<std::int64_t, std::vector<Listener>> listeners_;
};

}  // namespace ct::classroom
