/*
 * Serves one WebSocket channel: it accepts the upgrade, reads one opening message, hands it to the
 * service and then writes what is delivered. Pending socket handlers hold a shared_ptr to the
 * session, while the service gets a weak one to deliver to, so a session whose socket work has
 * ended can go. Deliver, End and the service's reply are posted to the socket's executor, where
 * the sending and closing flags change. One write runs at a time: Send starts it, and OnSent goes
 * on to the waiting message or the delayed close.
 */
#include "class/live_session.h"

#include <utility>

#include <boost/asio/post.hpp>
#include <nlohmann/json.hpp>

#include "class/request_readers.h"

namespace ct::classroom {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;

namespace {

// A close frame's reason holds at most 123 bytes.
std::string Reason(const std::string& line) {
  if (line.size() <= 120) return line;
  // 117 bytes and the three dots make 120. The cut steps back over UTF-8 continuation bytes
  // (10xxxxxx), so no character is split: if a three-byte character starts at byte 116, the cut
  // moves from 117 to 116.
  std::size_t cut = 117;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
    --cut;
  return line.substr(0, cut) + "...";
}

// The page went (a close, a dropped connection, a page left before its channel opened):
// no refusal.
bool Gone(const beast::error_code& error) {
  return error == websocket::error::closed || error == net::error::eof ||
         error == net::error::connection_reset || error == net::error::not_connected ||
         error == net::error::broken_pipe || error == net::error::operation_aborted ||
         error == beast::error::timeout;
}

}  // namespace

LiveSession::LiveSession(beast::tcp_stream&& stream, Connections& connections, ClassRequest request,
                         std::string code, std::unique_ptr<ConnectionCounts::Ticket> ticket)
    : socket_(std::move(stream)),
      connections_(connections),
      request_(std::move(request)),
      code_(std::move(code)),
      ticket_(std::move(ticket)) {}

void LiveSession::Run(beast::http::request<beast::http::string_body> request) {
  socket_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
  socket_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
    response.set(beast::http::field::server, "clarvel-tamsel-class");
  }));
  socket_.read_message_max(kMessageLimit);
  // Each view in one frame.
  socket_.auto_fragment(false);
  socket_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
    if (error) {
      if (!Gone(error))
        self->connections_.routes.Refused(self->request_, "live: " + error.message());
      return;
    }
    self->Read();
  });
}

void LiveSession::Read() {
  socket_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
    self->OnMessage(error);
  });
}

void LiveSession::OnMessage(beast::error_code error) {
  if (error) {
    // Unless the page went, it broke the protocol: a bad frame, a message too large, a frame
    // unmasked.
    if (!Gone(error)) connections_.routes.Refused(request_, "live: " + error.message());
    return;
  }
  const std::string message = beast::buffers_to_string(buffer_.data());
  // The buffer must be emptied, or the next message would be appended to this one.
  buffer_.consume(buffer_.size());
  if (opened_ || !socket_.got_text()) {
    const std::string line =
        "live: a message after the opening, or not text; allowed: one text message, the key "
        "or token";
    connections_.routes.Refused(request_, line);
    return CloseWith(websocket::close_code::policy_error, line);
  }
  opened_ = true;
  auto opening = ReadLive(message);
  if (!opening.ok()) {
    connections_.routes.Refused(request_, opening.refusal());
    return CloseWith(websocket::close_code::policy_error, opening.refusal());
  }
  connections_.service.Listen(
      code_, std::move(opening.value()), weak_from_this(),
      [self = shared_from_this()](Reply reply) {
        net::post(self->socket_.get_executor(), [self, reply = std::move(reply)] {
          if (!reply.refusal.empty()) {
            self->connections_.routes.Counted(self->request_, reply);
            self->connections_.routes.Refused(self->request_, reply.refusal);
            return self->CloseWith(websocket::close_code::policy_error, reply.refusal);
          }
          self->listening_ = true;
        });
      });
  // Reading goes on before the service has answered, so that a page that leaves is noticed and a
  // second message is refused; the pending read also keeps the session alive.
  Read();
}

void LiveSession::Deliver(std::shared_ptr<const std::string> message) {
  net::post(socket_.get_executor(), [self = shared_from_this(), message = std::move(message)] {
    if (self->closing_) return;
    // Only the newest view waits: if views 2 and 3 come while 1 is being written, 3 replaces 2 and
    // is sent next.
    if (self->sending_) {
      self->next_ = message;
    } else {
      self->Send(message);
    }
  });
}

void LiveSession::End(std::string line) {
  net::post(socket_.get_executor(), [self = shared_from_this(), line = std::move(line)] {
    if (self->closing_) return;
    // Replaces a view still waiting. The gone message is being sent or queued before CloseWith
    // runs, so CloseWith finds sending_ set and leaves the close to OnSent.
    self->next_ = std::make_shared<const std::string>(
        nlohmann::json({{"type", "gone"}, {"line", line}}).dump());
    if (!self->sending_) self->Send(std::move(self->next_));
    self->CloseWith(websocket::close_code::going_away, line);
  });
}

void LiveSession::Send(std::shared_ptr<const std::string> message) {
  sending_ = true;
  // async_write does not copy the text, so sent_ must hold it until OnSent.
  sent_ = std::move(message);
  socket_.text(true);
  socket_.async_write(
      net::buffer(*sent_),
      [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnSent(error); });
}

void LiveSession::OnSent(beast::error_code error) {
  sending_ = false;
  sent_.reset();
  if (error) return;
  // A waiting message goes before a delayed close; this is how the gone message gets out ahead of
  // the close frame.
  if (next_) return Send(std::move(next_));
  if (closing_) {
    closing_ = false;  // CloseWith closes once nothing is being sent
    CloseWith(pendingCode_, pendingReason_);
  }
}

void LiveSession::CloseWith(websocket::close_code code, const std::string& line) {
  if (sending_) {
    // Once the message being sent has gone; nothing new is taken meanwhile.
    closing_ = true;
    pendingCode_ = code;
    pendingReason_ = line;
    return;
  }
  // closed_ lets the close be started only once; closing_ stays set, so later views are dropped.
  if (closed_) return;
  closed_ = true;
  closing_ = true;
  socket_.async_close(websocket::close_reason(code, Reason(line)),
                      [self = shared_from_this()](beast::error_code) {});
}

}  // namespace ct::classroom
