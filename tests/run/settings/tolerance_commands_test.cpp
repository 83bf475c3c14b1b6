// The tolerance keywords and the ptol and bptol forms of the three phases that
// read them: the same command, with the prompt and the limits of each phase.
#include "run/settings/tolerance_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../input/command_text_fixture.h"
#include "run/text/text_utilities.h"

namespace hf::run {
namespace {

using testing_support::captured_output;
using testing_support::command_run;

TEST(ToleranceKeywords, EveryKeywordOnceWithItsMode) {
    std::set<std::string_view> seen;
    for (const tolerance_keyword& t : tolerance_keywords()) {
        EXPECT_TRUE(seen.insert(t.keyword).second) << t.keyword;
        EXPECT_EQ(find_tolerance_keyword(pad_right(t.keyword, keyword_length)), &t);
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(find_tolerance_keyword("tol     "), nullptr);
    EXPECT_EQ(find_tolerance_keyword("toleranc")->mode, merge_tolerance_mode::tolerance);
    EXPECT_EQ(find_tolerance_keyword("stoleran")->mode, merge_tolerance_mode::sliding);
    // A recorded merge runs again under the short keyword of its mode.
    EXPECT_EQ(recorded_merge_keyword(merge_tolerance_mode::none), "");
    EXPECT_EQ(recorded_merge_keyword(merge_tolerance_mode::tolerance), "t");
    EXPECT_EQ(recorded_merge_keyword(merge_tolerance_mode::tolerance_parts), "tp");
    EXPECT_EQ(recorded_merge_keyword(merge_tolerance_mode::sliding), "st");
    EXPECT_EQ(recorded_merge_keyword(merge_tolerance_mode::sliding_parts), "stp");
    EXPECT_FALSE(is_surface_merge(merge_tolerance_mode::tolerance_parts));
    EXPECT_TRUE(is_surface_merge(merge_tolerance_mode::sliding_parts));
}

TEST(PartTolerance, EachPhaseKeepsItsRange) {
    struct range_case {
        const char* typed;
        part_tolerance_form form;
        tolerance_read_status status;
        const char* message;  // "" none
    };
    const range_case cases[] = {
        {"3 0.5", control_part_tolerance, tolerance_read_status::read, ""},
        {"3 0.5", part_option_part_tolerance, tolerance_read_status::read, ""},
        {"0 0.5", control_part_tolerance, tolerance_read_status::refused, " error - part number must be positive"},
        {"90000000 0.5", part_option_part_tolerance, tolerance_read_status::refused,
         " error - part number is too large"},
        {"2 0.5", merge_part_tolerance, tolerance_read_status::read, ""},
        {"3 0.5", merge_part_tolerance, tolerance_read_status::refused,
         " error - number exceeds the number of parts,      2"},
    };
    for (const range_case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::string(c.form.tolerance_prompt));
        command_run r(std::string(c.typed) + "\n");
        work_space ws;
        ASSERT_TRUE(ws.allocate(10'000));
        ASSERT_TRUE(ws.resize_ws_array(ws_slot::part_ranges, 2 * 31));
        ASSERT_TRUE(ws.resize_ws_array(ws_slot::part_values, 2 * 25));
        captured_output out;
        EXPECT_EQ(read_part_tolerance(r.io, ws, 2, c.form), c.status);
        const std::string text = out.text();
        if (std::string_view(c.message).empty()) {
            EXPECT_EQ(text.find(" error"), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
        if (c.status == tolerance_read_status::read) {
            const int p = std::stoi(c.typed);
            ASSERT_GE(ws.get_ws_array_length(ws_slot::part_values), 25 * p);
            EXPECT_EQ(ws.real_word(ws.get_ws_array_offset(ws_slot::part_values) + 25 * (p - 1) + 8), 0.5f);
        }
    }
}

TEST(PairTolerance, FullTableRefusesFirstOnlyWhereThePhaseSaysSo) {
    for (const pair_tolerance_form& form : {control_pair_tolerance, part_option_pair_tolerance}) {
        SCOPED_TRACE(std::string(form.tolerance_prompt));
        part_pair_tolerances t;
        t.count = max_part_pair_tolerances;
        for (int m = 0; m < max_part_pair_tolerances; ++m) {
            t.first_part[static_cast<std::size_t>(m)] = m + 1;
            t.second_part[static_cast<std::size_t>(m)] = 1000;
        }
        // A pair the table holds already, in the other order: only the part
        // options take it, in the place of its entry.
        command_run r("1000 7 0.5\n");
        captured_output out;
        const tolerance_read_status s = read_pair_tolerance(r.io, t, form);
        const bool refused = out.text().find(" error - exceeded maximum number of bptol commands") != std::string::npos;
        EXPECT_EQ(refused, form.full_table_refused_first);
        EXPECT_EQ(s, refused ? tolerance_read_status::refused : tolerance_read_status::read);
        EXPECT_EQ(t.tolerance[6], refused ? 0.0f : 0.5f);
        EXPECT_EQ(t.first_part[6], refused ? 7 : 1000);
        EXPECT_EQ(t.count, max_part_pair_tolerances);
    }
}

// A tolerance is read by its value: one that 32-bit reals hold, a
// subnormal among them, is kept whatever exponent it is written with; one
// that is not 0 but would read as 0 joins no nodes and is refused, told as
// a tolerance, and nothing is stored. A zero typed as zero, and the
// tolerances of bptol and ptol, read the same way.
TEST(MergeTolerance, ToleranceThatReadsAsZeroIsRefused) {
    struct read_case {
        const char* typed;
        tolerance_read_status status;
        float value;  // stored when read; 0.25 (the value before) when refused
    };
    const read_case cases[] = {
        {"7.52316385e-40", tolerance_read_status::read, 7.52316385e-40f},  // a subnormal
        {"100e-40", tolerance_read_status::read, 1e-38f},   // an exponent below -38, a value above it
        {"1e-38", tolerance_read_status::read, 1e-38f},
        {"-3e-45", tolerance_read_status::read, -2.8e-45f},  // the second subnormal
        {"0.001e-44", tolerance_read_status::refused, 0.25f},  // below the smallest subnormal
        {"1e-50", tolerance_read_status::refused, 0.25f},
        {"0.0e-50", tolerance_read_status::read, 0.0f},
        {"0", tolerance_read_status::read, 0.0f},
        {"-1", tolerance_read_status::read, -1.0f},
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.typed);
        command_run r(std::string(c.typed) + "\n");
        float tolerance = 0.25f;
        captured_output out;
        const tolerance_read_status status = read_tolerance(r.io, " tolerance:", tolerance);
        const std::string text = out.text();
        const std::string refusal =
            " error - tolerance " + std::string(c.typed) + " must be 0 or round to 1.4E-45 or more in magnitude";
        EXPECT_EQ(text.find(refusal) != std::string::npos, c.status == tolerance_read_status::refused) << text;
        EXPECT_EQ(status, c.status == tolerance_read_status::refused ? tolerance_read_status::abandoned : c.status)
            << text;
        EXPECT_EQ(tolerance, c.value);
    }
    // bptol and ptol read their tolerance the same way.
    command_run pair("1 2 5e-46\n");
    part_pair_tolerances t;
    captured_output out;
    EXPECT_NE(read_pair_tolerance(pair.io, t, control_pair_tolerance), tolerance_read_status::read);
    EXPECT_EQ(t.count, 0);
    command_run part("1 1e-50\n");
    work_space ws;
    ASSERT_TRUE(ws.allocate(10'000));
    ASSERT_TRUE(ws.resize_ws_array(ws_slot::part_ranges, 31));
    ASSERT_TRUE(ws.resize_ws_array(ws_slot::part_values, 25));
    EXPECT_NE(read_part_tolerance(part.io, ws, 1, merge_part_tolerance), tolerance_read_status::read);
    EXPECT_NE(out.text().find(" error - tolerance 1e-50 must be 0 or round to"), std::string::npos) << out.text();
    EXPECT_NE(out.text().find(" error - tolerance 5e-46 must be 0 or round to"), std::string::npos)
        << out.text();
}

}  // namespace
}  // namespace hf::run
