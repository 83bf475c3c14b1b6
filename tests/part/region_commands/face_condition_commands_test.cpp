// Face condition commands: the region each condition admits, the fields of
// its list-16 record, the load-curve and interface checks, the optional
// groups of si and the keyword table.
#include "part/region_commands/face_condition_commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "part/elements/face_condition_records.h"
#include "part/index_space/part_history.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/text/text_utilities.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

float real(int32_t w) { return std::bit_cast<float>(w); }

class FaceConditionCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rc->ws.allocate(200'000));
        reset_part();
        // Ten indices per direction, mapped to themselves, so the typed indices appear unchanged
        // in the records.
        space.reduced_index_counts = {10, 10, 10};
        for (std::size_t d = 0; d < 3; ++d) {
            for (int32_t m = 1; m <= 10; ++m) space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)] = m;
        }
        rc->io.hooks.next_console_line = [this](run::command_io&, std::string_view, std::string& line) {
            // When the queue is empty the console answers with a semicolon, so a command still
            // looking for options finds the end of its list.
            line = typed.empty() ? std::string(";") : typed.front();
            if (!typed.empty()) typed.pop_front();
            return 0;
        };
        // Sliding interfaces: kind words of interfaces 1..count; 3 exist, 2 defined.
        interface_kinds = {1.0f, 2.0f, 0.0f};
        services.sliding_interface_count = [this](const run::work_space&) {
            return static_cast<int32_t>(interface_kinds.size());
        };
        services.raise_sliding_interface_count = [this](run::work_space&, int32_t n) {
            // Growth stops at 50, which lets a test provoke the work space error with 51. Added
            // interfaces get kind 0 and so count as undefined.
            if (n > 50) return false;
            interface_kinds.resize(static_cast<std::size_t>(n), 0.0f);
            return true;
        };
        services.sliding_interface_kind_word = [this](const run::work_space&, int32_t n) {
            // Interface numbers start at 1 and the vector at 0; n must lie between 1 and the
            // current count.
            return interface_kinds[static_cast<std::size_t>(n - 1)];
        };
        // Plane 3 is the one plane of the syf kind, so any other number draws the warning that it
        // is not defined.
        services.plane_kind_name = [](int32_t n) { return std::string(n == 3 ? "syf     " : "ston    "); };
        // The callback can only raise the flag, so a test with several cases has to clear it
        // itself.
        services.set_brode_flag = [this] { brode = true; };
        curves.load_curve_count = [] { return 3; };
        curves.load_curve_is_empty = [](int32_t) { return false; };
    }
    // Empties the region lists and cuts the history array back to its starting length, so that the
    // next case counts its records from zero.
    void reset_part() {
        lists = {};
        rewind_region_list(lists, 0);
        ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::part_history, 1));
    }
    // The member shares its name with the namespace run. Qualified names such as
    // run::discard_rest_of_line still work inside it, because lookup of a name before :: ignores
    // functions.
    int32_t run(std::string_view keyword, std::vector<std::string> lines) {
        // Each case starts on a fresh line: what a command left unread goes.
        run::discard_rest_of_line(rc->io);
        typed.assign(lines.begin(), lines.end());
        int32_t flag = 0;
        // Besides recognising the keyword, this call sets flag, which seqfl needs: 0 for the plain
        // form, 1 for the progression form ending in i.
        EXPECT_TRUE(is_face_condition_keyword(keyword, flag)) << keyword;
        face_condition_context ctx{*rc, {rc->ws, lists, space}, orientation_point, curves, services};
        return seqfl(ctx, keyword, flag);
    }
    std::vector<std::vector<int32_t>> records() {
        std::vector<std::vector<int32_t>> out;
        region_list_context ctx{rc->ws, lists, space};
        rewind_region_list(lists, region_list::face_conditions);
        for (;;) {
            // Preset to 1 so that the loop also ends if next_region fails without writing the
            // flag.
            int32_t end_flag = 1;
            EXPECT_EQ(next_region(ctx, region_list::face_conditions, end_flag), region_list_status::ok);
            if (end_flag == 1) break;
            out.emplace_back(space.current_region.begin(), space.current_region.begin() + face_condition_record_fields);
        }
        return out;
    }

    std::unique_ptr<run::run_context> rc = std::make_unique<run::run_context>();
    region_list_store lists;
    part_index_space space;
    std::array<float, 4> orientation_point{};
    material_command_services curves;
    face_condition_services services;
    std::vector<float> interface_kinds;
    bool brode = false;
    std::deque<std::string> typed;
};

TEST_F(FaceConditionCommands, RegionKindsEachConditionAdmits) {
    struct kind_case {
        const char* keyword;
        const char* typed;
        const char* message;  // "" when stored
    };
    // How many directions a region spans decides its kind: 1 1 1 1 1 4 spans k alone and is an
    // edge, 1 1 1 2 2 1 spans i and j and is a face, 1 1 1 2 2 2 is a block. The same edge is
    // refused by pr but accepted by si and bv. In the bv and ol messages the keyword is padded to
    // eight characters.
    const kind_case cases[] = {
        {"pr", "1 1 1 1 1 4 1 1.0", " error - illegal selection for pressure loads"},  // an edge
        {"pr", "1 1 1 2 2 2 1 1.0", " error - illegal selection for pressure loads"},  // a block
        {"pr", "1 1 1 2 2 1 1 1.0", ""},
        {"cvt", "1 1 1 2 2 2 1.0 2.0", " error - illegal selection for convection"},
        {"nr", "1 1 1 1 1 1", " error - illegal selection for non-reflecting boundary"},
        {"syf", "2 2 2 2 2 2 3 5.0", ""},  // a point is no block
        {"syf", "1 1 1 2 2 2 3 5.0", " error - illegal selection for symmetry plane with failure"},
        {"si", "1 1 1 2 2 2 1 m", " error - illegal selection for sliding interfaces"},
        {"si", "1 1 1 1 1 4 1 m", ""},
        {"bv", "3 3 3 3 3 3 1 2 3", " error - illegal region/progression for the bv       command"},
        {"bv", "1 1 1 1 1 4 1 2 3", ""},
        {"ol", "1 1 1 2 2 2", " error - illegal region/progression for the ol       command"},
        {"il", "1 1 1 2 1 2", ""},
        // The face conditions refuse a block.
        {"fl", "1 1 1 2 2 2 1 1.0", " error - illegal selection for flux"},
        {"rb", "1 1 1 2 2 2 1 0.5 2 0.75", " error - illegal selection for radiation boundary"},
        {"re", "1 1 1 2 2 2 0 300 yes", " error - illegal selection for radiation enclosure"},
        {"efl", "1 1 1 2 2 2 4.5", " error - illegal selection for electric flux"},
        {"iss", "1 1 1 2 2 2", " error - illegal selection for interface save segments"},
        // Values a record cannot take.
        {"re", "1 1 1 2 2 1 0 300 maybe", " error - answer yes or no to perform obstructing"},
        {"syf", "2 2 2 2 2 2 0 5.0", " error - symmetry plane number must be positive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.typed);
        // Each case starts with empty lists, so the expected count is simply 1 or 0.
        reset_part();
        captured_output out;
        const int32_t status = run(c.keyword, {c.typed});
        const std::string text = out.text();
        const bool stored = *c.message == '\0';
        EXPECT_EQ(status, stored ? 0 : 1);
        EXPECT_EQ(records().size(), stored ? 1u : 0u);
        if (!stored) {
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    }
}

TEST_F(FaceConditionCommands, RecordFieldsOfEachKind) {
    // Set before the commands run, because fl and cvt copy it into their records. The first value
    // is also a word of the record, not just the three coordinates.
    orientation_point = {1.0f, 5.0f, 6.0f, 7.0f};
    ASSERT_EQ(run("fl", {"1 1 1 2 2 1 2 1.5"}), 0);
    ASSERT_EQ(run("cv", {"1 1 1 2 2 1 1 0.5 2 0.25 1.25"}), 0);
    ASSERT_EQ(run("rb", {"1 1 1 2 2 1 1 0.5 2 0.75"}), 0);
    ASSERT_EQ(run("efl", {"1 1 1 2 2 1 4.5"}), 0);
    ASSERT_EQ(run("bv", {"1 1 1 2 2 1 1 2 3"}), 0);
    ASSERT_EQ(run("cvt", {"1 1 1 2 2 1 10 300"}), 0);
    const auto r = records();
    ASSERT_EQ(r.size(), 6u);
    for (const auto& rec : r) {
        EXPECT_EQ(std::vector<int32_t>(rec.begin(), rec.begin() + 6), (std::vector<int32_t>{1, 1, 1, 2, 2, 1}));
        // Words 17 and 18 hold the friction pair of si and stay 0 for these six conditions.
        EXPECT_EQ(rec[17], 0);
        EXPECT_EQ(rec[18], 0);
    }
    // fl: curve, scale, code, orientation also in field 12, the point.
    EXPECT_EQ(r[0][6], 2);
    EXPECT_EQ(real(r[0][7]), 1.5f);
    // Word 12 carries the negative code of the condition: -3 for fl, -4 for cv, -5 for rb, and so
    // on below.
    EXPECT_EQ(r[0][12], -3);
    EXPECT_EQ(real(r[0][11]), 1.0f);
    // The four orientation values go to words 13 to 16, and the first is repeated in word 11.
    EXPECT_EQ(real(r[0][13]), 1.0f);
    EXPECT_EQ(real(r[0][16]), 7.0f);
    // cv: two curves as integers, three reals.
    EXPECT_EQ(r[1][6], 1);
    EXPECT_EQ(r[1][8], 2);
    EXPECT_EQ(real(r[1][9]), 0.25f);
    EXPECT_EQ(real(r[1][10]), 1.25f);
    EXPECT_EQ(r[1][12], -4);
    EXPECT_EQ(r[2][12], -5);
    // efl: field 7 is 0, no orientation.
    EXPECT_EQ(r[3][6], 0);
    EXPECT_EQ(real(r[3][7]), 4.5f);
    EXPECT_EQ(r[3][12], -7);
    // An orientation point is in force, so a 0 here shows that efl does not copy it.
    EXPECT_EQ(r[3][13], 0);
    // bv: the velocity in 8-10, no orientation.
    EXPECT_EQ(real(r[4][9]), 3.0f);
    EXPECT_EQ(r[4][12], -18);
    EXPECT_EQ(r[4][13], 0);
    // cvt takes no curve numbers. Its 10 is typed without a decimal point and still stored as a
    // real.
    EXPECT_EQ(real(r[5][7]), 10.0f);
    EXPECT_EQ(r[5][12], -17);
    EXPECT_EQ(real(r[5][11]), 1.0f);
}

TEST_F(FaceConditionCommands, PressureLoadCurves) {
    struct curve_case {
        const char* typed;
        int32_t status;
        const char* message;  // "" for no message
        bool brode;
    };
    // For pr a curve number of -1 is accepted and raises the brode flag. Curve 7 lies beyond the
    // three that exist, which gives a warning but keeps the record.
    const curve_case cases[] = {
        {"1 1 1 1 2 2 -1 100.0", 0, "", true},
        {"1 1 1 1 2 2 2 100.0", 0, "", false},
        {"1 1 1 1 2 2 7 100.0", 0, " warning - load curve        7 not defined (see LCD, FLCD)\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        reset_part();
        // A flag left over from the -1 case would otherwise make the following cases fail.
        brode = false;
        captured_output out;
        EXPECT_EQ(run("pr", {c.typed}), c.status);
        // The whole output is compared, so the first two cases must print nothing at all.
        EXPECT_EQ(out.text(), c.message);
        EXPECT_EQ(brode, c.brode);
        const auto r = records();
        ASSERT_EQ(r.size(), 1u);
        // This -1 is the code of pr, not the typed curve: it is the same for curves 2 and 7.
        EXPECT_EQ(r[0][12], -1);
        EXPECT_EQ(real(r[0][7]), 100.0f);
    }
    // Other conditions refuse a negative curve.
    reset_part();
    captured_output out;
    EXPECT_EQ(run("fl", {"1 1 1 1 2 2 -1 1.0"}), 1);
    EXPECT_NE(out.text().find(" error - load curve number must be non-negative"), std::string::npos);
    EXPECT_TRUE(records().empty());
}

TEST_F(FaceConditionCommands, SlaveFailureGroupAndFriction) {
    captured_output out;
    // The group after s starts with two failure values and may go on with two exponents. Here the
    // semicolon ends it early, and the exponents stay 0.
    ASSERT_EQ(run("si", {"1 1 1 1 2 2 2 s 1.0e4 2.0e4 ;"}), 0);
    ASSERT_EQ(run("si", {"1 1 1 1 2 2 2 s 1.0e4 2.0e4 3.0 4.0 fsf 0.5 0.25"}), 0);
    ASSERT_EQ(run("si", {"1 1 1 1 2 2 1 m fsf 0.1 0.2"}), 0);
    // Interfaces 1 and 2 are defined, so no warning may appear.
    EXPECT_EQ(out.text(), "");
    const auto r = records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0][12], -2);
    // Word 8 is the interface number and word 9 the side, 0 for s and 1 for m.
    EXPECT_EQ(r[0][8], 2);
    EXPECT_EQ(r[0][9], 0);
    EXPECT_EQ(real(r[0][10]), 1.0e4f);
    EXPECT_EQ(real(r[0][11]), 2.0e4f);
    EXPECT_EQ(r[0][6], 0);
    EXPECT_EQ(r[0][7], 0);
    EXPECT_EQ(r[0][17], 0);
    EXPECT_EQ(r[0][18], 0);
    // The exponents are stored in the reverse of the typed order: 3.0 comes first but goes to word
    // 7, and 4.0 goes to word 6.
    EXPECT_EQ(real(r[1][7]), 3.0f);  // normal exponent
    EXPECT_EQ(real(r[1][6]), 4.0f);  // shear exponent
    EXPECT_EQ(real(r[1][17]), 0.5f);
    EXPECT_EQ(real(r[1][18]), 0.25f);
    EXPECT_EQ(r[2][9], 1);
    // A master side has no failure values, yet fsf still fills its friction pair.
    EXPECT_EQ(r[2][10], 0);
    EXPECT_EQ(real(r[2][17]), 0.1f);
    EXPECT_EQ(real(r[2][18]), 0.2f);
}

TEST_F(FaceConditionCommands, ItemAfterSlidingInterfaceIsLeftForTheLoop) {
    // pr is no option of si, so si has to stop in front of it. If si consumed the word, the
    // pressure command on the same line would be lost.
    ASSERT_EQ(run("si", {"1 1 1 1 2 2 1 s pr 1 1 1 1 2 2 0 5.0"}), 0);
    std::string next;
    ASSERT_EQ(run::read_keyword(rc->io, " block>", next), 0);
    EXPECT_TRUE(run::keyword_is(next, "pr"));
}

TEST_F(FaceConditionCommands, SlidingInterfaceNumbers) {
    struct interface_case {
        const char* typed;
        int32_t status;
        const char* message;
        std::size_t count_after;
    };
    // Number 5 raises the count from 3 to 5 and warns because the new entries have kind 0; number
    // 3 exists and warns for the same reason without growth. Number 51 fails in the callback,
    // which leaves the count at 3.
    const interface_case cases[] = {
        {"1 1 1 1 2 2 5 m", 0, " warning - sliding interface number        5 not defined (sid)", 5},
        {"1 1 1 1 2 2 3 m", 0, " warning - sliding interface number        3 not defined (sid)", 3},
        {"1 1 1 1 2 2 0 m", 1, " error - sliding interface number must be positive", 3},
        {"1 1 1 1 2 2 51 m", 1, " error - sliding interface number too large for the work space", 3},
        {"1 1 1 1 2 2 1 x", 1, " error - illegal sliding interface type", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        reset_part();
        // An earlier case may have grown the vector to five entries, which would spoil the counts
        // expected here.
        interface_kinds = {1.0f, 2.0f, 0.0f};
        captured_output out;
        EXPECT_EQ(run("si", {c.typed}), c.status);
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
        EXPECT_EQ(interface_kinds.size(), c.count_after);
        EXPECT_EQ(records().size(), c.status == 0 ? 1u : 0u);
    }
}

TEST_F(FaceConditionCommands, SymmetryPlanesAndRadiationEnclosure) {
    {
        captured_output out;
        // Above 20 the number itself is refused, while plane 4 in the next block is in range and
        // merely undefined, so its record is stored.
        EXPECT_EQ(run("syf", {"1 1 1 1 2 2 21 5.0"}), 1);
        EXPECT_NE(out.text().find(" error - symmetry plane number must not exceed  20"), std::string::npos);
    }
    {
        captured_output out;
        EXPECT_EQ(run("syf", {"1 1 1 1 2 2 4 5.0"}), 0);
        EXPECT_EQ(out.text(), " warning - symmetry plane with failure   4 not defined (plane)\n");
    }
    // re asks for the temperature only without an emissivity curve.
    ASSERT_EQ(run("re", {"1 1 1 1 2 2 0 350.0 yes"}), 0);
    ASSERT_EQ(run("re", {"1 1 1 1 2 2 2 no"}), 0);
    {
        captured_output out;
        EXPECT_EQ(run("re", {"1 1 1 1 2 2 2 maybe"}), 1);
        EXPECT_NE(out.text().find(" error - "), std::string::npos);
    }
    const auto r = records();
    // The accepted syf and the two accepted re commands; the refused ones left no record.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0][12], -15);
    EXPECT_EQ(r[0][6], 4);
    EXPECT_EQ(real(r[1][7]), 350.0f);
    // The answer is stored inverted: yes gives 0.0 and no gives 1.0.
    EXPECT_EQ(real(r[1][8]), 0.0f);
    EXPECT_EQ(r[2][6], 2);
    EXPECT_EQ(real(r[2][7]), 0.0f);
    EXPECT_EQ(real(r[2][8]), 1.0f);
    EXPECT_EQ(r[2][12], -6);
}

TEST_F(FaceConditionCommands, ProgressionFormsStoreARecordPerRegion) {
    // Four k-faces: two i intervals, two j intervals, one k index.
    ASSERT_EQ(run("pri", {"1 2 0 3 4;", "1 2 0 5 6;", "-3;", "1 2.5"}), 0);
    auto r = records();
    ASSERT_EQ(r.size(), 4u);
    for (const auto& rec : r) {
        // Both k limits are 3, which confirms that each region is a face.
        EXPECT_EQ(rec[2], 3);
        EXPECT_EQ(rec[5], 3);
        EXPECT_EQ(real(rec[7]), 2.5f);
    }
    // A progression holding blocks is refused by a faces-only condition.
    captured_output out;
    EXPECT_EQ(run("nri", {"1 2;", "1 2;", "1 2;"}), 1);
    EXPECT_NE(out.text().find(" error - illegal selection for non-reflecting boundary"), std::string::npos);
    // Still the four records of pri, so the refused nri added none.
    EXPECT_EQ(records().size(), 4u);
}

TEST(FaceConditionKeywords, AllTwentyEightAndNoOthers) {
    // Fourteen base words, each with a plain and a progression form, make the twenty-eight.
    const char* const forms[] = {"pr", "nr", "si", "syf", "fl", "efl", "cv", "cvt", "rb", "re",
                                 "iss", "bv", "ol", "il"};
    for (const char* f : forms) {
        SCOPED_TRACE(f);
        // Starts at a value that is neither 0 nor 1, so the check below proves that the plain form
        // writes the flag.
        int32_t flag = 9;
        EXPECT_TRUE(is_face_condition_keyword(f, flag));
        EXPECT_EQ(flag, 0);
        // The i form is passed padded to eight characters and the plain form unpadded, so both
        // spellings of a keyword must be recognised.
        EXPECT_TRUE(is_face_condition_keyword(run::pad_right(std::string(f) + "i", 8), flag));
        EXPECT_EQ(flag, 1);
    }
    int32_t flag = 0;
    // These cover a shortened keyword, a doubled i, an unrelated word, trailing characters and an
    // empty string.
    for (const char* other : {"p", "prii", "mt", "sii2", ""}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(is_face_condition_keyword(other, flag));
    }
}

TEST_F(FaceConditionCommands, UnknownKeywordIsAnInternalError) {
    int exit_code = -1;
    // The hook notes the exit code and returns, so control comes back to seqfl, which then has to
    // report status 1.
    rc->io.hooks.fatal_exit = [&exit_code](int code, std::string_view) { exit_code = code; };
    face_condition_context ctx{*rc, {rc->ws, lists, space}, orientation_point, curves, services};
    captured_output out;
    // seqfl is called directly because run() expects the keyword to be in the table and mt is not.
    EXPECT_EQ(seqfl(ctx, "mt", 0), 1);
    EXPECT_EQ(out.text(), " Fatal Hexforge internal error in subroutine seqfl\n");
    // -1 is the preset value, so any other value shows that the hook was called.
    EXPECT_NE(exit_code, -1);
}

}  // namespace
}  // namespace hf::part
