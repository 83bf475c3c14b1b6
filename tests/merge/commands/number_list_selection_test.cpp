// Display selection by number lists: each service against its display words,
// its messages for bad numbers and a failed list.
#include "merge/commands/number_list_selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "merge_command_fixture.h"

namespace hf::merge {
namespace {

using run::testing_support::captured_output;
using testing_support::merge_command_run;
using testing_support::output_lines;
using testing_support::text_input;

// Feeds number lists ending in a semicolon to the display services and checks which display words
// change. Each case gives the list as the input text of a merge_command_run, defines materials,
// parts, surfaces or curves, calls a service and reads the words back. A number out of range or
// undefined is reported and passed over with the status still list_ok, while a list that cannot be
// read changes nothing. Calls consume the text in order, so a case with several lists depends on
// its sequence of calls.
TEST(NumberListSelection, MaterialListsOnlyAddAndHide) {
    struct row {
        const char* keyword;
        display_list_mode mode;
        const char* list;
        std::vector<int32_t> flags;  // materials 1..5 afterwards, all shown before
    };
    // Material 4 is already shown in the ams row, so that row checks that adding leaves the other
    // flags alone, where dms would clear them.
    const row rows[] = {
        {"dms", display_list_mode::only_listed, "2 3 ;", {0, 1, 1, 0, 0}},
        {"ams", display_list_mode::add_listed, "4 ;", {1, 1, 1, 1, 1}},
        {"rms", display_list_mode::hide_listed, "2 ;", {1, 0, 1, 1, 1}},
        {"dms", display_list_mode::only_listed, "5 : 2 ;", {0, 1, 1, 1, 1}},  // a range in either order
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.keyword) + " " + r.list);
        merge_command_run run(std::string(r.list) + "\n");
        run.set_materials(5);
        EXPECT_EQ(set_material_display_flags(run.rc(), r.mode, 5), run::list_ok);
        std::vector<int32_t> flags;
        for (int32_t m = 1; m <= 5; ++m) flags.push_back(run.material_flag(m));
        EXPECT_EQ(flags, r.flags);
    }
}

TEST(NumberListSelection, BadNumbersAreReportedAndTheOthersStillTaken) {
    merge_command_run run("7 2 -1 ;\n");
    run.set_materials(3);
    captured_output out;
    // With 3 materials, 7 and -1 are refused in list order and 2 is still taken. Flag 1 dropping
    // to 0 shows that the unlisted materials are cleared despite the errors.
    EXPECT_EQ(set_material_display_flags(run.rc(), display_list_mode::only_listed, 3), run::list_ok);
    EXPECT_EQ(output_lines(out.text()),
              (std::vector<std::string>{" error - material number        7 is out of range",
                                        " error - material number       -1 is out of range"}));
    EXPECT_EQ(run.material_flag(1), 0);
    EXPECT_EQ(run.material_flag(2), 1);
    EXPECT_FALSE(run.rc().io.run_ended);  // not an input error
}

TEST(NumberListSelection, FailedListChangesNothing) {
    // The numbers 1 and 2 are read before x spoils the list, so neither they nor the clearing of
    // part 3 may take effect until the whole list is read.
    merge_command_run run("1 2 x\n", text_input::typed);
    run.set_parts(3);
    // Declared outside the block because the capture ends with the block, before the checks run.
    int status = 0;
    {
        captured_output out;
        status = set_part_display_flags(run.rc(), display_list_mode::only_listed);
    }
    EXPECT_NE(status, run::list_ok);
    for (int32_t p = 1; p <= 3; ++p) EXPECT_EQ(run.part_flag(p), 1);
}

TEST(NumberListSelection, PartZeroStandsForTheLastPart) {
    // Two lists for two calls: the first call stops at its semicolon and leaves the 9 for the
    // second.
    merge_command_run run("0 ;\n9 ;\n");
    run.set_parts(3);
    EXPECT_EQ(set_part_display_flags(run.rc(), display_list_mode::only_listed), run::list_ok);
    EXPECT_EQ(run.part_flag(1), 0);
    EXPECT_EQ(run.part_flag(2), 0);
    EXPECT_EQ(run.part_flag(3), 1);
    captured_output out;
    EXPECT_EQ(set_part_display_flags(run.rc(), display_list_mode::add_listed), run::list_ok);
    EXPECT_EQ(out.text(), " error - part number        9 out of range\n");
}

TEST(NumberListSelection, CompositeSurfacePassesTheSelectionToItsMembers) {
    merge_command_run run("3 ;\n");
    run.set_surface_slots(6);
    for (int32_t s = 1; s <= 5; ++s) {
        run.surface_word(s, 1) = 9;
        run.surface_word(s, 2) = 2;
    }
    run.surface_word(3, 1) = 10;  // members 4 and 5, after position 1 of slot 78
    // Parameters 4 and 5 place the members in the shared array: 1 entry is passed over and 2 are
    // taken, so elements [1] and [2] name surfaces 4 and 5.
    run.set_surface_parameter(3, 4, 1.0f);
    run.set_surface_parameter(3, 5, 2.0f);
    ASSERT_TRUE(run.rc().ws.resize_ws_array(run::ws_slot::composite_surface_members, 3));
    run.rc().ws.array(run::ws_slot::composite_surface_members)[1] = 4;
    run.rc().ws.array(run::ws_slot::composite_surface_members)[2] = 5;
    run.surface_word(6, 2) = 7;  // undefined: its word is left alone
    EXPECT_EQ(set_surface_display_flags(run.rc(), 6, display_list_mode::only_listed), run::list_ok);
    std::vector<int32_t> words;
    for (int32_t s = 1; s <= 6; ++s) words.push_back(run.surface_word(s, 2));
    // Surface 3 was listed yet ends at 0 itself, since its members 4 and 5 carry the selection.
    // Surfaces 1 and 2 are cleared as unlisted.
    EXPECT_EQ(words, (std::vector<int32_t>{0, 0, 0, 2, 2, 7}));
}

TEST(NumberListSelection, SurfaceMessagesForRangeAndUndefined) {
    merge_command_run run("0 2 1 ;\n");
    run.set_surface_slots(2);
    run.surface_word(1, 1) = 5;
    captured_output out;
    // Unlike in a part list, 0 is out of range here. Number 2 lies within the two slots but has no
    // type word set, so it gets a warning instead of an error.
    EXPECT_EQ(set_surface_display_flags(run.rc(), 2, display_list_mode::hide_listed), run::list_ok);
    EXPECT_EQ(output_lines(out.text()),
              (std::vector<std::string>{" error - surface number        0 is out of range",
                                        " warning - surface numbered        2 is not defined"}));
    EXPECT_EQ(run.surface_word(1, 2), 0);
}

TEST(NumberListSelection, UndefinedCurveIsReportedAndTheOthersShown) {
    merge_command_run run("1 2 3 ;\n");
    run.set_curve_slots(3);
    run.curve_word(1, 3) = 4;
    run.curve_word(3, 3) = 4;
    captured_output out;
    EXPECT_EQ(set_3d_curve_display_flags(run.rc(), 3, display_list_mode::add_listed), run::list_ok);
    EXPECT_EQ(out.text(), " warning - 3D curve number        2 is not defined\n");
    // Word 5 is the display word of a curve and 1 means shown; surfaces use word 2 and the value
    // 2.
    EXPECT_EQ(run.curve_word(1, 5), 1);
    EXPECT_EQ(run.curve_word(2, 5), 0);
    EXPECT_EQ(run.curve_word(3, 5), 1);
}

TEST(NumberListSelection, IgesLevelsShowOnlyTheirSurfacesAndCurves) {
    merge_command_run run("4 -1 ;\n");
    run.set_surface_slots(3);
    run.set_curve_slots(2);
    const int32_t levels[] = {4, 5, 4};
    for (int32_t s = 1; s <= 3; ++s) {
        run.surface_word(s, 1) = 18;
        run.surface_word(s, 2) = 2;
        run.surface_word(s, 5) = levels[s - 1];
    }
    run.surface_word(3, 1) = 0;  // undefined: not shown even on its level
    // Curves keep their level in word 1 and their display word in word 5, whereas word 5 of a
    // surface is its level. Curve 1 starts shown on level 5 and must be hidden; curve 2 on level 4
    // must appear.
    run.curve_word(1, 1) = 5;
    run.curve_word(1, 5) = 1;
    run.curve_word(2, 1) = 4;
    EXPECT_EQ(show_iges_levels(run.rc(), 3, 2), run::list_ok);
    EXPECT_EQ(run.surface_word(1, 2), 2);
    EXPECT_EQ(run.surface_word(2, 2), 0);
    EXPECT_EQ(run.surface_word(3, 2), 2);  // undefined surfaces keep their word
    EXPECT_EQ(run.curve_word(1, 5), 0);
    EXPECT_EQ(run.curve_word(2, 5), 1);
}

TEST(NumberListSelection, IgesGroupsMarkTheirMembers) {
    merge_command_run run("1 2 3 ;\n");
    merge_information_services services;
    services.iges_group_count = [] { return 2; };
    // Returns the member count and hands back the entity by reference: group 1 gives 2 members
    // from entity 101, group 2 gives none and so draws the warning.
    services.find_iges_group = [](int32_t g, int32_t& entity) {
        entity = 100 + g;
        return g == 1 ? 2 : 0;
    };
    services.get_iges_group_members = [](int32_t count, int32_t entity, std::span<int32_t> kinds,
                                         std::span<int32_t> entities) {
        for (int32_t k = 0; k < count; ++k) {
            kinds[static_cast<std::size_t>(k)] = k + 1;
            entities[static_cast<std::size_t>(k)] = entity + k;
        }
    };
    std::vector<int32_t> marked;
    services.mark_iges_group_items = [&marked](std::span<const int32_t> kinds, std::span<const int32_t> entities,
                                               int32_t surface_value, int32_t curve_value) {
        marked.assign(entities.begin(), entities.end());
        // The number of kinds and the two display values go behind the entities, so one comparison
        // covers the whole call.
        marked.push_back(static_cast<int32_t>(kinds.size()));
        marked.push_back(surface_value);
        marked.push_back(curve_value);
    };
    captured_output out;
    EXPECT_EQ(show_iges_groups(run.rc(), services, 0, 0), run::list_ok);
    EXPECT_EQ(output_lines(out.text()),
              (std::vector<std::string>{" warning - IGES group      2 contains no entities",
                                        " warning - IGES group      3 does not exist"}));
    EXPECT_EQ(marked, (std::vector<int32_t>{101, 102, 2, 2, 1}));
}

TEST(NumberListSelection, ExplodeListsMoveByOneOffsetMoreEachList) {
    // The first line is the offset, then list n moves its materials by n times that offset:
    // material 1 by 1, materials 2 and 3 by 2. The list with 9 only warns, and the empty list ends
    // the command.
    merge_command_run run("1 0 0\n1 ;\n2 3 ;\n9 ;\n;\n");
    run.set_materials(3);
    captured_output out;
    explode_materials(run.rc(), 3);
    EXPECT_EQ(out.text(), " warning -        9 is an illegal material number\n");
    EXPECT_EQ(run.material_property(1, 172), 1.0f);
    EXPECT_EQ(run.material_property(2, 172), 2.0f);
    EXPECT_EQ(run.material_property(3, 172), 2.0f);
    EXPECT_EQ(run.material_property(3, 173), 0.0f);
}

TEST(NumberListSelection, PartExplodeAddsToEarlierOffsets) {
    // Each call reads its own offset, one list and the empty list that ends it. The second offset
    // has y = 0, so word 21 keeps the 1 of the first call while word 22 gains 2; a call that
    // overwrote instead of adding would reset word 21.
    merge_command_run run("0 1 0\n2 ;\n;\n0 0 2\n2 ;\n;\n");
    run.set_parts(2);
    explode_parts(run.rc(), 2);
    explode_parts(run.rc(), 2);
    EXPECT_EQ(run.part_real(2, 21), 1.0f);
    EXPECT_EQ(run.part_real(2, 22), 2.0f);
    EXPECT_EQ(run.part_real(1, 21), 0.0f);
}

}  // namespace
}  // namespace hf::merge
