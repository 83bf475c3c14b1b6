// Display names: the test of the form of DISPLAY, made before the X11
// backend connects.
#include "platform/display/display_name.h"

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

}  // namespace hf::platform::display
