// The class server as one object: the data folder and its database, the service, the routes
// and limits, and the listener on the port, served by a few network threads. Run() serves
// until SIGINT or SIGTERM, then stops taking connections, commits and answers every change
// received, and returns.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "class/class_service.h"
#include "class/http_routes.h"
#include "class/http_session.h"
#include "class/rate_limits.h"
#include "class/server_options.h"
#include "class/static_site.h"

namespace ct::classroom {

class ClassServer {
 public:
  // Opens the data folder's database and the port; throws std::runtime_error naming what
  // could not be opened.
  explicit ClassServer(const ServerOptions& options);
  ~ClassServer();

  // "http://192.168.1.23:8080/": the students' page.
  const std::string& StudentAddress() const { return studentAddress_; }
  std::string TeacherAddress() const;
  std::size_t ClassesKept() const { return service_->Classes(); }

  void Run();

 private:
  void Accept();

  ServerOptions options_;
  std::string studentAddress_;
  StaticSite site_;
  RateLimits limits_;
  ConnectionCounts connections_;
  std::unique_ptr<ClassService> service_;
  std::unique_ptr<ClassRoutes> routes_;
  std::unique_ptr<Connections> shared_;
  boost::asio::io_context context_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer retry_;
  std::vector<std::thread> threads_;
};

}  // namespace ct::classroom
