/*
 * Runs one connection as a chain of asynchronous steps: Read, OnRead, the routes, Answer,
 * OnWritten, then Read again. The next read starts only after the previous response is written, so
 * one parser and one pending response are enough. Each step's handler holds a shared pointer to
 * the session, and the session ends when a step returns without starting another. A WebSocket
 * request leaves the chain: its stream and ticket move to a live session.
 */
#include "class/http_session.h"

#include <utility>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/websocket.hpp>

#include "class/live_session.h"
#include "class/request_readers.h"
#include "class/static_site.h"

namespace ct::classroom {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {

constexpr std::size_t kHeaderLimit = 8 * 1024;
// Set afresh for each read and each write. As the next read starts right after a write, it also
// bounds how long a kept-alive connection may sit idle.
constexpr auto kReadTime = std::chrono::seconds(30);

// The last address of "a, b, c": the one the proxy in front of this server added.
std::string LastForwarded(std::string_view header) {
  // Entries before the last comma may come from the client itself. "a, b" leaves " b", trimmed to
  // "b"; a header ending in a comma gives an empty string, and the caller then keeps the socket's
  // address.
  const auto comma = header.rfind(',');
  std::string_view last = comma == std::string_view::npos ? header : header.substr(comma + 1);
  while (!last.empty() && last.front() == ' ')
    last.remove_prefix(1);
  while (!last.empty() && last.back() == ' ')
    last.remove_suffix(1);
  return std::string(last);
}

bool Loopback(const std::string& address) {
  return address == "127.0.0.1" || address.starts_with("127.") || address == "::1";
}

}  // namespace

HttpSession::HttpSession(net::ip::tcp::socket&& socket, Connections& connections,
                         std::string address, std::unique_ptr<ConnectionCounts::Ticket> ticket)
    : stream_(std::move(socket)),
      connections_(connections),
      address_(std::move(address)),
      ticket_(std::move(ticket)) {}

void HttpSession::Run() {
  // Moves the first read onto the stream's executor. The session must already be owned by a
  // shared_ptr, or shared_from_this throws.
  net::dispatch(stream_.get_executor(),
                beast::bind_front_handler(&HttpSession::Read, shared_from_this()));
}

void HttpSession::Read() {
  // A Beast parser reads a single message, so each request gets a new one with its limits set
  // before the read. The buffer is kept, since it may already hold the start of the next request.
  parser_.emplace();
  parser_->header_limit(kHeaderLimit);
  parser_->body_limit(kBodyLimit);
  stream_.expires_after(kReadTime);
  http::async_read(
      stream_, buffer_, *parser_,
      [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
}

ClassRequest HttpSession::RequestOf(const Request& request) const {
  ClassRequest read;
  read.method = std::string(request.method_string());
  read.target = std::string(request.target());
  read.body = request.body();
  const auto field = [&](http::field name) {
    const auto value = request[name];
    return std::string(value.data(), value.size());
  };
  read.authorization = field(http::field::authorization);
  read.contentType = field(http::field::content_type);
  read.origin = field(http::field::origin);
  read.host = field(http::field::host);
  std::string address = address_;
  // The forwarded address is believed only when a proxy is configured and the peer is on this
  // machine. Otherwise a client could choose the address its limits are kept under.
  if (connections_.behindProxy && Loopback(address_)) {
    const auto header = request["X-Forwarded-For"];
    const std::string forwarded = LastForwarded({header.data(), header.size()});
    if (!forwarded.empty()) address = forwarded;
  }
  read.address = AddressKey(address);
  return read;
}

// The request could not be read, so "?" stands for its method and target in the log. The 11 is
// HTTP/1.1, and the connection is not kept alive.
void HttpSession::Refuse(unsigned status, const std::string& line) {
  ClassRequest unread;
  unread.method = "?";
  unread.target = "?";
  unread.address = AddressKey(address_);
  connections_.routes.Refused(unread, line);
  Answer(Reply::Refused(status, line), 11, false, false);
}

void HttpSession::OnRead(beast::error_code error) {
  if (error == http::error::end_of_stream || error == net::error::eof ||
      error == net::error::connection_reset || error == net::error::operation_aborted) {
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    return;
  }
  // The stream has already closed its socket on a timeout, so no answer can be sent.
  if (error == beast::error::timeout) return;
  if (error == http::error::body_limit) {
    return Refuse(413, "request: its body is larger than allowed; allowed: at most " +
                           std::to_string(kBodyLimit) + " bytes");
  }
  if (error == http::error::header_limit) {
    return Refuse(431, "request: its header is larger than allowed; allowed: at most " +
                           std::to_string(kHeaderLimit) + " bytes");
  }
  if (error) return Refuse(400, "request: is not HTTP/1.1 as allowed: " + error.message());

  Request request = parser_->release();
  const ClassRequest read = RequestOf(request);
  if (beast::websocket::is_upgrade(request)) {
    Reply refusal;
    const auto code = connections_.routes.LiveCode(read, refusal);
    // LiveCode has counted and logged this refusal, so it is answered directly, not through
    // Handle.
    if (!code) return Answer(std::move(refusal), request.version(), false, false);
    // A Beast WebSocket stream keeps its own timeouts, and the TCP stream's timer must be off
    // before it takes over.
    stream_.expires_never();
    // The ticket goes along with the stream, so it lives on with the live session. This session
    // must not touch either afterwards.
    std::make_shared<LiveSession>(std::move(stream_), connections_, read, *code, std::move(ticket_))
        ->Run(std::move(request));
    return;
  }
  const unsigned version = request.version();
  const bool keepAlive = request.keep_alive();
  const bool head = false;
  connections_.routes.Handle(
      read, [self = shared_from_this(), version, keepAlive, head](Reply reply) {
        // The routes may answer from another thread; posting to the executor keeps all use of the
        // stream there.
        net::post(self->stream_.get_executor(),
                  [self, reply = std::move(reply), version, keepAlive, head]() mutable {
                    self->Answer(std::move(reply), version, keepAlive, head);
                  });
      });
}

void HttpSession::Answer(Reply reply, unsigned version, bool keepAlive, bool head) {
  auto response = std::make_shared<http::response<http::string_body>>(
      static_cast<http::status>(reply.status), version);
  response->set(http::field::server, "clarvel-tamsel-class");
  response->set(http::field::content_type, reply.contentType);
  for (const auto& [name, value] : SecurityHeaders())
    response->set(beast::string_view(name.data(), name.size()),
                  beast::string_view(value.data(), value.size()));
  const bool page = reply.contentType.starts_with("text/html");
  // "no-cache" lets a browser store the reply but makes it ask again before use; HTML pages and
  // anything but a 200 are not stored at all.
  response->set(http::field::cache_control, page || reply.status != 200 ? "no-store" : "no-cache");
  if (!reply.fileName.empty()) {
    response->set(http::field::content_disposition,
                  "attachment; filename=\"" + reply.fileName + "\"");
  }
  if (reply.status == 429) response->set(http::field::retry_after, "60");
  // An error status closes the connection even if the client asked to keep it.
  response->keep_alive(keepAlive && reply.status < 400);
  if (!head) response->body() = std::move(reply.body);
  // Sets Content-Length from the body, so it must follow the body's assignment.
  response->prepare_payload();
  // async_write only refers to the response, so this member keeps it alive until OnWritten.
  writing_ = response;
  stream_.expires_after(kReadTime);
  http::async_write(stream_, *response,
                    [self = shared_from_this(), close = response->need_eof()](
                        beast::error_code error, std::size_t) { self->OnWritten(close, error); });
}

void HttpSession::OnWritten(bool close, beast::error_code error) {
  writing_.reset();
  if (error) return;
  if (close) {
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    return;
  }
  Read();
}

}  // namespace ct::classroom
