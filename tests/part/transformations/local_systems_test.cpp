// The listing of the local coordinate systems: origin and the first two axes
// of each system in the table, or the warning when there is none.
#include "part/transformations/local_systems.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>

#include "../../run/input/command_text_fixture.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

struct listing_session {
    run::command_io io;
    run::work_space ws;
    listing_session() { EXPECT_TRUE(ws.allocate(10'000)); }
    // System n: origin, then the matrix column by column.
    void set_system(int32_t n, const std::array<float, 12>& words) {
        if (ws.get_ws_array_length(run::ws_slot::local_systems) < int64_t{local_system_words} * n) {
            ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::local_systems, int64_t{local_system_words} * n));
        }
        for (std::size_t w = 0; w < words.size(); ++w) {
            ws.array(run::ws_slot::local_systems)[static_cast<std::size_t>(local_system_words * (n - 1)) + w] =
                std::bit_cast<int32_t>(words[w]);
        }
    }
    std::string list(int32_t count) {
        captured_output out;
        list_local_systems(io, ws, count);
        return out.text();
    }
};

TEST(LocalSystems, ListsOriginAndFirstTwoAxesOfEverySystem) {
    listing_session s;
    // Rows of R: x axis (0.6, 0.8, 0), y axis (-0.8, 0.6, 0), z axis (0, 0, 1),
    // stored column by column; the origin's z a rounding residue.
    s.set_system(1, {5.0f, -1.25f, -4.37e-8f, 0.6f, -0.8f, 0.0f, 0.8f, 0.6f, 0.0f, 0.0f, 0.0f, 1.0f});
    s.set_system(2, {1.0e9f, 123456.789f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(s.list(2),
              " LOCAL COORDINATE SYSTEMS\n"
              "   format - origin/first axis/second axis\n"
              " \n"
              " origin = (     5.00000 ,     -1.25000 ,      0.00000)\n"
              " x-axis = (     0.60000 ,      0.80000 ,      0.00000)\n"
              " y-axis = (    -0.80000 ,      0.60000 ,      0.00000)\n"
              " \n"
              " origin = (************ , 123456.78906 ,      0.00000)\n"
              " x-axis = (     1.00000 ,      0.00000 ,      0.00000)\n"
              " y-axis = (     0.00000 ,      1.00000 ,      0.00000)\n");
}

TEST(LocalSystems, ListsOnlyWhatTheTableHolds) {
    listing_session s;
    EXPECT_EQ(s.list(0), " warning - there are no local coordinate systems to display\n");
    EXPECT_EQ(s.list(3), " warning - there are no local coordinate systems to display\n");  // no table
    s.set_system(1, {1, 2, 3, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    const std::string text = s.list(5);  // a count beyond the table lists the one held
    EXPECT_NE(text.find(" \n origin = (     1.00000 ,      2.00000 ,      3.00000)\n"), std::string::npos) << text;
    EXPECT_EQ(text.rfind(" origin = ("), text.find(" origin = (")) << text;
}

}  // namespace
}  // namespace hf::part
