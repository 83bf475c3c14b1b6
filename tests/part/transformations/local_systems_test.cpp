// The local coordinate systems: the listing (origin and the first two axes of
// each system, or the warning when there is none), and the look-up and append
// that let equal systems share one number.
#include "part/transformations/local_systems.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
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

TEST(LocalSystems, EqualSystemsShareOneNumber) {
    listing_session s;
    int32_t count = 0;
    // A skewed system: unit axes (3,-6,2)/7, (6,2,-3)/7, (2,3,6)/7.
    const std::array<float, 3> ex{3 / 7.0f, -6 / 7.0f, 2 / 7.0f}, ey{6 / 7.0f, 2 / 7.0f, -3 / 7.0f},
        ez{2 / 7.0f, 3 / 7.0f, 6 / 7.0f};
    const local_system_definition skewed{{1.5f, -2.0f, 0.25f}, matrix_of_axes(ex, ey, ez)};
    const local_system_definition basic{{0, 0, 0}, matrix_of_axes({1, 0, 0}, {0, 1, 0}, {0, 0, 1})};

    EXPECT_EQ(find_local_system(s.ws, count, skewed), -1);  // empty table
    EXPECT_EQ(add_local_system(s.ws, count, skewed), 1);
    EXPECT_EQ(find_local_system(s.ws, count, skewed), 1);
    EXPECT_EQ(find_local_system(s.ws, count, basic), -1);
    EXPECT_EQ(add_local_system(s.ws, count, basic), 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(find_local_system(s.ws, count, basic), 2);
    EXPECT_EQ(find_local_system(s.ws, count, skewed), 1);

    // Exact equality: one word off by one unit in the last place is another
    // system, and only the systems counted are searched.
    local_system_definition near = skewed;
    near.matrix[4] = std::nextafter(near.matrix[4], 1.0f);
    EXPECT_EQ(find_local_system(s.ws, count, near), -1);
    EXPECT_EQ(find_local_system(s.ws, 1, basic), -1);

    // The stored words: origin, then R column by column (rows the axes), so
    // the listing shows the x and y axes; word 13 is 0.
    const std::string text = s.list(count);
    EXPECT_NE(text.find(" origin = (     1.50000 ,     -2.00000 ,      0.25000)\n"
                        " x-axis = (     0.42857 ,     -0.85714 ,      0.28571)\n"
                        " y-axis = (     0.85714 ,      0.28571 ,     -0.42857)\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(s.ws.array(run::ws_slot::local_systems)[12], 0);
}

TEST(LocalSystems, AddFollowsTheCountOfLsys) {
    // lsys 3 as the first command leaves systems 1 and 2 unset: the next
    // system appended is 4, and the unset ones (all zero) are never matched
    // by a real system.
    listing_session s;
    s.set_system(3, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    int32_t count = 3;
    const local_system_definition shifted{{0, 0, 1}, matrix_of_axes({1, 0, 0}, {0, 1, 0}, {0, 0, 1})};
    EXPECT_EQ(find_local_system(s.ws, count, {{0, 0, 0}, matrix_of_axes({1, 0, 0}, {0, 1, 0}, {0, 0, 1})}), 3);
    EXPECT_EQ(add_local_system(s.ws, count, shifted), 4);
    EXPECT_EQ(s.ws.get_ws_array_length(run::ws_slot::local_systems), 4 * local_system_words);
    EXPECT_EQ(find_local_system(s.ws, count, shifted), 4);
}

}  // namespace
}  // namespace hf::part
