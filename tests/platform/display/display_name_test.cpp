// Display names: the names Xlib can read pass, the others are told with
// what they lack.
#include <gtest/gtest.h>

#include <string>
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

// The host a name is looked up by, "" where the name reaches its display
// without one.
TEST(DisplayName, TakesTheHostToLookUp) {
  constexpr std::string_view cases[][2] = {
      {":0", ""},
      {"unix:0", ""},
      {"unix/host:0", ""},
      {"local/host:0", ""},
      {"/tmp/.X11-unix/X0", ""},
      {"node::0", ""},
      {"localhost:10.0", "localhost"},
      {"tcp/host.example:1", "host.example"},
      {"inet6/[::1]:0", "::1"},
      {"nosuchhost.invalid:0", "nosuchhost.invalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(display_host(c[0]), c[1]);
  }
}

// A host nobody knows is said with the resolver's answer; a known host, or
// none, passes.
TEST(DisplayName, TellsAHostThatCannotBeFound) {
  const std::string fault = display_host_fault("nosuchhost.invalid:0");
  EXPECT_NE(fault.find("the host \"nosuchhost.invalid\" cannot be found: "), std::string::npos) << fault;
  EXPECT_GT(fault.size(), std::string_view("the host \"nosuchhost.invalid\" cannot be found: ").size());
  EXPECT_EQ(display_host_fault("localhost:0"), "");
  EXPECT_EQ(display_host_fault(":0"), "");
  EXPECT_EQ(display_host_fault("unix:0"), "");
}

}  // namespace
}  // namespace hf::platform::display
