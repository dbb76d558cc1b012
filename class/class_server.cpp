/*
 * Sets the class server up and runs it until it is told to stop. The constructor checks the site
 * folder, opens the database through ClassService and binds the listening socket, so a wrong
 * option is reported before any connection is taken. Run starts the accept loop on the network
 * threads while its own thread waits for SIGINT or SIGTERM. Each connection admitted by the limits
 * becomes an HttpSession using the shared routes and service. Stopping goes in a fixed order:
 * listener, service, a pause for the last answers, then the network.
 */
#include "class/class_server.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <stdexcept>

#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>

#include "class/lan_address.h"
#include "class/server_log.h"

namespace ct::classroom {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr int kNetworkThreads = 2;
constexpr std::size_t kMostFromOneAddress = 256;

// As many connections as the process may open files, less a margin for the database and
// the site's files: the soft limit raised to the hard one first.
std::size_t MostConnections() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 900;
  if (limit.rlim_cur < limit.rlim_max) {
    // Capped, since the hard limit may be huge or unlimited.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 65536);
    setrlimit(RLIMIT_NOFILE, &limit);
    // Read again because raising the limit can fail; the sum below then uses the limit really in
    // force.
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  const auto most = static_cast<std::size_t>(limit.rlim_cur);
  // A limit of 1024 gives 924 connections, 65536 gives the cap of 20000, and 164 or less gives 64.
  // The test also keeps the unsigned subtraction from wrapping.
  return most > 164 ? std::min<std::size_t>(most - 100, 20000) : 64;
}

std::string DatabaseIn(const std::string& folder) {
  std::error_code error;
  // A folder that already exists is no error here, so a restart finds its database again.
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("--data: " + folder + ": " + error.message());
  // The classes' data are the teacher's and students': readable by the server alone.
  chmod(folder.c_str(), 0700);
  return folder + "/classes.sqlite";
}

// Wall-clock time rather than a steady clock, because classes keep their times as seconds since
// 1970 and these must still mean the same after a restart.
std::int64_t SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

ClassServer::ClassServer(const ServerOptions& options)
    : options_(options),
      site_(options.site),
      connections_(MostConnections(), kMostFromOneAddress),
      acceptor_(context_),
      retry_(context_) {
  // Checked before DatabaseIn, so a wrong --site leaves no data folder behind.
  if (!site_.Holds()) {
    throw std::runtime_error("--site: " + options.site + " holds no " + std::string(kStudentPage) +
                             "; allowed: the browser edition's folder (./dev build web makes "
                             "build/web)");
  }
  // A public address is taken as given and must end in "/", because TeacherAddress appends the
  // page's name directly to it.
  studentAddress_ = options.publicAddress.empty() ? "http://" + LanAddress(options.bind) + ":" +
                                                        std::to_string(options.port) + "/"
                                                  : options.publicAddress;
  ClassService::Options service;
  service.database = DatabaseIn(options.data);
  service.computeThreads = options.threads;
  service.now = &SecondsNow;
  service.log = [](const std::string& line) { LogLine(line); };
  try {
    // A StoreError is turned into the runtime_error that the constructor's other failures throw,
    // so the caller has one type to catch.
    service_ = std::make_unique<ClassService>(std::move(service));
  } catch (const StoreError& error) {
    throw std::runtime_error(std::string("the database: ") + error.what());
  }
  routes_ = std::make_unique<ClassRoutes>(*service_, limits_, site_, studentAddress_,
                                          [](const std::string& line) { LogLine(line); });
  shared_ = std::make_unique<Connections>(Connections{*routes_, *service_, options.behindProxy});

  boost::system::error_code error;
  const auto address = net::ip::make_address(options.bind, error);
  if (error) {
    throw std::runtime_error("--bind: '" + options.bind +
                             "' is not allowed; allowed: an IPv4 or IPv6 address");
  }
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(options.port));
  // Each step runs only if those before it succeeded, so `error` still holds the first failure
  // when it is reported.
  acceptor_.open(endpoint.protocol(), error);
  // Lets a restarted server bind its port while connections of the previous run are still in
  // TIME_WAIT.
  if (!error) acceptor_.set_option(net::socket_base::reuse_address(true), error);
  if (!error) acceptor_.bind(endpoint, error);
  if (!error) acceptor_.listen(net::socket_base::max_listen_connections, error);
  if (error) {
    throw std::runtime_error("cannot listen on " + options.bind + ":" +
                             std::to_string(options.port) + ": " + error.message() +
                             "; choose another port with --port N");
  }
}

ClassServer::~ClassServer() {
  // Destroying a thread that is still joinable would end the process. After a complete Run the
  // list is empty and nothing is waited for.
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

std::string ClassServer::TeacherAddress() const {
  const bool local = options_.bind == "0.0.0.0" || options_.bind == "::" ||
                     options_.bind.starts_with("127.") || options_.bind == "::1";
  if (!options_.publicAddress.empty()) return options_.publicAddress + "class.html";
  return (local ? "http://localhost:" + std::to_string(options_.port) + "/" : studentAddress_) +
         "class.html";
}

void ClassServer::Accept() {
  // Each socket gets its own strand, because several threads run the context and one connection's
  // handlers must not run at the same time.
  acceptor_.async_accept(net::make_strand(context_), [this](boost::system::error_code error,
                                                            tcp::socket socket) {
    // Closing the acceptor in Run ends the pending accept with this error; returning without a new
    // Accept ends the loop.
    if (error == net::error::operation_aborted) return;
    if (error) {
      // Out of files or memory for a moment: wait, then take connections again.
      LogLine("could not take a connection: " + error.message());
      // Accepting again at once would probably fail again and keep a thread spinning on the same
      // error.
      retry_.expires_after(std::chrono::milliseconds(200));
      retry_.async_wait([this](boost::system::error_code waited) {
        if (!waited) Accept();
      });
      return;
    }
    boost::system::error_code ignored;
    // The peer may already be gone; with the error code, remote_endpoint then returns an empty
    // endpoint instead of throwing.
    const std::string address = socket.remote_endpoint(ignored).address().to_string();
    // The limit is counted by AddressKey, while the session is given the full address.
    auto ticket = connections_.Open(AddressKey(address));
    if (!ticket) {
      LogLine("refused " + AddressKey(address) + ": connections: too many open; allowed: " +
              std::to_string(kMostFromOneAddress) + " from one address");
      socket.close(ignored);
    } else {
      std::make_shared<HttpSession>(std::move(socket), *shared_, address, std::move(ticket))->Run();
    }
    // Asked for again after a refusal too, so one address at its limit does not stop the others
    // from connecting.
    Accept();
  });
}

void ClassServer::Run() {
  std::promise<int> stop;
  // Registered before the threads start, so that a signal from here on leads to the orderly stop
  // instead of killing the process.
  net::signal_set signals(context_, SIGINT, SIGTERM);
  signals.async_wait([&](const boost::system::error_code& error, int signal) {
    if (!error) stop.set_value(signal);
  });
  // Queued before the threads start: a context without work would let run() return at once.
  Accept();
  for (int i = 0; i < kNetworkThreads; ++i)
    threads_.emplace_back([this] { context_.run(); });
  // Blocks this thread until the signal handler, running on a network thread, sets the promise.
  const int signal = stop.get_future().get();
  LogLine(std::string("stopping (") + strsignal(signal) + "): every change received is kept");
  net::post(context_, [this] {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
  });
  // Every change received is committed and answered; the answers go out, then the network
  // stops.
  service_->Stop();
  // The network threads still run during this pause and can send the last answers; stop() then
  // abandons whatever is left.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  context_.stop();
  // Joined before Run returns, because the signal handler refers to the local `stop`.
  for (std::thread& thread : threads_)
    thread.join();
  threads_.clear();
  LogLine("stopped");
}

}  // namespace ct::classroom
