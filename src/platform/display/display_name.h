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
// the connection, as is a host that no look-up has yet found.
[[nodiscard]] std::string display_name_fault(std::string_view name);

}  // namespace hf::platform::display
