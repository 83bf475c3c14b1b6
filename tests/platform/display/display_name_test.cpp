// Display names: the names Xlib can read pass, the others are told with
// what they lack.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/display/display_name.h"

namespace hf::platform::display {
namespace {

struct name_case {
  std::string_view name;
  std::string_view fault;  // a piece of the reason; "" for a name that passes
};
constexpr name_case name_cases[] = {
    {":0", ""},
    {":99", ""},
    {"localhost:10.0", ""},
    {"tcp/host.example:1", ""},
    {"unix/:0.2", ""},
    {"[::1]:0", ""},                    // the last colon starts the number
    {"/tmp/.X11-unix/X0", ""},          // a socket path: left to the connection
    {"nonsense", "no \":\" followed by a display number"},
    {"host/nonsense", "no \":\" followed by a display number"},  // the slash ends a protocol
    {"host:", "no display number follows"},
    {"host:x", "no display number follows"},
    {":0.", "followed by \".\""},
    {":0.x", "followed by \".x\""},
    {":0x", "followed by \"x\""},
    {":0.1.2", "followed by \".1.2\""},
    {"", "empty"},
};

TEST(DisplayName, PassesNamesXlibReadsAndTellsWhatOthersLack) {
  for (const name_case& c : name_cases) {
    SCOPED_TRACE(c.name);
    const std::string fault = display_name_fault(c.name);
    if (c.fault.empty()) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
  }
}

}  // namespace
}  // namespace hf::platform::display
