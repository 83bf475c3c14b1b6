// Re-mapping of part data: the full replay from the coordinate lists and
// the position records (set, move, equate, transform, progressions), the
// incremental replay from the snapshot with its reset of quadratic flags,
// and the marks of deleted entities.
#include "part/completion/part_remap.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <memory>
#include <vector>

#include "part/index_space/part_history.h"
#include "part/index_space/partition_regions.h"
#include "part/region_commands/node_placement_commands.h"
#include "part/region_commands/region_deletion.h"
#include "part/spacing/edge_distribution.h"
#include "part/transformations/coordinate_transformations.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::real_bits;

using point = std::array<float, 3>;
using map_lists = std::array<std::vector<int32_t>, 3>;

// Written over every status word before a replay. A test that then expects 0 or a vertex code
// passes only if the replay really wrote that node, since no expected code is -77.
constexpr int32_t garbage_status = -77;
// A nonzero flag says that the direction's coordinates are given by its list. With all three set,
// a placed vertex ends at code -1.
constexpr std::array<int32_t, 3> all_lists{1, 1, 1};

// The coordinate list entry of reduced index m of direction d.
float list_value(std::size_t d, int32_t m) { return 10.0F * float(d + 1) + float(m); }

// Reduced index m of every direction at full index 2m - 1.
map_lists odd_maps(int32_t ri, int32_t rj, int32_t rk) {
    map_lists maps;
    const std::array<int32_t, 3> counts{ri, rj, rk};
    for (std::size_t d = 0; d < 3; ++d) {
        // Counts 3, 3, 2 give the maps 1 3 5, 1 3 5 and 1 3, thus a part of 5 x 5 x 3 nodes with
        // one node between neighbouring vertices.
        for (int32_t m = 1; m <= counts[d]; ++m) maps[d].push_back(2 * m - 1);
    }
    return maps;
}

// Fixture that builds a small part by hand. make_part sizes the workspace and fills the index
// maps, a test then appends position records, remap() replays them, and at() and code() read
// single nodes back by full index. Records and boxes use reduced indices, so a test has to
// translate: reduced 3 is full index 5 under odd_maps.
class PartRemap : public ::testing::Test {
 protected:
    // Every call builds a new run context and part state, so a test can loop over cases without
    // records or codes carried from one to the next. Spans and references taken before the call
    // are dead after it.
    void make_part(const map_lists& maps, std::array<int32_t, 3> list_flags,
                   part_coordinate_kind kind = part_coordinate_kind::cartesian, int32_t element_order = 1) {
        rc = std::make_unique<run::run_context>();
        ASSERT_TRUE(rc->ws.allocate(400'000));
        // The limit is read from the workspace length, so it can be set only after the allocation
        // above.
        rc->ws.set_claim_limit(rc->ws.length());
        ASSERT_EQ(rc->io.units.open_scratch(17, run::unit_form::unformatted, run::unit_access::sequential), run::io_ok);
        rc->settings.element_order = element_order;
        st = std::make_unique<part_phase_state>();
        rewind_region_list(st->lists, 0);
        part_index_space& space = st->space;
        for (std::size_t d = 0; d < 3; ++d) {
            // The maps are longer than the part needs. Clearing them first leaves zeros behind the
            // last used entry.
            space.reduced_index_maps[d].fill(0);
            for (std::size_t m = 0; m < maps[d].size(); ++m) {
                space.reduced_index_maps[d][m] = maps[d][m];
                space.reduced_index_coordinates[d][m] = list_value(d, static_cast<int32_t>(m + 1));
            }
            space.reduced_index_counts[d] = static_cast<int32_t>(maps[d].size());
            space.coordinate_list_flags[d] = list_flags[d];
            // The last map entry is the highest full index, so it gives the node count of the
            // direction. It must not be 0: a null partition may stand inside a map, as in 1 3 0 5,
            // but not at its end.
            st->sizes.full_index_counts[d] = std::abs(maps[d].back());
        }
        st->copy.part_coordinate_kind = static_cast<int32_t>(kind);
        const auto& n = st->sizes.full_index_counts;
        // The first factor is widened to 64 bits, so the whole product is formed in 64 bits and
        // cannot overflow an int32_t on the way.
        const int64_t nodes = int64_t{n[0]} * n[1] * n[2];
        const int64_t r =
            int64_t{space.reduced_index_counts[0]} * space.reduced_index_counts[1] * space.reduced_index_counts[2];
        for (run::ws_slot slot : std::span(run::part_node_slots).first(4)) ASSERT_TRUE(rc->ws.resize_ws_array(slot, nodes));
        for (int32_t& code : rc->ws.array(run::ws_slot::part_status)) code = garbage_status;
        // Three blocks of r words, one for each direction. update_picture cuts the array at the
        // same places when it saves the snapshot.
        ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::edge_ratios, 3 * r));
        ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::part_history, 1));
        // The regions are derived from the maps and counts set above, and the attributes are
        // marked after them, so these two calls stay last and in this order.
        ASSERT_EQ(rebuild_partition_regions(ctx()), partition_status::ok);
        mark_attributes();
    }
    // Sets the attribute bases, sizes the array by the total they return and then marks the
    // partitions. It is separate from make_part because a test that adds a deletion record has to
    // mark again.
    void mark_attributes() {
        const int32_t total = set_attribute_bases(st->space, st->sizes.attribute_sections);
        ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::index_attributes, total));
        mark_partition_attributes(ctx(), st->sizes.attribute_sections, 0);
    }
    // Built anew for each use. A context kept across make_part would refer to the workspace and
    // state that the call destroyed.
    region_list_context ctx() { return {rc->ws, st->lists, st->space}; }
    part_node_arrays nodes() {
        const auto& n = st->sizes.full_index_counts;
        return node_arrays_of(rc->ws, n[0], n[1], n[2]);
    }
    point at(int32_t I, int32_t J, int32_t K) {
        const part_node_arrays a = nodes();
        const std::size_t w = a.node_position(I, J, K);
        return {a.x[w], a.y[w], a.z[w]};
    }
    // Returns a reference into the workspace's status array, not into the local view, so it
    // outlives this call. It is no longer valid once make_part has run again.
    int32_t& code(int32_t I, int32_t J, int32_t K) {
        part_node_arrays a = nodes();
        return a.status[a.node_position(I, J, K)];
    }
    // A failed assertion leaves only this helper, not the calling test, whose later checks then
    // run on unfinished data.
    void remap() { ASSERT_EQ(remap_part_index_space(*rc, *st), remap_status::done); }

    // A position record of one command (its own sequence number).
    void add_record(const region_bound_block& bounds, node_placement_code kind,
                    const std::vector<int32_t>& from8 = {}) {
        auto& f = st->space.current_region;
        // The record is appended from this shared buffer. Without the clearing, a record with few
        // fields would carry words of the one before it.
        f.fill(0);
        std::copy(bounds.begin(), bounds.end(), f.begin());
        // Fields are counted from 1 in the comments and from 0 here: index 6 is field 7, the kind,
        // and from8 starts at index 7, field 8.
        f[6] = static_cast<int32_t>(kind);
        std::copy(from8.begin(), from8.end(), f.begin() + 7);
        ++st->lists.command_sequence_counter;
        ASSERT_EQ(append_region_record(ctx(), region_list::node_positions, node_placement_record_fields),
                  region_list_status::ok);
    }
    // Fields 8-13 of a set or move: flag 0 and the value for the coordinates given.
    static std::vector<int32_t> mask_fields(std::array<int32_t, 3> given, point values) {
        std::vector<int32_t> f;
        for (std::size_t c = 0; c < 3; ++c) {
            // The flag is inverted on the way: a given coordinate gets 0, one to be left alone
            // gets 1. So {1, 0, 0} with {0.5, 100, 100} becomes 0, 0.5, 1, 100, 1, 100, the reals
            // stored as bit patterns.
            f.push_back(given[c] != 0 ? 0 : 1);
            f.push_back(real_bits(values[c]));
        }
        return f;
    }
    // Fields 8-25 of a transformation: 6 unused words, then matrix and translation.
    static std::vector<int32_t> transform_fields(const std::array<float, 9>& r, const std::array<float, 3>& t) {
        // With from8 starting at index 7, the zeros fill indices 7-12, the nine matrix words 13-21
        // and the translation 22-24.
        std::vector<int32_t> f(6, 0);
        for (float v : r) f.push_back(real_bits(v));
        for (float v : t) f.push_back(real_bits(v));
        return f;
    }
    // A progression record (kind 4 or 5) under the history entry of its lists.
    void add_progression_record(int32_t kind_word, node_placement_code kind, const map_lists& lists,
                                const std::vector<int32_t>& from8) {
        progression_lists p;
        for (std::size_t d = 0; d < 3; ++d) p.lists[d] = lists[d];
        // The lists go into the history and not into the record, so the entry has to be there
        // before the record that depends on it is appended.
        ASSERT_EQ(record_history_entry(ctx(), static_cast<int32_t>(history_kind::progression), p), history_status::ok);
        auto& f = st->space.current_region;
        f.fill(0);
        // The kind word takes the place where a box record has its first index; the other five box
        // words stay 0.
        f[0] = kind_word;
        f[6] = static_cast<int32_t>(kind);
        std::copy(from8.begin(), from8.end(), f.begin() + 7);
        ASSERT_EQ(append_region_record(ctx(), region_list::node_positions, node_placement_record_fields),
                  region_list_status::ok);
    }

    // Both are null until make_part has run, so no other helper may be called before it.
    std::unique_ptr<run::run_context> rc;
    std::unique_ptr<part_phase_state> st;
};

TEST_F(PartRemap, FullReplayPlacesEveryVertexFromTheLists) {
    struct list_case {
        std::array<int32_t, 3> given;
        int32_t vertex_code;
    };
    // The code tells which coordinates are known: -1 all three, -16 x and y, -17 z alone, -18 x
    // and z, -13 none.
    const list_case cases[] = {{{1, 1, 1}, -1}, {{1, 1, 0}, -16}, {{0, 0, 0}, -13}, {{0, 0, 1}, -17}, {{1, 0, 1}, -18}};
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.vertex_code);
        make_part(odd_maps(3, 3, 2), c.given);
        remap();
        for (int32_t K = 1; K <= 3; ++K) {
            for (int32_t J = 1; J <= 5; ++J) {
                for (int32_t I = 1; I <= 5; ++I) {
                    // The maps hold odd indices only, so a vertex has all three indices odd. Every
                    // other node must have gone from the garbage code to 0.
                    const bool vertex = I % 2 == 1 && J % 2 == 1 && K % 2 == 1;
                    ASSERT_EQ(code(I, J, K), vertex ? c.vertex_code : 0) << I << "," << J << "," << K;
                    if (!vertex) continue;
                    // (I + 1) / 2 undoes 2m - 1: I = 5 is reduced 3, with x = 13. The list values
                    // are expected even where a flag is 0, so the flags change the code but not
                    // the coordinates.
                    EXPECT_EQ(at(I, J, K), (point{list_value(0, (I + 1) / 2), list_value(1, (J + 1) / 2),
                                                  list_value(2, (K + 1) / 2)}));
                }
            }
        }
    }
}

TEST_F(PartRemap, SetPositionsCompleteTheVertexCodes) {
    struct set_case {
        std::array<int32_t, 3> lists_given;
        std::array<int32_t, 3> set_given;
        int32_t code;
    };
    const set_case cases[] = {
        {{1, 1, 0}, {0, 0, 1}, -1},  // a pb with z on a vertex at -16
        {{0, 0, 0}, {1, 0, 0}, -14}, {{0, 0, 0}, {1, 1, 1}, -1},
        {{1, 0, 0}, {0, 1, 0}, -16}, {{1, 1, 0}, {1, 0, 0}, -16},  // x already known: unchanged
        {{0, 1, 1}, {1, 0, 0}, -1},  {{1, 1, 1}, {0, 1, 0}, -1},
    };
    for (const set_case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.code << " from lists " << c.lists_given[0] << c.lists_given[1] << c.lists_given[2]);
        make_part(odd_maps(3, 3, 2), c.lists_given);
        // Reduced i 2-3, j 2, k 1 are the nodes (3, 3, 1) and (5, 3, 1). The negative values
        // cannot be mistaken for list entries, which are all positive.
        add_record({2, 2, 1, 3, 2, 1}, node_placement_code::set, mask_fields(c.set_given, {-1.0F, -2.0F, -3.0F}));
        remap();
        for (int32_t I : {3, 5}) {
            EXPECT_EQ(code(I, 3, 1), c.code);
            const point p = at(I, 3, 1);
            // A given coordinate replaces the list value even if it was known already. In the case
            // {1, 1, 0} with x set, the code stays -16 but x becomes -1.
            EXPECT_EQ(p[0], c.set_given[0] != 0 ? -1.0F : list_value(0, (I + 1) / 2));
            EXPECT_EQ(p[1], c.set_given[1] != 0 ? -2.0F : list_value(1, 2));
            EXPECT_EQ(p[2], c.set_given[2] != 0 ? -3.0F : list_value(2, 1));
        }
        EXPECT_EQ(at(1, 3, 1)[0], list_value(0, 1));  // outside the region
    }
}

TEST_F(PartRemap, MoveShiftsOnlyTheGivenCoordinateOfTheRegionsVertices) {
    make_part(odd_maps(3, 3, 2), all_lists);
    // The two values of 100 are masked out; if the mask were ignored they would show at once in y
    // or z. Reduced i 1-2 ends at full index 3, so the node (5, 5, 1) checked below lies outside.
    add_record({1, 1, 1, 2, 3, 1}, node_placement_code::move, mask_fields({1, 0, 0}, {0.5F, 100.0F, 100.0F}));
    remap();
    EXPECT_EQ(at(3, 5, 1), (point{list_value(0, 2) + 0.5F, list_value(1, 3), list_value(2, 1)}));
    EXPECT_EQ(code(3, 5, 1), -1);
    EXPECT_EQ(at(5, 5, 1), (point{list_value(0, 3), list_value(1, 3), list_value(2, 1)}));
    EXPECT_EQ(code(2, 1, 1), 0);  // not a vertex: neither placed nor moved
}

TEST_F(PartRemap, EquateCopiesASourceVertexUnlessItLiesOnANullPartition) {
    // i map 1 3 0 5: reduced i 3 is a null partition.
    make_part({{{1, 3, 0, 5}, {1, 3}, {1, 3}}}, all_lists);
    // For a copy the six indices are no box: the first three name the target vertex, the last
    // three the source. Vertex (1, 1, 1) thus takes the place of (4, 2, 2), which is (14, 22, 32).
    add_record({1, 1, 1, 4, 2, 2}, node_placement_code::copy);
    // The source has reduced i 3, whose map entry is 0, so there is no node to copy from. The
    // target, full index (3, 1, 1), must keep its own list place (12, 21, 31).
    add_record({2, 1, 1, 3, 2, 2}, node_placement_code::copy);
    remap();
    EXPECT_EQ(at(1, 1, 1), (point{list_value(0, 4), list_value(1, 2), list_value(2, 2)}));
    EXPECT_EQ(code(1, 1, 1), -1);
    EXPECT_EQ(at(3, 1, 1), (point{list_value(0, 2), list_value(1, 1), list_value(2, 1)}));
}

TEST_F(PartRemap, TransformKeepsACylindersAngleNearItsOldTurn) {
    // Vertex (1, 1, 1) at r = 11, theta = 21 moved onto theta 350, then turned by +20 about z.
    make_part(odd_maps(2, 2, 2), all_lists, part_coordinate_kind::cylindrical);
    add_record({1, 1, 1, 1, 1, 1}, node_placement_code::set, mask_fields({1, 1, 0}, {1.0F, 350.0F, 0.0F}));
    std::array<float, 9> r{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<float, 3> t{};
    rotate_transformation_about_axis(r, t, 3, 20.0F);
    add_record({1, 1, 1, 1, 1, 1}, node_placement_code::transform, transform_fields(r, t));
    remap();
    const point p = at(1, 1, 1);
    EXPECT_NEAR(p[0], 1.0F, 1e-5F);
    // 350 + 20 is expected as 370 and not as the equal angle 10. The turn nearest the old angle is
    // kept, so the vertex does not jump by a full circle.
    EXPECT_NEAR(p[1], 370.0F, 1e-3F);
    EXPECT_EQ(p[2], list_value(2, 1));
}

TEST_F(PartRemap, TransformLeavesPartlyGivenVertices) {
    make_part(odd_maps(2, 2, 2), {1, 0, 0});
    const std::array<float, 9> r{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Here only x is known at all eight vertices, at code -14, so this first transformation must
    // pass over each of them.
    add_record({1, 1, 1, 2, 2, 2}, node_placement_code::transform, transform_fields(r, {5.0F, 5.0F, 5.0F}));
    add_record({2, 1, 1, 2, 1, 1}, node_placement_code::set, mask_fields({0, 1, 1}, {0.0F, 7.0F, 8.0F}));
    // The same transformation again, now after the set. Records act in the order they were
    // appended: x = 12 from the list with y = 7 and z = 8 from the set become 17, 12, 13.
    add_record({2, 1, 1, 2, 1, 1}, node_placement_code::transform, transform_fields(r, {5.0F, 5.0F, 5.0F}));
    remap();
    EXPECT_EQ(code(1, 1, 1), -14);
    EXPECT_EQ(at(1, 1, 1)[0], list_value(0, 1));
    EXPECT_EQ(code(3, 1, 1), -1);  // completed by the set, then transformed
    EXPECT_EQ(at(3, 1, 1), (point{list_value(0, 2) + 5.0F, 12.0F, 13.0F}));
}

TEST_F(PartRemap, UnknownKindsChangeNothing) {
    make_part(odd_maps(3, 3, 2), all_lists);
    remap();
    const auto x_words = [this] {
        const std::span<const int32_t> x = rc->ws.array(run::ws_slot::part_x);
        return std::vector<int32_t>(x.begin(), x.end());
    };
    const std::vector<int32_t> before = x_words();
    // All three coordinates are marked as given with the value 9, so if either unknown kind were
    // taken for a set or a move, the x words would differ from the first replay.
    add_record({1, 1, 1, 3, 3, 2}, static_cast<node_placement_code>(7), mask_fields({1, 1, 1}, {9.0F, 9.0F, 9.0F}));
    add_record({1, 1, 1, 3, 3, 2}, static_cast<node_placement_code>(-1), mask_fields({1, 1, 1}, {9.0F, 9.0F, 9.0F}));
    remap();
    EXPECT_EQ(x_words(), before);
}

TEST_F(PartRemap, ProgressionMoveActsOnTheVerticesOfItsPoints) {
    make_part(odd_maps(3, 3, 2), all_lists);
    // The entries -1 and -3 of the i list reach full indices 1 and 5, and -2 in j reaches 3. They
    // are single points and no range, so the vertex at i = 3 between them keeps y = 22 while the
    // two others go to 26.
    add_progression_record(1, node_placement_code::move_progression, {{{-1, -3}, {-2}, {-1}}},
                           mask_fields({0, 1, 0}, {0.0F, 4.0F, 0.0F}));
    remap();
    EXPECT_EQ(at(1, 3, 1)[1], list_value(1, 2) + 4.0F);
    EXPECT_EQ(at(5, 3, 1)[1], list_value(1, 2) + 4.0F);
    EXPECT_EQ(at(3, 3, 1)[1], list_value(1, 2));
    EXPECT_EQ(at(1, 3, 3)[1], list_value(1, 2));
}

// The part after a picture update: placed, interpolated (every other node
// at -8 or -11) and saved to the snapshot, the skip threshold at the update.
class IncrementalRemap : public PartRemap {
 protected:
    void update_picture(int32_t element_order) {
        make_part(odd_maps(3, 3, 2), all_lists, part_coordinate_kind::cartesian, element_order);
        add_record({1, 1, 1, 1, 1, 1}, node_placement_code::move, mask_fields({1, 0, 0}, {1.0F, 0.0F, 0.0F}));
        remap();
        part_node_arrays a = nodes();
        for (int32_t& c : a.status) {
            // The address difference is the node's position in the array: positions 0-29 become
            // mid-side nodes and the rest relaxed ones. Vertices are not 0 at this point and keep
            // their codes.
            if (c == 0) c = &c - a.status.data() < 30 ? node_status::mid_side : node_status::relaxed;
        }
        ratio_words = std::vector<int32_t>(rc->ws.array(run::ws_slot::edge_ratios).size());
        // The 54 ratios run from 1 to 54, all different, so a block restored to the wrong
        // direction or shifted by a word fails the comparison.
        for (std::size_t w = 0; w < ratio_words.size(); ++w) ratio_words[w] = real_bits(1.0F + float(w));
        std::copy(ratio_words.begin(), ratio_words.end(), rc->ws.array(run::ws_slot::edge_ratios).begin());
        const int32_t n = static_cast<int32_t>(a.status.size());
        const int32_t m = static_cast<int32_t>(ratio_words.size() / 3);
        const std::span<int32_t> r = rc->ws.array(run::ws_slot::edge_ratios);
        ASSERT_EQ(run::save_part_snapshot_3d(*rc, a.x.words(), a.y.words(), a.z.words(), a.status, n, r.first(m),
                                             r.subspan(m, m), r.subspan(2 * m, m), m),
                  run::io_ok);
        // Records up to this sequence number are contained in the snapshot just saved. Those
        // appended later are newer than the threshold and are replayed on top of it.
        st->lists.region_skip_threshold = st->lists.command_sequence_counter;
        // Ratios and codes are spoiled after the save, so right values after the next replay must
        // have come from the snapshot.
        for (int32_t& w : r) w = 0;
        for (int32_t& c : a.status) c = garbage_status;
    }
    std::vector<int32_t> ratio_words;
};

TEST_F(IncrementalRemap, ReplaysNewerRecordsOnTheSnapshot) {
    for (const int32_t order : {1, 2}) {
        SCOPED_TRACE(order);
        update_picture(order);
        // Reduced (2, 2, 2) is the node (3, 3, 3). The older move took x of vertex (1, 1, 1) from
        // 11 to 12; replaying it on the snapshot would give 13.
        add_record({2, 2, 2, 2, 2, 2}, node_placement_code::set, mask_fields({0, 0, 1}, {0.0F, 0.0F, 50.0F}));
        remap();
        // The older move is in the snapshot and not made again.
        EXPECT_EQ(at(1, 1, 1)[0], list_value(0, 1) + 1.0F);
        EXPECT_EQ(at(3, 3, 3)[2], 50.0F);
        const std::span<const int32_t> ratios = rc->ws.array(run::ws_slot::edge_ratios);
        EXPECT_EQ(std::vector<int32_t>(ratios.begin(), ratios.end()), ratio_words);
        // The generated codes come back as -4; quadratic mid-edge nodes next
        // to the moved node go to 0 so that they are placed again.
        EXPECT_EQ(code(3, 3, 3), -1);
        EXPECT_EQ(code(2, 3, 3), order == 2 ? 0 : -4);
        EXPECT_EQ(code(3, 3, 2), order == 2 ? 0 : -4);
        EXPECT_EQ(code(2, 2, 3), -4);  // mid-face: never reset
        EXPECT_EQ(code(2, 1, 1), -4);  // outside the box
    }
}

TEST_F(IncrementalRemap, ProgressionMoveReachesTheNodesInsideItsEdges) {
    update_picture(1);
    // With kind word 2 the i entries 1 and 2 span the edge from full index 1 to 3, so the node at
    // 2 is moved as well. Its z was never interpolated here and goes from 0 to 2.
    add_progression_record(2, node_placement_code::move_progression, {{{1, 2}, {-1}, {-1}}},
                           mask_fields({0, 0, 1}, {0.0F, 0.0F, 2.0F}));
    remap();
    EXPECT_EQ(at(1, 1, 1)[2], list_value(2, 1) + 2.0F);
    EXPECT_EQ(at(3, 1, 1)[2], list_value(2, 1) + 2.0F);
    EXPECT_EQ(at(2, 1, 1)[2], 2.0F);  // inside the edge
    EXPECT_EQ(at(4, 1, 1)[2], 0.0F);  // beyond the edge: as the snapshot holds it
    EXPECT_EQ(at(5, 1, 1)[2], list_value(2, 1));
    EXPECT_EQ(at(1, 2, 1)[2], 0.0F);
}

TEST_F(PartRemap, MarksTheNodesOfDeletedEntities) {
    make_part(odd_maps(3, 3, 2), all_lists);
    st->space.current_region.fill(0);
    // The box covers full indices 1-3 in each direction. Node (2, 2, 2) is inside it, while (4, 2,
    // 2) belongs to the next partition in i and stays at 0.
    const region_bound_block deleted{1, 1, 1, 2, 2, 2};
    std::copy(deleted.begin(), deleted.end(), st->space.current_region.begin());
    ASSERT_EQ(append_region_record(ctx(), region_list::deleted_regions, deletion_record_fields), region_list_status::ok);
    // make_part marked the attributes before the deletion record existed, so they are marked again
    // ahead of the replay.
    mark_attributes();
    remap();
    EXPECT_EQ(code(2, 2, 2), -100);
    EXPECT_EQ(code(4, 2, 2), 0);
}

}  // namespace
}  // namespace hf::part
