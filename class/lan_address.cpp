/*
 * Picks the host part of the address to show: a specific bind address as given, otherwise the
 * first suitable IPv4 interface, with "localhost" as the fallback.
 */
#include "class/lan_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace ct::classroom {

std::string LanAddress(const std::string& bind) {
  // An IPv6 address is bracketed so that a port can follow it: "fe80::1" becomes "[fe80::1]".
  if (bind != "0.0.0.0" && bind != "::")
    return bind.find(':') == std::string::npos ? bind : "[" + bind + "]";
  std::string found = "localhost";
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return found;
  for (const ifaddrs* item = interfaces; item != nullptr; item = item->ifa_next) {
    if (item->ifa_addr == nullptr || item->ifa_addr->sa_family != AF_INET) continue;
    if ((item->ifa_flags & IFF_UP) == 0 || (item->ifa_flags & IFF_LOOPBACK) != 0) continue;
    char text[INET_ADDRSTRLEN];
    const auto* address = reinterpret_cast<const sockaddr_in*>(item->ifa_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) {
      found = text;
      break;
    }
  }
  freeifaddrs(interfaces);
  return found;
}

}  // namespace ct::classroom
