/*
 * Sorts requests by path: those under /api/ go through Api, which checks limits, origin and
 * method, then for a class its code and mostly a secret, before handing the work to the class
 * service; other paths are looked up in the static site. The first check that fails gives the
 * answer. Answers travel through a callback, which Logged wraps so that a refusal is counted and
 * logged on its way out, even when the service gives it later. LiveCode makes similar checks for a
 * WebSocket opening, but returns the code instead of answering.
 */
#include "class/http_routes.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "class/class_views.h"
#include "class/request_readers.h"
#include "common/report/version.h"

namespace ct::classroom {

namespace {

// The views point into the caller's string, which must outlive them. "/api/server" gives "",
// "api", "server", so the routes' part counts include the leading empty one. A trailing slash adds
// no part, as the loop ends once nothing is left: "/api/server/" gives the same three.
std::vector<std::string_view> Parts(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const auto slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

Reply NotFound(const ClassRequest& request) {
  return Reply::Refused(
      404, "address: '" + Echoed(request.target) + "' is no page or request of this server");
}

}  // namespace

// The request is copied into the callback because the answer may come after the caller's request
// is gone. The routes object is held only by pointer, so it must outlive every pending answer.
ClassRoutes::Answer ClassRoutes::Logged(const ClassRequest& request, Answer answer) {
  return [this, request, answer = std::move(answer)](Reply reply) {
    if (!reply.refusal.empty()) {
      Counted(request, reply);
      Refused(request, reply.refusal);
    }
    answer(std::move(reply));
  };
}

// Allow is called here only to charge the address; its result is dropped because the reply is
// already decided. The charge shows in the Left checks of Code and Secret on later requests.
void ClassRoutes::Counted(const ClassRequest& request, const Reply& reply) {
  const auto now = Clock::now();
  if (reply.guess == Guess::UnknownCode) limits_.Allow(Limit::FailedCodes, request.address, now);
  if (reply.guess == Guess::WrongSecret) limits_.Allow(Limit::WrongSecrets, request.address, now);
}

void ClassRoutes::Refused(const ClassRequest& request, const std::string& line) {
  // The query is cut off before logging. Without a '?', find gives npos and substr keeps the whole
  // target.
  const std::string path = request.target.substr(0, request.target.find('?'));
  log_("refused " + request.address + " " + Echoed(request.method) + " " + Echoed(path) + ": " +
       line);
}

// A request without an Origin header passes, as clients other than browsers often send none. Both
// schemes are accepted because the request does not tell which one the browser used. The port
// counts: with Host "localhost:8080", an origin on localhost:9090 fails.
bool ClassRoutes::SameOrigin(const ClassRequest& request) const {
  return request.origin.empty() || request.origin == "http://" + request.host ||
         request.origin == "https://" + request.host;
}

std::optional<std::string> ClassRoutes::Code(const ClassRequest& request, std::string_view typed,
                                             Reply& refusal) {
  // Asked before the code is read, so an address that has used up its guesses learns nothing about
  // further ones. This 429 carries no Guess and is not counted as another.
  if (!limits_.Left(Limit::FailedCodes, request.address, Clock::now())) {
    refusal = Reply::Refused(429, RateLimits::Refusal(Limit::FailedCodes));
    return std::nullopt;
  }
  // Only the typed text is read here; no class is looked up, so a returned code may still name
  // none.
  auto code = ReadCode(typed);
  if (!code.ok()) {
    refusal = Reply::Refused(404, code.refusal(), Guess::UnknownCode);
    return std::nullopt;
  }
  return code.value();
}

std::optional<std::string> ClassRoutes::Secret(const ClassRequest& request, Reply& refusal) {
  if (!limits_.Left(Limit::WrongSecrets, request.address, Clock::now())) {
    refusal = Reply::Refused(429, RateLimits::Refusal(Limit::WrongSecrets));
    return std::nullopt;
  }
  // An Authorization header that cannot be read counts as a wrong secret. Whether a readable one
  // fits the class is left to the service call that receives it.
  auto secret = ReadBearer(request.authorization);
  if (!secret.ok()) {
    refusal = Reply::Refused(401, secret.refusal(), Guess::WrongSecret);
    return std::nullopt;
  }
  return secret.value();
}

std::optional<std::string> ClassRoutes::LiveCode(const ClassRequest& request, Reply& refusal) {
  const std::string path = request.target.substr(0, request.target.find('?'));
  const std::vector<std::string_view> parts = Parts(path);
  // The size is tested first, so that the indexes after it stay in range.
  if (parts.size() != 5 || parts[0] != "" || parts[1] != "api" || parts[2] != "classes" ||
      parts[4] != "live") {
    refusal = NotFound(request);
  } else if (!SameOrigin(request)) {
    // Browsers let a page open a WebSocket to another site, so the origin has to be checked here
    // as well.
    refusal = Reply::Refused(403, "origin: '" + Echoed(request.origin) +
                                      "' is not this server's; allowed: its own pages");
  } else if (!limits_.Allow(Limit::ApiRequests, request.address, Clock::now())) {
    refusal = Reply::Refused(429, RateLimits::Refusal(Limit::ApiRequests));
  } else if (auto code = Code(request, parts[3], refusal)) {
    return code;
  }
  // These refusals do not pass through Logged, so they are counted and logged here. Each failed
  // branch above has filled the refusal by now, the last one inside Code.
  Counted(request, refusal);
  Refused(request, refusal.refusal);
  return std::nullopt;
}

void ClassRoutes::Handle(const ClassRequest& request, Answer answer) {
  const std::string path = request.target.substr(0, request.target.find('?'));
  if (path.starts_with("/api/")) return Api(request, path, Logged(request, std::move(answer)));
  if (request.method != "GET") {
    return Logged(request, std::move(answer))(Reply::Refused(
        405, "method: '" + Echoed(request.method) + "' is not allowed; allowed: GET"));
  }
  auto file = site_.Find(request.target);
  // Only refusals are wrapped in Logged on this path; a page that is found goes straight to the
  // answer.
  if (!file) return Logged(request, std::move(answer))(NotFound(request));
  Reply reply;
  reply.body = std::move(file->body);
  reply.contentType = std::string(file->contentType);
  answer(std::move(reply));
}

void ClassRoutes::Api(const ClassRequest& request, std::string_view path, Answer answer) {
  const auto now = Clock::now();
  // Charged before the other checks, so requests refused for their origin, method or type use up
  // the limit too.
  if (!limits_.Allow(Limit::ApiRequests, request.address, now))
    return answer(Reply::Refused(429, RateLimits::Refusal(Limit::ApiRequests)));
  if (!SameOrigin(request)) {
    return answer(Reply::Refused(403, "origin: '" + Echoed(request.origin) +
                                          "' is not this server's; allowed: its own pages"));
  }
  const bool get = request.method == "GET";
  const bool post = request.method == "POST";
  if (!get && !post) {
    return answer(Reply::Refused(
        405, "method: '" + Echoed(request.method) + "' is not allowed; allowed: GET or POST"));
  }
  // A page of another site cannot send JSON here without asking first, which this server
  // never allows.
  if (post && !request.contentType.starts_with("application/json")) {
    return answer(Reply::Refused(415, "request: is sent as '" + Echoed(request.contentType) +
                                          "'; allowed: application/json"));
  }
  const std::vector<std::string_view> parts = Parts(path);  // "", "api", ...
  // Tests the number of parts before the caller's && reaches parts[n], which keeps those indexes
  // in range.
  const auto is = [&](std::size_t size, bool wanted) { return parts.size() == size && wanted; };

  if (is(3, get) && parts[2] == "server") {
    return answer(Reply::Json({{"program", "clarvel-tamsel-class"},
                               {"version", report::kVersion},
                               {"studentAddress", studentAddress_}}));
  }
  if (is(3, get) && parts[2] == "activities") return answer(Reply::Json(ActivitiesJson()));
  if (parts.size() < 3 || parts[2] != "classes") return answer(NotFound(request));
  if (is(3, post)) {
    // Charged before the body is read, so a start with a malformed body spends one as well.
    if (!limits_.Allow(Limit::ClassStarts, request.address, now))
      return answer(Reply::Refused(429, RateLimits::Refusal(Limit::ClassStarts)));
    auto start = ReadStart(request.body);
    if (!start.ok()) return answer(Reply::Refused(400, start.refusal()));
    return service_.Start(std::move(start.value()), std::move(answer));
  }
  // Guards parts[3] below; a GET of /api/classes, with three parts, ends here.
  if (parts.size() < 4) return answer(NotFound(request));

  Reply refusal;
  const auto code = Code(request, parts[3], refusal);
  if (!code) return answer(refusal);
  const std::string_view action = parts.size() > 4 ? parts[4] : std::string_view();

  if (is(5, post) && action == "join") {
    // The first limit is kept per address, the second per class code across all addresses. A join
    // refused by the second has already spent one of the first.
    if (!limits_.Allow(Limit::Joins, request.address, now))
      return answer(Reply::Refused(429, RateLimits::Refusal(Limit::Joins)));
    if (!limits_.Allow(Limit::ClassJoins, *code, now))
      return answer(Reply::Refused(429, RateLimits::Refusal(Limit::ClassJoins)));
    auto join = ReadJoin(request.body);
    if (!join.ok()) return answer(Reply::Refused(400, join.refusal()));
    return service_.Join(*code, std::move(join.value()), std::move(answer));
  }

  // Every route below needs a secret. As it is read before the path is matched further, a request
  // without a readable one gets 401 even where no route fits.
  const auto secret = Secret(request, refusal);
  if (!secret) return answer(refusal);
  // Each matching branch returns, so the answer is moved away at most once and is still usable by
  // the 404 at the end.
  if (is(4, get)) return service_.Teacher(*code, *secret, std::move(answer));
  if (is(5, get) && action == "student")
    return service_.StudentRow(*code, *secret, std::move(answer));
  if (is(5, post) && action == "prediction")
    return service_.Predict(*code, *secret, request.body, std::move(answer));
  if (is(5, post) && action == "run")
    return service_.Submit(*code, *secret, request.body, std::move(answer));
  if (is(5, post) && action == "close") return service_.Close(*code, *secret, std::move(answer));
  if (is(5, get) && (action == "export.csv" || action == "export.json")) {
    const auto format =
        action == "export.csv" ? ct::report::OutputFormat::Csv : ct::report::OutputFormat::Json;
    return service_.Export(*code, *secret, format, std::move(answer));
  }
  if (is(7, post) && action == "students" && (parts[6] == "hide" || parts[6] == "remove")) {
    // The bound is 2^53, 9007199254740992, up to which a double, and so a JavaScript number, holds
    // every integer exactly.
    const auto student = ReadNumber(parts[5], std::int64_t{1} << 53);
    if (!student) {
      return answer(Reply::Refused(
          404, "student: '" + Echoed(parts[5]) + "' is not allowed; allowed: a row's number"));
    }
    if (parts[6] == "hide") return service_.Hide(*code, *secret, *student, std::move(answer));
    return service_.Remove(*code, *secret, *student, std::move(answer));
  }
  // A known path with the wrong one of GET and POST also ends here, for example a GET of close,
  // and gets 404 rather than 405.
  answer(NotFound(request));
}

}  // namespace ct::classroom
