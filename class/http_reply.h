// What the class server answers a request with, before it becomes HTTP: a status, a body and
// its type; a refusal is {"refused": "<the one line>"} and is logged with the address it came
// from. A refusal of a code or a secret that names nothing counts against the address's limit
// of such guesses.
#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace ct::classroom {

enum class Guess { None, UnknownCode, WrongSecret };

struct Reply {
  unsigned status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::string refusal;  // the line a refusal gives, for the log
  Guess guess = Guess::None;
  std::string fileName;  // a download's name, for Content-Disposition

  static Reply Json(const nlohmann::json& value, unsigned status = 200) {
    Reply reply;
    reply.status = status;
    reply.body = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return reply;
  }
  static Reply Refused(unsigned status, std::string line, Guess guess = Guess::None) {
    Reply reply = Json({{"refused", line}}, status);
    reply.refusal = std::move(line);
    reply.guess = guess;
    return reply;
  }
};

}  // namespace ct::classroom
