// The address students type to reach this machine on the classroom's network: the first
// IPv4 address of an interface that is up and is not the loopback, or the address the
// server was told to listen on where that is one address.
#pragma once

#include <string>

namespace ct::classroom {

// "192.168.1.23"; "localhost" where the machine has no such address.
std::string LanAddress(const std::string& bind);

}  // namespace ct::classroom
