// Display names: the tests of the form of DISPLAY and of its host, made
// before the X11 backend connects.
#include "platform/display/display_name.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cstdlib>

namespace hf::platform::display {

std::string display_name_fault(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.front() == '/') return {};
  // The numbers are read as Xlib reads them (strtoul), so that no name it
  // takes is refused here.
  std::string rest(name.substr(name.find_last_of('/') + 1));
  const std::size_t colon = rest.find_last_of(':');
  if (colon == std::string::npos) {
    return "the name has no \":\" followed by a display number, as \":0\" and \"host:0.0\" have";
  }
  const char* number = rest.c_str() + colon + 1;
  char* after = nullptr;
  (void)std::strtoul(number, &after, 10);
  if (after == number) return "no display number follows the last \":\" of the name, as in \":0\"";
  if (*after == '\0') return {};
  const char* screen = after + 1;
  char* end = nullptr;
  if (*after == '.') (void)std::strtoul(screen, &end, 10);
  if (*after != '.' || end == screen || *end != '\0') {
    return "the display number is followed by \"" + std::string(after) +
           "\", which is no \".\" and screen number, as in \":0.1\"";
  }
  return {};
}

std::string display_host(std::string_view name) {
  if (name.empty() || name.front() == '/') return {};
  const std::size_t slash = name.find_last_of('/');
  const std::string_view protocol = slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash);
  if (protocol == "unix" || protocol == "local") return {};
  const std::string_view rest = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const std::size_t colon = rest.find_last_of(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string_view host = rest.substr(0, colon);
  if (host.back() == ':') return {};  // DECnet: "node::0"
  if (host == "unix") return {};
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return std::string(host);
}

std::string display_host_fault(std::string_view name) {
  const std::string host = display_host(name);
  if (host.empty()) return {};
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int status = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (status == 0) {
    ::freeaddrinfo(found);
    return {};
  }
  // The answers that say the name is not known; a resolver out of memory
  // or a failed call is left to the connection.
  switch (status) {
    case EAI_NONAME:
    case EAI_FAIL:
    case EAI_AGAIN:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
      return "the host \"" + host + "\" cannot be found: " + ::gai_strerror(status);
    default:
      return {};
  }
}

}  // namespace hf::platform::display
