// The smoothing passes of a plate or disk part: tf fills a face and marks it,
// relax and tme smooth it with the copy-back rules of their sweeps, the
// warnings carry four bounds, deleted cells stay frozen, and a disk keeps
// its angles continuous across theta = 0.
#include "part/smoothing/plate_smoothing_passes.h"

#include <gtest/gtest.h>

#include "../../run/input/command_text_fixture.h"
#include "../spacing/spaced_part_fixture.h"
#include "part/smoothing/elliptic_plate_kernels.h"
#include "part/smoothing/smoothing_passes.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;
using testing_support::real_bits;

// Runs the three plate passes on a tiny plate whose right answer is known. A test builds the
// plate, usually pushes its interior off the grid, adds records in reduced indices and calls run,
// which prepares the copy arrays and the context and starts one pass. The outcome is read from the
// coordinates, the status codes and the captured warnings. make_plate has to come first, since it
// sets the code of every node and a code given earlier would be lost.
class PlateSmoothing : public testing_support::spaced_part_test {
protected:
    // A plate of 5 x 5 nodes (reduced 1 3 5 both ways) at (i - 1, j - 1),
    // every node placed.
    void make_plate(std::vector<float> xs = {0, 1, 2, 3, 4}, std::vector<float> ys = {0, 1, 2, 3, 4}) {
        // Reduced indices 1, 2, 3 stand for nodes 1, 3, 5. The block {2, 2, 1, 3, 3, 1} used below
        // therefore covers nodes 3 to 5 both ways, and nodes 2 and 4 lie between reduced lines.
        make_part({1, 3, 5}, {1, 3, 5}, {-1}, xs, ys, {0});
        for (int32_t& c : nodes().status) c = node_status::given_corner;
    }
    void delete_cell(const region_bound_block& reduced) {
        add_record(list_number(region_list::deleted_regions), reduced, {}, 6);
        // The marking step carries the new record into the attribute table, which the
        // attribute_reader built in run looks at, so it has to follow the record.
        mark_partition_attributes(ctx(), table, 0);
    }
    void add_relaxation(relaxation_kind kind, const region_bound_block& reduced, int32_t iterations = 0,
                        float tolerance = 0.0F, float weight = 1.0F) {
        // Tolerance and weight travel as float bit patterns in integer words behind the kind and
        // the sweep count; the order of the four words is part of the record's layout.
        add_record(list_number(region_list::relaxation), reduced,
                   {static_cast<int32_t>(kind), iterations, real_bits(tolerance), real_bits(weight)}, 11);
    }
    // Moves the interior nodes off the grid.
    void disturb() {
        for (int32_t j = 2; j <= 4; ++j)
            for (int32_t i = 2; i <= 4; ++i) {
                // Rows j = 2, 3, 4 shift in x by -0.1, 0.2 and 0.5, while y drops by 0.25
                // everywhere inside. The plate is bent and not just moved, and off_grid gives 0.5
                // afterwards. The edge nodes stay where they are, as the boundary that the passes
                // work from.
                set_x(i, j, 1, x(i, j, 1) + 0.3F * static_cast<float>(j - 3) + 0.2F);
                nodes().y.set(at(i, j, 1), y(i, j, 1) - 0.25F);
            }
    }

    enum class pass { tf, relax, tme };
    void run(pass which, int32_t cycle = 1, part_coordinate_kind kind = part_coordinate_kind::cartesian) {
        const std::size_t n = static_cast<std::size_t>(ni) * nj;
        // Sized and cleared on each run, so that no position from an earlier pass or from a part
        // of another size is carried over.
        copy_x.assign(n, 0);
        copy_y.assign(n, 0);
        copy_z.assign(n, 0);
        // Made at each run, after the test has finished its changes to the space and the table.
        const attribute_reader attributes(ws, space, table);
        smoothing_settings settings;
        settings.frame = {kind, 0.017453292F};
        const plate_pass_context c{ctx(), io, attributes, nodes(),
                                   {real_words(copy_x), real_words(copy_y), real_words(copy_z)}, settings, 1.0F};
        if (which == pass::tf) {
            const std::size_t reduced = static_cast<std::size_t>(space.reduced_index_counts[0]) *
                                        static_cast<std::size_t>(space.reduced_index_counts[1]);
            // One buffer holds the i ratios in its first half and the j ratios in its second: 3 x
            // 3 reduced nodes give 9 + 9 values. It is a member because the spans below only point
            // into it. All ratios are 0 here.
            ratio_values.assign(2 * reduced, 0.0F);
            const std::span<const float> all(ratio_values);
            const edge_ratio_arrays ratios{.i = all.subspan(0, reduced), .j = all.subspan(reduced, reduced), .k = {},
                                           .nri = space.reduced_index_counts[0],
                                           .nrj = space.reduced_index_counts[1], .nrk = 1};
            tf_interpolate_regions_2d(c, ratios, 2, cycle);
        } else if (which == pass::relax) {
            relax_regions_2d(c, 2, cycle);
        } else {
            elliptic_relax_regions_2d(c, 2, cycle);
        }
    }
    // The largest distance of a node of the plate from (i - 1, j - 1).
    float off_grid() {
        // Takes the larger of the x and y differences, not the length of the offset. The result
        // has a meaning only for a plate built with the default spacing.
        float worst = 0.0F;
        for (int32_t j = 1; j <= nj; ++j)
            for (int32_t i = 1; i <= ni; ++i)
                worst = std::max({worst, std::fabs(x(i, j, 1) - static_cast<float>(i - 1)),
                                  std::fabs(y(i, j, 1) - static_cast<float>(j - 1))});
        return worst;
    }

    std::vector<int32_t> copy_x, copy_y, copy_z;
    std::vector<float> ratio_values;
};

TEST_F(PlateSmoothing, TfFillsTheFaceFromItsEdgesAndMarksTheInterior) {
    make_plate();
    disturb();
    // Code 0 makes the interior unplaced, so tf has nothing but the edges to work from.
    for (int32_t j = 2; j <= 4; ++j)
        for (int32_t i = 2; i <= 4; ++i) status(i, j, 1) = 0;
    add_relaxation(relaxation_kind::tf_face, {1, 1, 1, 3, 3, 1});
    captured_output out;
    run(pass::tf);
    EXPECT_EQ(out.text(), "");
    EXPECT_LT(off_grid(), 1e-6F);
    // The mark reaches the reduced node (3, 3) as well as (2, 4), which lies between reduced
    // lines; the edge node (1, 3) keeps its own code.
    EXPECT_EQ(status(3, 3, 1), node_status::face_corner_projected);
    EXPECT_EQ(status(2, 4, 1), node_status::face_corner_projected);
    EXPECT_EQ(status(1, 3, 1), node_status::given_corner);
}

TEST_F(PlateSmoothing, RegionsThePassesLeaveAlone) {
    struct leave_case {
        const char* name;
        pass which;
        relaxation_kind kind;
        region_bound_block reduced;
        int fault;  // 0 none, 1 a dead edge node, 2 a deleted cell, 3 a fixed node inside
        // The warnings print node indices, not the reduced ones of the record: reduced 1 to 3
        // shows as 1 to 5. An empty text means that the region is passed over silently.
        const char* text;
    };
    const leave_case cases[] = {
        {"tf, dead edge node", pass::tf, relaxation_kind::tf_face, {1, 1, 1, 3, 3, 1}, 1,
         " warning - tf unassigned boundary nodes in    1    1    5    5\n"},
        {"tf, deleted cell", pass::tf, relaxation_kind::tf_face, {1, 1, 1, 3, 3, 1}, 2,
         " warning - cannot tf deleted region    1    1    5    5\n"},
        {"tf, fixed node inside", pass::tf, relaxation_kind::tf_face, {1, 1, 1, 3, 3, 1}, 3, ""},
        {"tf, a line", pass::tf, relaxation_kind::tf_face, {1, 1, 1, 3, 1, 1}, 0, ""},
        {"relax, dead edge node", pass::relax, relaxation_kind::relax, {1, 1, 1, 3, 3, 1}, 1,
         " warning - relax with unassigned boundary    1    1    5    5\n"},
        {"relax, a line", pass::relax, relaxation_kind::relax, {1, 1, 1, 1, 3, 1}, 0, ""},
        {"tme, dead edge node", pass::tme, relaxation_kind::elliptic, {1, 1, 1, 3, 3, 1}, 1,
         " warning - elliptic with unassigned boundary    1    1    5    5\n"},
        {"tme, deleted cell", pass::tme, relaxation_kind::elliptic, {1, 1, 1, 3, 3, 1}, 2,
         " warning - elliptic relaxation on deleted regions\n"},
        {"tme record in the relax pass", pass::relax, relaxation_kind::elliptic, {1, 1, 1, 3, 3, 1}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_plate();
        disturb();
        // Node (1, 2) lies on the edge i = 1 between two reduced nodes, so a check of the reduced
        // nodes alone would not find it. The faults are set after make_plate, which would
        // overwrite the codes.
        if (c.fault == 1) status(1, 2, 1) = -15;
        if (c.fault == 2) delete_cell({2, 2, 1, 3, 3, 1});
        if (c.fault == 3) status(3, 3, 1) = node_status::fixed;
        const float before = off_grid();
        const float x33 = x(3, 3, 1);
        // With 50 sweeps and tolerance 0, a pass that did run would move the disturbed nodes
        // clearly.
        add_relaxation(c.kind, c.reduced, 50);
        captured_output out;
        run(c.which);
        EXPECT_EQ(out.text(), c.text);
        // Compared exactly, because a region left alone keeps its floats bit for bit. The largest
        // deviation could stay the same while other nodes move, so (3, 3) is checked on its own as
        // well.
        EXPECT_EQ(off_grid(), before);
        EXPECT_EQ(x(3, 3, 1), x33);
        // A pass that had worked on the region would have left one of these two codes at (2, 2).
        EXPECT_NE(status(2, 2, 1), node_status::relaxed);
        EXPECT_NE(status(2, 2, 1), node_status::face_corner_projected);
    }
}

// The sweeps of relax and tme: all N sweeps leave the last one's positions;
// a stop by the tolerance puts back the positions from before the last sweep.
TEST_F(PlateSmoothing, SweepsConvergeOrKeepThePositionsTheToleranceStops) {
    struct sweep_case {
        const char* name;
        pass which;
        int32_t iterations;
        // 1000 is far more than any move on a plate 4 units wide, so the first sweep already meets
        // it. The positions from before that sweep are the disturbed ones, which is why nothing
        // has moved even when two sweeps are allowed.
        float tolerance;
        bool moved, converged;
    };
    const sweep_case cases[] = {
        {"relax, many sweeps", pass::relax, 300, 0.0F, true, true},
        {"relax, one sweep", pass::relax, 1, 0.0F, true, false},
        {"relax, one sweep within the tolerance", pass::relax, 1, 1000.0F, false, false},
        {"relax, two sweeps within the tolerance", pass::relax, 2, 1000.0F, false, false},
        {"tme, many sweeps", pass::tme, 300, 0.0F, true, true},
        {"tme, one sweep", pass::tme, 1, 0.0F, true, false},
        {"tme, two sweeps within the tolerance", pass::tme, 2, 1000.0F, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_plate();
        disturb();
        const float before = off_grid();
        const float x22 = x(2, 2, 1);
        add_relaxation(c.which == pass::relax ? relaxation_kind::relax : relaxation_kind::elliptic,
                       {1, 1, 1, 3, 3, 1}, c.iterations, c.tolerance);
        run(c.which);
        EXPECT_EQ(x(2, 2, 1) != x22, c.moved);
        // Many sweeps bring the plate back to its grid within 1e-4. The other cases must still be
        // more than 0.01 off, but no worse than the 0.5 they started from.
        if (c.converged) {
            EXPECT_LT(off_grid(), 1e-4F);
        } else {
            EXPECT_GT(off_grid(), 1e-2F);
            EXPECT_LE(off_grid(), before);
        }
        // The interior is marked even when the tolerance stopped the sweeps and the old positions
        // were put back; the corner is outside the marked range.
        EXPECT_EQ(status(3, 3, 1), node_status::relaxed);
        EXPECT_EQ(status(1, 1, 1), node_status::given_corner);
    }
}

TEST_F(PlateSmoothing, FixedNodesStayAndSecondCycleMarksTheSamples) {
    make_plate();
    disturb();
    status(3, 3, 1) = node_status::fixed;
    const float x33 = x(3, 3, 1), x22 = x(2, 2, 1);
    add_relaxation(relaxation_kind::relax, {1, 1, 1, 3, 3, 1}, 20);
    add_relaxation(relaxation_kind::elliptic, {1, 1, 1, 3, 3, 1}, 20);
    // tme works on the plate that relax leaves behind, so the fixed node has to survive both
    // passes in turn.
    run(pass::relax, 2);
    run(pass::tme, 2);
    EXPECT_EQ(x(3, 3, 1), x33);
    EXPECT_EQ(status(3, 3, 1), node_status::fixed);
    EXPECT_NE(x(2, 2, 1), x22);
    // The first node inside each reduced cell: (2, 2), (4, 2), (2, 4), (4, 4).
    EXPECT_EQ(status(2, 2, 1), node_status::interpolated);
    EXPECT_EQ(status(4, 4, 1), node_status::interpolated);
    // (3, 2) lies on the reduced line i = 3 and not inside a cell, so it gets the plain relaxed
    // mark.
    EXPECT_EQ(status(3, 2, 1), node_status::relaxed);
}

TEST_F(PlateSmoothing, SecondCyclePassesOverAFaceAlreadyFilled) {
    make_plate();
    disturb();
    // This is the code that tf leaves behind, so the interior looks filled. In cycle 2 relax then
    // changes neither positions nor codes, although the nodes are off the grid.
    for (int32_t j = 2; j <= 4; ++j)
        for (int32_t i = 2; i <= 4; ++i) status(i, j, 1) = node_status::face_corner_projected;
    const float x22 = x(2, 2, 1);
    add_relaxation(relaxation_kind::relax, {1, 1, 1, 3, 3, 1}, 20);
    run(pass::relax, 2);
    EXPECT_EQ(x(2, 2, 1), x22);
    EXPECT_EQ(status(2, 2, 1), node_status::face_corner_projected);
}

TEST_F(PlateSmoothing, RelaxFreezesTheDeletedCellsOfThePlane) {
    make_plate();
    // The cell covers nodes 3 to 5 both ways, one quarter of the region. relax still smooths the
    // rest, whereas tf and tme turn down the whole region when it holds a deleted cell.
    delete_cell({2, 2, 1, 3, 3, 1});
    disturb();
    status(4, 4, 1) = 0;  // an unplaced node of the deleted cell stands as a neighbour
    const float x44 = x(4, 4, 1), x33 = x(3, 3, 1);
    add_relaxation(relaxation_kind::relax, {1, 1, 1, 3, 3, 1}, 30);
    captured_output out;
    run(pass::relax);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(x(4, 4, 1), x44);
    EXPECT_EQ(x(3, 3, 1), x33);  // on the deleted cell's border: frozen
    EXPECT_EQ(status(4, 4, 1), 0);
    // The next test shows freezing as a shift of the code by marked_offset; after a complete relax
    // pass the plain code stands again.
    EXPECT_EQ(status(3, 3, 1), node_status::given_corner);
    EXPECT_EQ(status(2, 2, 1), node_status::relaxed);
}

// A deleted cell whose next map entry is 0 reaches on to the entry after
// it, but only when that entry is a reduced index of the part.
TEST_F(PlateSmoothing, FreezingSkipsAGapOnlyToAnIndexOfThePart) {
    struct gap_case {
        const char* name;
        int32_t i_count;  // the i map is 1 3 0 5; its first i_count entries count
        int32_t frozen;
    };
    const gap_case cases[] = {
        {"the gap ends at the next index", 4, node_status::given_corner + node_status::marked_offset},
        {"the gap ends the map", 3, node_status::given_corner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_plate();
        delete_cell({2, 1, 1, 3, 2, 1});
        // The map changes after delete_cell, so the cell is marked under the plain map 1 3 5. With
        // four entries the cell starts at node 3, passes over the 0 and ends at node 5, which
        // takes in node (4, 2). With three entries the 5 no longer counts, and the node keeps its
        // code.
        space.reduced_index_maps[0][2] = 0;
        space.reduced_index_maps[0][3] = 5;
        space.reduced_index_counts[0] = c.i_count;
        const attribute_reader attributes(ws, space, table);
        part_node_arrays n = nodes();
        freeze_deleted_cells(space, attributes, n, {1, 1, 1, 3, 3, 1}, true);
        EXPECT_EQ(status(4, 2, 1), c.frozen);
        // (2, 2) belongs to the neighbouring cell of nodes 1 to 3, which is not deleted.
        EXPECT_EQ(status(2, 2, 1), node_status::given_corner);
    }
}

TEST_F(PlateSmoothing, ControlsFollowTheEdgeSpacing) {
    // Intervals along i double (1, 2, 4, 8); along j they are even.
    make_plate({0, 1, 3, 7, 15});
    // Filled with 7 so that a 0 found below must have been written by the call.
    std::vector<float> p(static_cast<std::size_t>(ni * nj), 7.0F), q(p);
    const plate_controls c{p, q, ni};
    elliptic_face_controls_2d({}, nodes(), {1, 1, 1, 5, 5, 1}, c, 1.0F, 1);
    // Nodes 2 to 4 have an interval on either side, which the ratio needs. Growth by 2 gives
    // -ln(2) / 2 = -0.3466, on the edges j = 1 and 5 as well as on the rows between them.
    for (int32_t j = 1; j <= 5; ++j)
        for (int32_t i = 2; i <= 4; ++i) EXPECT_NEAR(c.at_p(i, j), -0.3466F, 1e-4F) << i << " " << j;
    for (int32_t j = 2; j <= 4; ++j)
        for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(c.at_q(i, j), 0.0F) << i << " " << j;
    EXPECT_EQ(c.at_p(1, 1), 0.0F);  // cleared outside the lines
}

TEST_F(PlateSmoothing, DiskNodesKeepTheirAngleAcrossThetaZero) {
    // r = 1, 2, 3 along i; theta 340, 360, 380 degrees along j, the centre
    // node at 361.
    make_part({1, 3}, {1, 3}, {-1}, {1, 2, 3}, {340, 360, 380}, {0});
    for (int32_t& c : nodes().status) c = node_status::given_corner;
    // One degree off the even spacing, so the sweep has something to correct.
    nodes().y.set(at(2, 2, 1), 361.0F);
    add_relaxation(relaxation_kind::elliptic, {1, 1, 1, 2, 2, 1}, 1);
    run(pass::tme, 1, part_coordinate_kind::cylindrical);
    // The angle has to come back on the turn of its neighbours: 0 degrees is the same point as 360
    // but would tear the line from 340 to 380. The radius has more room, since the middle of the
    // chord between those two neighbours lies at 2 cos(20) = 1.88.
    EXPECT_NEAR(y(2, 2, 1), 360.0F, 0.5F);
    EXPECT_NEAR(x(2, 2, 1), 2.0F, 0.1F);
}

}  // namespace
}  // namespace hf::part
