// One HTTP connection to the class server: requests read one at a time with their size
// bounded (headers 8 KB, a body kBodyLimit) and a time limit, each answered through the
// routes with the security headers, kept alive between requests; a request that asks for a
// WebSocket on a live address becomes a live session. What cannot be read as HTTP is
// answered once, logged, and the connection closed.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "class/http_routes.h"
#include "class/rate_limits.h"

namespace ct::classroom {

// What every connection shares: the routes, the service for live channels, and who counts.
struct Connections {
  ClassRoutes& routes;
  ClassService& service;
  bool behindProxy = false;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::asio::ip::tcp::socket&& socket, Connections& connections, std::string address,
              std::unique_ptr<ConnectionCounts::Ticket> ticket);

  void Run();

 private:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;

  void Read();
  void OnRead(boost::beast::error_code error);
  void Answer(Reply reply, unsigned version, bool keepAlive, bool head);
  void OnWritten(bool close, boost::beast::error_code error);
  void Refuse(unsigned status, const std::string& line);
  ClassRequest RequestOf(const Request& request) const;

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::shared_ptr<void> writing_;  // the response being written
  Connections& connections_;
  std::string address_;
  std::unique_ptr<ConnectionCounts::Ticket> ticket_;
};

}  // namespace ct::classroom
