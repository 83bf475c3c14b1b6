// Material, thickness and orientation commands: the selections each command
// accepts, the fields of its records, the run's highest material, the load
// curve warning, the material pairs of mtv and the axes of or.
#include "part/region_commands/material_commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "region_command_fixture.h"
#include "part/elements/element_orientation.h"
#include "part/elements/region_properties.h"
#include "part/index_space/part_history.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

// Runs the property and orientation commands on a small part with ten indices in each direction
// and checks the records they leave. Text queued in typed reaches a command through the console
// hook; the command works on the members bundled by context(), and records() then walks the chosen
// region list to copy out what was stored. Lists, options and the run context are shared by all
// commands of one test, so tests that loop over independent cases start each one with emptied
// lists. Once the queue is empty the hook answers "end", so a command that asks for more input
// still gets a word.
class MaterialCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The work space comes first, because the part history array sized below lives in it.
        ASSERT_TRUE(rc->ws.allocate(200'000));
        rewind_region_list(lists, 0);
        ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::part_history, 1));
        space.reduced_index_counts = {10, 10, 10};
        for (std::size_t d = 0; d < 3; ++d) {
            // Index values count from 1 but are held from position 0. Every index maps to itself,
            // so the numbers typed in the tests are also the bounds expected in the records.
            for (int32_t m = 1; m <= 10; ++m) space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)] = m;
        }
        // The hook looks at typed when it is called, so a test can refill the queue between
        // commands without setting the hook again.
        rc->io.hooks.next_console_line = [this](run::command_io&, std::string_view, std::string& line) {
            line = typed.empty() ? std::string("end") : typed.front();
            if (!typed.empty()) typed.pop_front();
            return 0;
        };
    }
    // Empties the lists and cuts the history back to its starting length. It leaves options,
    // services, typed, the highest material and the material pair table as they are, so a test
    // that depends on one of those has to set it itself.
    void reset_part() {
        lists = {};
        rewind_region_list(lists, 0);
        ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::part_history, 1));
    }
    // Results come back through this context into the members: the tests read
    // options.mtv_defined_flag and rc->counts after a command has run. It is tied to the current
    // run context, so it has to be built again once rc is replaced.
    material_command_context context() {
        return {.rc = *rc,
                .lists = {rc->ws, lists, space},
                .options = options,
                .orientation_point = orientation_point,
                .services = services};
    }
    // Copies the first nf fields of each record in list n. The copy is needed because next_region
    // delivers each record in space.current_region, which the next call overwrites.
    std::vector<std::vector<int32_t>> records(region_list n, int nf) {
        std::vector<std::vector<int32_t>> out;
        region_list_context ctx{rc->ws, lists, space};
        rewind_region_list(lists, n);
        for (;;) {
            // Set to 1 before each call, so the loop also ends if a call returns without touching
            // the flag.
            int32_t end_flag = 1;
            EXPECT_EQ(next_region(ctx, n, end_flag), region_list_status::ok);
            if (end_flag == 1) break;
            out.emplace_back(space.current_region.begin(), space.current_region.begin() + nf);
        }
        return out;
    }
    int32_t run_seqmt(std::string_view keyword, int32_t variant, int32_t& changed) {
        material_command_context ctx = context();
        return seqmt(ctx, keyword, variant, changed);
    }

    // Held by pointer so that a test can swap in a fresh run context with a full work space.
    std::unique_ptr<run::run_context> rc = std::make_unique<run::run_context>();
    region_list_store lists;
    part_index_space space;
    part_option_words options;
    std::array<float, 4> orientation_point{};
    material_command_services services;
    std::deque<std::string> typed;
};

TEST_F(MaterialCommands, SelectionsEachCommandAccepts) {
    struct selection_case {
        const char* keyword;
        const char* typed;
        int32_t status;
        const char* message;  // "" when stored
    };
    // The shape of the region decides most cases. An edge such as 1 1 1 to 1 1 4 is refused by mt,
    // vhg and tn; the block 1 1 1 to 2 2 2 suits mt and tn but not th, which takes the face with k
    // = 1. The remaining refusals have a good region and a bad number after it.
    const selection_case cases[] = {
        {"mt", "1 1 1 1 1 4 3", 1, " error - illegal selection for the materials command"},  // an edge
        {"mt", "1 1 1 2 2 2 3", 0, ""},
        {"mt", "1 1 1 2 2 1 3", 0, ""},
        {"mt", "1 1 1 2 2 2 -1", 1, " error - illegal material number"},
        {"th", "1 1 1 2 2 2 0.5", 1, " error - illegal selection for shell thickness"},
        {"th", "1 1 1 2 2 1 0.5", 0, ""},
        {"vhg", "1 1 1 1 1 4 0 1.0", 1, " error - illegal selection for volume heat generator"},
        {"vhg", "1 1 1 2 2 2 -2 1.0", 1, " error - load curve number must be non-negative"},
        {"tn", "1 1 1 2 2 2 4", 0, ""},
        {"tn", "1 1 1 1 1 4 4", 1, " error - illegal selection for the element property command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.typed);
        reset_part();
        typed = {c.typed};
        captured_output out;
        // Starts at a value no call should leave, so the check for 0 shows that seqmt writes the
        // flag on refusals too.
        int32_t changed = 9;
        EXPECT_EQ(run_seqmt(c.keyword, 0, changed), c.status);
        EXPECT_EQ(changed, 0);
        const std::string text = out.text();
        EXPECT_EQ(records(region_list::properties, property_record_fields).size(), c.status == 0 ? 1u : 0u);
        if (*c.message != '\0') {
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    }
}

TEST_F(MaterialCommands, RecordFieldsOfEachKind) {
    // Each command takes one line, so the order here must match the order of the calls below: mt,
    // th, tn, vhg.
    typed = {"1 2 3 4 5 6 12", "1 1 1 3 3 1 0.25", "1 1 1 2 2 2 4", "1 1 1 2 2 2 0 2.5"};
    int32_t changed = 0;
    // Set below the typed material 12, so the later check sees the maximum being raised.
    rc->counts.highest_material = 3;
    ASSERT_EQ(run_seqmt("mt", 0, changed), 0);
    ASSERT_EQ(run_seqmt("th", 0, changed), 0);
    ASSERT_EQ(run_seqmt("tn", 0, changed), 0);
    captured_output out;
    ASSERT_EQ(run_seqmt("vhg", 0, changed), 0);
    EXPECT_EQ(out.text(), "");  // load curve 0 needs no definition
    EXPECT_EQ(rc->counts.highest_material, 12);
    const auto r = records(region_list::properties, property_record_fields);
    ASSERT_EQ(r.size(), 4u);
    // Fields 0 to 5 are the bounds and field 6 is the kind of property: 1 for mt, 2 for th, 3 for
    // tn and 4 for vhg. The value sits in a field that depends on the kind: the material or load
    // curve in 7, the number of tn in 8, and a float in 9 as its bit pattern.
    EXPECT_EQ(std::vector<int32_t>(r[0].begin(), r[0].begin() + 8), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 1, 12}));
    EXPECT_EQ(r[1][6], 2);
    EXPECT_EQ(std::bit_cast<float>(r[1][9]), 0.25f);
    EXPECT_EQ(r[2][6], 3);
    EXPECT_EQ(r[2][8], 4);
    EXPECT_EQ(r[3][6], 4);
    EXPECT_EQ(r[3][7], 0);
    EXPECT_EQ(std::bit_cast<float>(r[3][9]), 2.5f);

    // The element pass reads them back.
    element_properties p{.material = 1, .third = 1, .thickness = 0.0f};
    // The place asked for has k = 3. The mt region spans k from 3 to 6 and supplies 12, while the
    // th region ends at k = 1 and the tn region at k = 2, so third and thickness must keep the
    // values set beforehand.
    lookup_region_properties({rc->ws, lists, space}, {2, 2, 3, 2, 2, 3}, p);
    EXPECT_EQ(p.material, 12);
    EXPECT_EQ(p.third, 1);
    EXPECT_EQ(p.thickness, 0.0f);
}

TEST_F(MaterialCommands, MaterialTwoUnderAutodynMarksTheListsChanged) {
    for (const int32_t format : {1, 2}) {
        SCOPED_TRACE(format);
        rc->state.set_state_word(run::state_word::output_format, format);
        typed = {"1 1 1 2 2 2 2", "1 1 1 2 2 2 3"};
        int32_t changed = 0;
        ASSERT_EQ(run_seqmt("mt", 0, changed), 0);
        EXPECT_EQ(changed, format == 2 ? 1 : 0);
        // After format 2 the flag still holds 1 from the first call, so 0 here shows that each
        // call sets it afresh. Material 3 does not raise it in either format.
        ASSERT_EQ(run_seqmt("mt", 0, changed), 0);
        EXPECT_EQ(changed, 0);
    }
}

TEST_F(MaterialCommands, UndefinedLoadCurveIsWarnedAndStillStored) {
    // Five curves exist and number 2 is empty. Curve 7 is therefore out of range and curve 2 is in
    // range without data, and both give the warning, while curve 3 passes quietly.
    services.load_curve_count = [] { return 5; };
    services.load_curve_is_empty = [](int32_t n) { return n == 2; };
    struct curve_case {
        const char* typed;
        bool warned;
    };
    const curve_case cases[] = {{"1 1 1 2 2 2 7 1.5", true}, {"1 1 1 2 2 2 2 1.5", true}, {"1 1 1 2 2 2 3 1.5", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        reset_part();
        typed = {c.typed};
        captured_output out;
        int32_t changed = 0;
        EXPECT_EQ(run_seqmt("vhg", 0, changed), 0);
        const std::string text = out.text();
        EXPECT_EQ(text.find(" warning - load curve ") != std::string::npos, c.warned) << text;
        EXPECT_EQ(records(region_list::properties, property_record_fields).size(), 1u);
    }
    reset_part();
    typed = {"1 1 1 2 2 2 7 1.5"};
    captured_output out;
    int32_t changed = 0;
    EXPECT_EQ(run_seqmt("vhg", 0, changed), 0);
    // Compared as a whole, which fixes the padding of the number and shows that nothing else is
    // printed.
    EXPECT_EQ(out.text(), " warning - load curve        7 not defined (see LCD, FLCD)\n");
}

TEST_F(MaterialCommands, ProgressionFormStoresARecordPerRegion) {
    // Forty i-faces: ten single i indices, four j intervals, one k interval.
    typed = {"-1 -2 -3 -4 -5 -6 -7 -8 -9 -10;", "1 2 0 3 4 0 5 6 0 7 8;", "1 2;", "6"};
    int32_t changed = 0;
    // The fourth line, 6, is asked for once and becomes the material of all forty records.
    ASSERT_EQ(run_seqmt("mti", 1, changed), 0);
    const auto r = records(region_list::properties, property_record_fields);
    ASSERT_EQ(r.size(), 40u);
    for (const auto& rec : r) {
        EXPECT_EQ(rec[6], 1);
        EXPECT_EQ(rec[7], 6);
    }
    // thi refuses a progression of blocks.
    typed = {"1 2;", "1 2;", "1 2;", "0.5"};
    captured_output out;
    EXPECT_EQ(run_seqmt("thi", 1, changed), 1);
    EXPECT_NE(out.text().find(" error - illegal selection for shell thickness"), std::string::npos);
}

TEST_F(MaterialCommands, MaterialByVolumeStoresItsPairs) {
    services.volume_definition_count = [] { return 2; };
    // After the region come volume 1, mode 3 and the value 4, then the pairs 1 2 and 3 5 up to the
    // semicolon. The highest material becomes 5, taken from the second half of a pair.
    typed = {"1 1 1 3 3 3 1 3 4 1 2 3 5 ;"};
    rc->counts.highest_material = 1;
    material_command_context ctx = context();
    ASSERT_EQ(parse_mtv_command(ctx), 0);
    EXPECT_EQ(options.mtv_defined_flag, 1);
    EXPECT_EQ(rc->counts.highest_material, 5);
    auto r = records(region_list::material_volumes, material_volume_record_fields);
    ASSERT_EQ(r.size(), 1u);
    // The last two fields are the first and last pair of this record in the shared table, counted
    // from 1 in pairs and not in words.
    EXPECT_EQ(std::vector<int32_t>(r[0].begin() + 6, r[0].begin() + 11), (std::vector<int32_t>{1, 3, 4, 1, 2}));
    const auto pairs = rc->ws.array(run::ws_slot::mtv_material_pairs);
    // The table is flat, with two words for each pair.
    EXPECT_EQ(std::vector<int32_t>(pairs.begin(), pairs.begin() + 4), (std::vector<int32_t>{1, 2, 3, 5}));
    // A second command appends after them; one without pairs stores 0 and 0.
    typed = {"1 1 1 3 3 3 2 2 6 7 8 ;", "1 1 1 3 3 3 2 5 6 ;"};
    ASSERT_EQ(parse_mtv_command(ctx), 0);
    ASSERT_EQ(parse_mtv_command(ctx), 0);
    r = records(region_list::material_volumes, material_volume_record_fields);
    ASSERT_EQ(r.size(), 3u);
    // The pair 7 8 is the third in the table, so first and last are both 3.
    EXPECT_EQ(r[1][9], 3);
    EXPECT_EQ(r[1][10], 3);
    EXPECT_EQ(r[2][9], 0);
    EXPECT_EQ(r[2][10], 0);
    // Three pairs at two words each; the command without pairs adds nothing.
    EXPECT_EQ(rc->ws.get_ws_array_length(run::ws_slot::mtv_material_pairs), 6);
}

// With no word of the work space left, a command that must grow a table is
// refused.
TEST_F(MaterialCommands, FullWorkSpaceRefusesTheCommand) {
    services.volume_definition_count = [] { return 2; };
    const struct {
        const char* keyword;
        const char* typed;
        const char* message;
    } cases[] = {
        {"mt", "1 1 1 2 2 2 3", " error - part history could not be extended"},
        {"mtv", "1 1 1 3 3 3 1 3 4 1 2 3 5 ;", " error - material pair table could not be extended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        rc = std::make_unique<run::run_context>();
        testing_support::fill_work_space(rc->ws);
        // The new run context does not carry the hook from SetUp. This one owns its text and hands
        // it out once, then answers "end"; it must be mutable because the exchange empties the
        // captured string.
        rc->io.hooks.next_console_line = [line = std::string(c.typed)](run::command_io&, std::string_view,
                                                                       std::string& typed_line) mutable {
            typed_line = line.empty() ? std::string("end") : std::exchange(line, std::string());
            return 0;
        };
        // The lists outlive the replaced run context, so they are emptied before being used with
        // the new work space.
        lists = {};
        rewind_region_list(lists, 0);
        captured_output out;
        int32_t changed = 0;
        material_command_context ctx = context();
        EXPECT_EQ(std::string_view(c.keyword) == "mtv" ? parse_mtv_command(ctx) : run_seqmt(c.keyword, 0, changed), 1);
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
    }
}

TEST_F(MaterialCommands, MaterialByVolumeRefusals) {
    services.volume_definition_count = [] { return 2; };
    std::string many = "1 1 1 3 3 3 1 3 4";
    // One pair more than the limit of 100.
    for (int p = 1; p <= 101; ++p) many += " " + std::to_string(p) + " 1";
    struct refusal_case {
        std::string typed;
        const char* message;
    };
    const refusal_case cases[] = {
        {"1 1 1 3 3 3 3 3 4 ;", " error - volume number must be between 1 and        2"},
        {"1 1 1 3 3 3 1 1 4 ;", " error - illegal mode number for thr mtv command"},
        {"1 1 1 3 3 3 1 6 4 ;", " error - illegal mode number for thr mtv command"},
        {"1 1 1 3 3 3 1 3 4 1 2 x", " error - list illegal terminated"},
        {many, " error - list of material pairs exceeds 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        reset_part();
        options.mtv_defined_flag = 0;
        // A long list is typed over several lines the input line can hold.
        typed.clear();
        for (std::size_t at = 0; at < c.typed.size();) {
            // Takes up to 70 characters and steps back to a blank, so no number is split. The long
            // list is first cut at 68, before " 13 1", because position 70 falls inside 13. This
            // needs words shorter than 70 characters, or end would fall back to at and the loop
            // would not advance.
            std::size_t end = std::min(c.typed.size(), at + 70);
            while (end < c.typed.size() && c.typed[end] != ' ') --end;
            typed.push_back(c.typed.substr(at, end - at));
            at = end;
        }
        captured_output out;
        material_command_context ctx = context();
        EXPECT_EQ(parse_mtv_command(ctx), 1);
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
        // A refusal must leave no trace, even in the case ending in x, where the pair 1 2 comes
        // before the bad word.
        EXPECT_TRUE(records(region_list::material_volumes, material_volume_record_fields).empty());
        EXPECT_EQ(options.mtv_defined_flag, 0);
        EXPECT_EQ(rc->ws.get_ws_array_length(run::ws_slot::mtv_material_pairs), 0);
    }
}

TEST_F(MaterialCommands, NormalOrientationCopiesTheOrientationPoint) {
    orientation_point = {1.0f, 0.0f, 0.0f, 10.0f};
    typed = {"1 1 2 3 3 2"};
    material_command_context ctx = context();
    ASSERT_EQ(parse_n_command(ctx), 0);
    const auto r = records(region_list::normal_orientations, normal_orientation_record_fields);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(std::bit_cast<float>(r[0][6]), 1.0f);
    EXPECT_EQ(std::bit_cast<float>(r[0][9]), 10.0f);
    normal_orientation o;
    ASSERT_TRUE(find_normal_orientation({rc->ws, lists, space}, {2, 2, 2, 3, 3, 2}, o));
    // The lookup returns the last three of the four stored numbers as the point; the leading 1.0
    // is not part of it.
    EXPECT_EQ(o.point, (std::array<float, 3>{0.0f, 0.0f, 10.0f}));

    typed = {"1 1 1 3 3 3"};
    captured_output out;
    EXPECT_EQ(parse_n_command(ctx), 1);
    // A search from the end limited to position 0 matches only at the start, so this checks how
    // the output begins and allows more text after it.
    EXPECT_EQ(out.text().rfind(" error - illegal region for shell normal orientation\n"
                               "         region must be a face of the mesh with one constant index\n",
                               0),
              0u);
    EXPECT_EQ(records(region_list::normal_orientations, normal_orientation_record_fields).size(), 1u);
}

TEST_F(MaterialCommands, OrientationAxes) {
    struct axis_case {
        const char* typed;
        int32_t status;
        int32_t r, s;
        const char* message;
    };
    // Letters and numbers may be mixed: k 1 gives axes 3 and 1. Equal axes return 3, whereas an
    // unknown axis, such as x or 4, or a wrong region returns 1.
    const axis_case cases[] = {
        {"1 1 1 3 3 3 k 1", 0, 3, 1, ""},
        {"1 1 1 3 3 1 j i", 0, 2, 1, ""},
        {"1 1 1 3 3 3 i i", 3, 0, 0, " error - the two axis must be different"},
        {"1 1 1 3 3 3 x", 1, 0, 0, " error - unknown axis identifier"},
        {"1 1 1 3 3 3 2 4", 1, 0, 0, " error - unknown axis identifier"},
        {"1 1 1 1 1 3 i j", 1, 0, 0, " error - illegal selection for 3D element orientation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        reset_part();
        typed = {c.typed};
        captured_output out;
        material_command_context ctx = context();
        EXPECT_EQ(parse_or_command(ctx), c.status);
        const auto r = records(region_list::element_orientations, orientation_record_fields);
        if (c.status != 0) {
            EXPECT_TRUE(r.empty());
            EXPECT_NE(out.text().find(c.message), std::string::npos);
            // A refused case has no record, so the field checks below must be skipped.
            continue;
        }
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][6], c.r);
        EXPECT_EQ(r[0][7], c.s);
    }
}

}  // namespace
}  // namespace hf::part
