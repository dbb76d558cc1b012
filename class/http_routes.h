// The class server's interface, request by request: which address does what, who may (the
// teacher's key or the student's token, in an "Authorization: Bearer" header, never in an
// address), the limits each address and each class is held to, and the pages for every
// other address. Each request's body is read by request_readers.h; every refusal is answered
// with its one line and logged with the address it came from.
//
//   GET  /api/server                               the address students open
//   GET  /api/activities                           the activities and their settings
//   POST /api/classes                              a teacher starts a class: its code and key
//   POST /api/classes/CODE/join                    a student joins: token, group, seed, page
//   GET  /api/classes/CODE/student        (token)  the student's own row again
//   POST /api/classes/CODE/prediction     (token)  the prediction before the run
//   POST /api/classes/CODE/run            (token)  the settings and seed run: the server runs it
//   GET  /api/classes/CODE                (key)    the teacher's view
//   POST /api/classes/CODE/close          (key)
//   POST /api/classes/CODE/students/N/hide    (key)  the nickname deleted
//   POST /api/classes/CODE/students/N/remove  (key)  the run kept out of every number
//   GET  /api/classes/CODE/export.csv | .json (key)  the runs as the tools report them
//   GET  /api/classes/CODE/live                    WebSocket: each new view (live_session.h)
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "class/class_service.h"
#include "class/http_reply.h"
#include "class/rate_limits.h"
#include "class/static_site.h"

namespace ct::classroom {

// A request as the routes read it: nothing else of it is looked at.
struct ClassRequest {
  std::string method;
  std::string target;
  std::string body;
  std::string authorization;
  std::string contentType;
  std::string origin;
  std::string host;
  std::string address;  // the client's, as the limits key it
};

class ClassRoutes {
 public:
  using Answer = std::function<void(Reply)>;
  using Log = std::function<void(const std::string&)>;

  ClassRoutes(ClassService& service, RateLimits& limits, const StaticSite& site,
              std::string studentAddress, Log log)
      : service_(service),
        limits_(limits),
        site_(site),
        studentAddress_(std::move(studentAddress)),
        log_(std::move(log)) {}

  // Answers the request, now or later from another thread.
  void Handle(const ClassRequest& request, Answer answer);

  // The class code of a live channel's address, or the refusal of its request.
  std::optional<std::string> LiveCode(const ClassRequest& request, Reply& refusal);

  // A refusal made outside the routes (a request too large, a bad frame), logged.
  void Refused(const ClassRequest& request, const std::string& line);

  // After a live channel's opening was answered: counts a guess it made.
  void Counted(const ClassRequest& request, const Reply& reply);

 private:
  void Api(const ClassRequest& request, std::string_view path, Answer answer);
  std::optional<std::string> Code(const ClassRequest& request, std::string_view typed,
                                  Reply& refusal);
  std::optional<std::string> Secret(const ClassRequest& request, Reply& refusal);
  bool SameOrigin(const ClassRequest& request) const;
  Answer Logged(const ClassRequest& request, Answer answer);

  ClassService& service_;
  RateLimits& limits_;
  const StaticSite& site_;
  std::string studentAddress_;
  Log log_;
};

}  // namespace ct::classroom
