// Display names: whether the text of DISPLAY can name an X display at all,
// told before any connection is tried, so that a name that is no name is
// said at once and only a failed connection is tried again.
#pragma once

#include <string>
#include <string_view>

namespace hf::platform::display {

// Why name cannot name a display, empty when it can. A name is read as Xlib
// reads it: an optional "protocol/" before the last slash, then a host
// (which may be empty) up to the last colon, a display number after it and
// an optional "." and screen number, as in ":0", "host:0.1" or "tcp/host:10".
// A name starting with a slash may be the path of a socket and is left to
// the connection; the host is looked up by display_host_fault.
[[nodiscard]] std::string display_name_fault(std::string_view name);

// The host of a name that display_name_fault passes, as a look-up takes it
// (the brackets of "[::1]" taken off); empty for a name that reaches its
// display without one: a socket path, no host, "unix", the protocols
// "unix" and "local", a DECnet "host::0".
[[nodiscard]] std::string display_host(std::string_view name);

// Why the host of name cannot be found (the look-up's answer), empty when
// it is found or the name has no host. A host the resolver does not know is
// known at once, where a connection to it would be tried again for nothing.
[[nodiscard]] std::string display_host_fault(std::string_view name);

}  // namespace hf::platform::display
