/*
 * Keeps, for each class id, the list of pages that want its news, and hands them messages. Sinks
 * are held weakly, so a page's own lifetime decides how long it counts: Add, Publish and Listening
 * sweep out expired ones before they count or send. End sends a last line and forgets the class.
 */
#include "class/live_hub.h"

#include <utility>

namespace ct::classroom {

void LiveHub::DropGone(std::vector<Listener>& listeners) {
  std::erase_if(listeners, [](const Listener& listener) { return listener.sink.expired(); });
}

bool LiveHub::Add(std::int64_t classId, Listener listener, std::size_t most) {
  std::vector<Listener>& listeners = listeners_[classId];
  DropGone(listeners);
  // Tested after the sweep, so pages already gone do not use up places.
  if (listeners.size() >= most) return false;
  listeners.push_back(std::move(listener));
  return true;
}

void LiveHub::Publish(
    std::int64_t classId, const std::shared_ptr<const std::string>& teacherView,
    const std::function<std::shared_ptr<const std::string>(std::int64_t)>& studentView) {
  const auto found = listeners_.find(classId);
  if (found == listeners_.end()) return;
  DropGone(found->second);
  for (const Listener& listener : found->second) {
    // The lock keeps the sink alive through the call; studentView runs only for a sink still
    // there.
    if (auto sink = listener.sink.lock())
      sink->Deliver(listener.student == 0 ? teacherView : studentView(listener.student));
  }
  if (found->second.empty()) listeners_.erase(found);
}

void LiveHub::End(std::int64_t classId, const std::string& line) {
  const auto found = listeners_.find(classId);
  if (found == listeners_.end()) return;
  for (const Listener& listener : found->second) {
    if (auto sink = listener.sink.lock()) sink->End(line);
  }
  listeners_.erase(found);
}

std::size_t LiveHub::Listening(std::int64_t classId) {
  const auto found = listeners_.find(classId);
  if (found == listeners_.end()) return 0;
  DropGone(found->second);
  return found->second.size();
}

}  // namespace ct::classroom
