// A page's live channel to a class, on a WebSocket: the page's first message gives the
// teacher's key or its student's token ({"key": ...} or {"token": ...}, at most kMessageLimit
// bytes); from then on the server sends each new view of the class as a text message
// ({"type": "class", ...}), the newest replacing one not yet sent, and {"type": "gone"} when
// the class expires. Any other message, a frame the protocol does not allow or one too large
// closes the channel, logged; the page opens a new one by itself.
#pragma once

#include <memory>
#include <string>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "class/http_session.h"
#include "class/live_hub.h"

namespace ct::classroom {

class LiveSession : public LiveSink, public std::enable_shared_from_this<LiveSession> {
 public:
  LiveSession(boost::beast::tcp_stream&& stream, Connections& connections, ClassRequest request,
              std::string code, std::unique_ptr<ConnectionCounts::Ticket> ticket);

  void Run(boost::beast::http::request<boost::beast::http::string_body> request);

  void Deliver(std::shared_ptr<const std::string> message) override;
  void End(std::string line) override;

 private:
  void Read();
  void OnMessage(boost::beast::error_code error);
  void Send(std::shared_ptr<const std::string> message);
  void OnSent(boost::beast::error_code error);
  void CloseWith(boost::beast::websocket::close_code code, const std::string& line);

  boost::beast::websocket::stream<boost::beast::tcp_stream> socket_;
  boost::beast::flat_buffer buffer_;
  Connections& connections_;
  ClassRequest request_;
  std::string code_;
  std::unique_ptr<ConnectionCounts::Ticket> ticket_;
  bool opened_ = false;     // the first message has come
  bool listening_ = false;  // and the service took it
  bool sending_ = false;
  bool closing_ = false;  // nothing more is taken; the channel closes once sent
  bool closed_ = false;
  boost::beast::websocket::close_code pendingCode_ = boost::beast::websocket::close_code::normal;
  std::string pendingReason_;
  std::shared_ptr<const std::string> next_;  // the newest view waiting to be sent
  std::shared_ptr<const std::string> sent_;  // the message being sent
};

}  // namespace ct::classroom
